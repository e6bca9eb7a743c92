/*
 * Lists the scenes of one route with filters, shows the picture and description of the selected
 * one, and starts a jump to it. list_ holds the entries, the selection and the scroll position,
 * while the filter lives in the toggle buttons. BuildList reads the toggles into mask_, rebuilds
 * list_ and then redraws everything that depends on it. Input runs from OnInput through OnKey to
 * Activate, which sorts the clicked control by its id range. A first click on a row selects it,
 * and a second one queues its saved start and leaves through Back.
 */
#include "screens/TUStageFlow.h"

#include <cstdio>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/Glyphs.h"
#include "scenario/TUSceSystem.h"
#include "screens/StageLayers.h"

namespace {

constexpr char kBackground[] = "pSceneJump";
constexpr char kButtons[] = "pSceneJumpButton";
constexpr uint32_t kPanelLayer = 2302;
constexpr uint32_t kCapLayers[2] = {2303, 2304};
constexpr uint32_t kHighlightLayer = 2305;
// Row pictures take consecutive layers from here on and must stay below the scene picture's layer,
// 2600.
constexpr uint32_t kFirstRowLayer = 2410;
constexpr uint32_t kScenePictureLayer = 2600;
constexpr uint32_t kFirstTitleLayer = 3600;
constexpr uint32_t kFirstDescriptionLayer = 3900;
constexpr int kCapGroup = 127;
constexpr int kHighlightGroup = 116;
constexpr int kRowGroup = 126;
constexpr int kPictureGroup = 128;
constexpr int kTitleGroup = 70;
constexpr int kDescriptionGroup = 71;
constexpr uint32_t kCoverMs = 300;
// From the flow chart back to the title, and to any other screen.
constexpr int kFromFlowToTitle = 21;
constexpr int kFromFlowToOther = 20;

// The list's rows.
constexpr float kRowX = 266;
constexpr float kRowY = 395;
constexpr float kRowStep = 23;
constexpr int kRowWidth = 451;
constexpr int kRowHeight = 22;
constexpr int kFontWidth = 8;
constexpr int kFontHeight = 16;
constexpr int kDescriptionWidth = 420;
// A title ends before the row's icons; a description within its frame.
constexpr int kTitleWidth = 433;
constexpr int kDescriptionLines = 11;
constexpr TUColour kGrey = {0x66 / 255.0f, 0x66 / 255.0f, 0x66 / 255.0f, 1};
constexpr TUColour kBlack = {0, 0, 0, 1};

// Jump records start at kJumpRecordBase, and the range for kSceneLimit scenes has to fit into the
// save slots.
static_assert(FlowSceneList::kJumpRecordBase + TUSceSystem::kSceneLimit <= kSaveSlotCount);

// `row` counts from the top of the visible part, not from the start of the list: row 2 lies at 395
// + 2 x 23 = 441.
float RowY(int row) { return kRowY + kRowStep * static_cast<float>(row); }

// One text in the list's font: grey with a black shadow, wrapped at width,
// cut after `lines`.
void DrawFlowText(const std::string& text, float x, float y, int width, int lines, int group, uint32_t firstLayer) {
    // The buffers are static, so each call overwrites the last one's text, and two calls must not
    // overlap.
    static uint16_t codes[kMaxTextChars];
    static char plain[TUFontControl::kPlainSize];
    static GlyphInfo infos[kMaxTextChars];
    TextRequest request;
    TUFontControl::MakeTextRequest(request, kGrey, kBlack, 1, x, y, static_cast<float>(width), 100, 0, 2,
                                   kFontWidth, kFontHeight, 0);
    // Fills `codes` and `plain`, which DrawText needs next.
    g_Font.LayoutText(text.c_str(), codes, plain, 0, kFontWidth);
    g_Font.DrawText(request, codes, group, plain, infos, width, firstLayer, kFontWidth, kFontHeight,
                    plat::kFaceMsGothic, 0, lines, 0, 0, 1, 0, 0);
}

}  // namespace

TUStageFlow::TUStageFlow() { ResetHover(); }

bool TUStageFlow::Run() {
    if (state_ == kOpen) {
        Open();
    } else if (state_ == kActive) {
        // The highlight is redrawn on each active call, so selecting and scrolling need not move
        // it themselves.
        DrawHighlight();
    }
    return false;
}

void TUStageFlow::Open() {
    const PlayStateRecord& record = *g_Save.GetData();
    // A route the tabs cannot choose lists every route.
    route_ = record.localFlags[kRouteFlag];
    if (route_ < 0 || route_ >= kRouteCount) route_ = 0;
    lastScene_ = record.localFlags[kLastSceneFlag];
    mask_ = 0;
    // The rows and the scroll bar that BuildList makes take their pictures from sheet_, so the
    // name is set first.
    SetSheet();
    BuildList();
    OpenScreen(kBackground, kCoverMs, kActive);
    ShowPanel();
}

void TUStageFlow::ShowPanel() {
    ShowStagePicture({.layer = kPanelLayer, .texture = sheet_.c_str(), .x = 235, .y = 41, .width = 758,
                      .height = 630, .srcX = 2, .srcY = 2});
}

void TUStageFlow::SetSheet() {
    char name[32];
    // The sheets count from 1: route 0 uses pSceneJumpButton01.
    std::snprintf(name, sizeof name, "%s%02d", kButtons, route_ + 1);
    sheet_ = name;
}

void TUStageFlow::DrawHighlight() {
    g_Layers.DeleteGroup(kHighlightGroup);
    const int selected = list_.Selected();
    // Nothing is drawn without a selection or while the selected entry is scrolled out of view.
    // The old highlight is already gone by then.
    if (selected < 0 || !list_.IsRowVisible(selected)) return;
    ShowStagePicture({.layer = kHighlightLayer, .texture = sheet_.c_str(), .x = kRowX,
                      .y = RowY(selected - list_.Top()), .width = kRowWidth, .height = kRowHeight, .srcX = 2,
                      .srcY = 976, .group = kHighlightGroup});
}

// ---- buttons ------------------------------------------------------------------

void TUStageFlow::CreateFixedButtons() {
    for (int k = 0; k < FlowSceneList::kFilterCount; ++k) {
        // The toggles fill columns of five from top to bottom. A k of 6 is the second in the
        // second column: x 31 + 102 = 133, y 85 + 102 = 187, with its picture at 2 + 98 x 6 = 590.
        g_Ui.CreateButton({.id = kFirstToggle + k, .x = 31.0f + 102 * (k / 5), .y = 85.0f + 102 * (k % 5),
                           .width = 96, .height = 96, .srcX = 2.0f + 98 * k, .srcY = 634, .texture = sheet_.c_str(),
                           .toggle = 0});
    }
    g_Ui.CreateButton({.id = kClearFilter, .x = 31, .y = 595, .width = 198, .height = 76, .srcX = 2, .srcY = 2,
                       .texture = kButtons});
    g_Ui.CreateButton({.id = kBack, .x = 739, .y = 687, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = 202, .srcY = 2,
                       .texture = kButtons});
    for (int r = 0; r < kRouteCount; ++r) {
        g_Ui.CreateButton({.id = kFirstRouteTab + r, .x = 424.0f + 186 * r, .y = 41, .width = 186, .height = 45,
                           .srcX = 2, .srcY = 770, .texture = kBackground});
    }
}

// Remakes the controls from list_ and sheet_, which must both be current. The filter is not
// carried over, so a mask_ that is still set means the list no longer matches its toggles.
void TUStageFlow::Build() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    CreateFixedButtons();
    BuildScrollBar();
    BuildRows();
    g_Ui.Update(-1);
    // The toggles come back switched off (a display-mode switch): the list
    // follows them.
    if (mask_ != 0) BuildList();
}

void TUStageFlow::BuildRows() {
    // All possible rows are removed, but just the filled ones are made again, so a shorter list
    // leaves no clickable blanks.
    for (int r = 0; r < FlowSceneList::kRows; ++r) g_Ui.Remove(kFirstRow + r);
    for (int r = 0; r < list_.VisibleRows(); ++r) {
        g_Ui.CreateButton({.id = kFirstRow + r, .x = kRowX, .y = RowY(r), .width = kRowWidth, .height = kRowHeight,
                           .srcX = 2, .srcY = 928, .texture = sheet_.c_str()});
    }
}

void TUStageFlow::BuildScrollBar() {
    // The bar, its arrows and its end caps are removed before the test, so a list that has become
    // short enough loses them.
    for (int id : {kScrollBar, kScrollUp, kScrollDown}) g_Ui.Remove(id);
    g_Layers.DeleteGroup(kCapGroup);
    if (!list_.HasScrollBar()) return;
    g_Ui.CreateScrollBarB({.id = kScrollBar, .x = 945, .y = 394, .width = 28, .height = 231, .srcX = 762, .srcY = 53,
                           .steps = list_.ScrollSteps(), .texture = sheet_.c_str()},
                          219, 5.0f, 23.0f);
    // The new bar starts at the list's own scroll position instead of at its default.
    g_Ui.SetSliderValue(kScrollBar, list_.ScrollValue());
    g_Ui.CreateButton({.id = kScrollUp, .x = 948, .y = 371, .width = 22, .height = 22, .srcX = 793, .srcY = 28,
                       .texture = sheet_.c_str()});
    g_Ui.CreateButton({.id = kScrollDown, .x = 948, .y = 626, .width = 22, .height = 22, .srcX = 821, .srcY = 28,
                       .texture = sheet_.c_str()});
    ShowStagePicture({.layer = kCapLayers[0], .texture = sheet_.c_str(), .x = 945, .y = 368, .width = 28,
                      .height = 26, .srcX = 762, .srcY = 27, .group = kCapGroup});
    ShowStagePicture({.layer = kCapLayers[1], .texture = sheet_.c_str(), .x = 945, .y = 625, .width = 28,
                      .height = 26, .srcX = 762, .srcY = 284, .group = kCapGroup});
}

// ---- the list -------------------------------------------------------------------

uint32_t TUStageFlow::FilterMask() {
    uint32_t mask = 0;
    for (int k = 0; k < FlowSceneList::kFilterCount; ++k) {
        // Toggle k becomes bit k: toggles 0 and 3 switched on give 1 + 8 = 9. DrawRow tests the
        // entries' filterBits by the same numbering.
        if (g_Ui.GetState(kFirstToggle + k) == kUiOn) mask |= 1u << k;
    }
    return mask;
}

void TUStageFlow::BuildList() {
    mask_ = FilterMask();
    const SystemRecord& system = *g_Config.GetData();
    list_.Build(g_SceSystem, system.globalFlags, route_, mask_, lastScene_);
    // The scene from the play record is handed over for one build only. Later builds, after a
    // filter or route change, pass -1.
    lastScene_ = -1;
    ShowSelection();
    // From here on list_ is complete; the rows, the bar and the texts are all made from it.
    BuildRows();
    BuildScrollBar();
    DrawList();
}

// Moves the bar's knob first and lets Scroll carry the new value into the list, so the two cannot
// drift apart. It needs the bar to exist: OnKey checks for it, and the arrows are made together
// with it.
void TUStageFlow::StepScroll(bool up) {
    if (up) {
        g_Ui.SliderStepUp(kScrollBar);
    } else {
        g_Ui.SliderStepDown(kScrollBar);
    }
    Scroll();
}

void TUStageFlow::Scroll() {
    g_Input.ClearKey();
    list_.ScrollTo(g_Ui.GetSliderValue(kScrollBar));
    DrawList();
    ShowSelection();
}

void TUStageFlow::DrawList() {
    g_Layers.DeleteGroup(kRowGroup);
    g_Font.ClearText(kTitleGroup);
    // Starts the layer numbers over. The old pictures were deleted above, so their layers can be
    // taken again.
    rowPictures_ = 0;
    for (int r = 0; r < list_.VisibleRows(); ++r) {
        const int entry = list_.EntryAtRow(r);
        if (entry >= 0) DrawRow(entry, r);
    }
}

void TUStageFlow::PlaceRowPicture(float x, float y, uint32_t width, uint32_t height, uint32_t srcX, uint32_t srcY) {
    // The counter gives each picture of one DrawList pass a layer of its own.
    ShowStagePicture({.layer = kFirstRowLayer + rowPictures_++, .texture = sheet_.c_str(), .x = x, .y = y,
                      .width = width, .height = height, .srcX = srcX, .srcY = srcY, .group = kRowGroup});
}

void TUStageFlow::DrawRow(int entry, int row) {
    const FlowEntry& e = list_.Entry(entry);
    const float y = RowY(row);
    DrawFlowText(e.title, 304, 416 + kRowStep * static_cast<float>(row), kTitleWidth, 1, kTitleGroup,
                 kFirstTitleLayer);
    // Splits the number into three digits with leading zeros: scene 47 gives 0, 4 and 7, and the 4
    // is cut from the sheet at 894 + 12 x 4 = 942.
    const uint32_t digits[3] = {e.scene / 100 % 10, e.scene / 10 % 10, e.scene % 10};
    for (int d = 0; d < 3; ++d) PlaceRowPicture(269.0f + 10 * d, y + 3, 10, 16, 894 + 12 * digits[d], 2);
    // A narrow strip left of the row marks the entry's route.
    PlaceRowPicture(256, y, 4, 23, 762 + 6 * e.route, 2);
    // Counts the icons drawn, not the bits tested, so they close up without gaps: an entry with
    // two bits set has them at x 741 and 764. kIconOrder decides their sequence, while k picks the
    // picture.
    int drawn = 0;
    for (int k : FlowSceneList::kIconOrder) {
        if (!(e.filterBits & (1u << k))) continue;
        PlaceRowPicture(741.0f + 23 * drawn++, y, 22, 22, 455 + 24 * static_cast<uint32_t>(k), 973);
    }
}

void TUStageFlow::ShowSelection() {
    // The old picture and text go before the test below, so lifting the selection leaves the frame
    // empty.
    g_Layers.DeleteGroup(kPictureGroup);
    g_Font.ClearText(kDescriptionGroup);
    const int selected = list_.Selected();
    if (selected < 0) return;
    const FlowEntry& e = list_.Entry(selected);
    char picture[16];
    // The scene number is padded to three digits: scene 7 looks for p_ssl007.
    std::snprintf(picture, sizeof picture, "p_ssl%03u", e.scene);
    // A scene without its picture shows its description alone.
    if (g_Textures.ImageExists(picture)) {
        ShowStagePicture({.layer = kScenePictureLayer, .texture = picture, .x = 263, .y = 130, .width = 256,
                          .height = 192, .group = kPictureGroup});
    }
    DrawFlowText(e.description, 546, 155, kDescriptionWidth, kDescriptionLines, kDescriptionGroup,
                 kFirstDescriptionLayer);
}

// ---- input --------------------------------------------------------------------

void TUStageFlow::OnMouseMove() {
    if (state_ != kLeaving) TrackMouse();
}

void TUStageFlow::OnRelease() {
    // The key is cleared only when the release ended a drag, so other releases leave it alone.
    if (EndDrag()) g_Input.ClearKey();
}

void TUStageFlow::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    const uint32_t key = g_Input.GetKey();
    if (code == kInputDrag) {
        // A drag moves the knob and then the list, but it leaves the selection's picture and text
        // as they are, since scrolling does not change the selection.
        if (DragKnob(hovered_ == kScrollBar)) {
            list_.ScrollTo(g_Ui.GetSliderValue(kScrollBar));
            DrawList();
        }
        return;
    }
    // Keys and clicks count only once the screen is active, so none reach the list while it is
    // still opening.
    if (state_ == kActive) OnKey(key);
}

void TUStageFlow::OnKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: Back(); break;
    case kVkUp: case kVkDown:
        prevSelected_ = selected_;
        hovered_ = selected_;
        break;
    case kInputWheelUp: case kInputWheelDown:
        if (list_.HasScrollBar()) StepScroll(key == kInputWheelUp);
        break;
    default:
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageFlow::Activate() {
    const int id = ClickHovered();
    if (id < 0) return;
    if (id >= kFirstToggle && id <= kLastToggleSlot) {
        // BuildList reads all the toggles itself, so it does not matter which one was clicked.
        BuildList();
    } else if (id >= kFirstRow && id < kFirstRow + FlowSceneList::kRows) {
        OnRow(id - kFirstRow);
    } else if (id == kScrollUp || id == kScrollDown) {
        StepScroll(id == kScrollUp);
    } else if (id == kScrollBar) {
        Scroll();
    } else if (id >= kFirstRouteTab && id < kFirstRouteTab + kRouteCount) {
        ChooseRoute(id - kFirstRouteTab);
    } else if (id == kClearFilter) {
        ClearFilter();
    } else if (id == kBack) {
        Back();
    }
}

void TUStageFlow::OnRow(int row) {
    const int entry = list_.EntryAtRow(row);
    if (entry < 0) return;
    // Clicking an unselected row just shows its scene; only a click on the row already selected
    // goes on to the jump.
    if (list_.Selected() != entry) {
        list_.Select(entry);
        ShowSelection();
        return;
    }
    // The scene's start was never saved: there is nothing to play from.
    const int record = FlowSceneList::JumpRecord(static_cast<int>(list_.Entry(entry).scene));
    if (!g_Save.IsUsed(record)) return;
    // The load is only queued here, and Back then leaves the screen in the usual way.
    g_SysMain.SetPendingLoad(record);
    list_.Select(-1);
    Back();
}

void TUStageFlow::ChooseRoute(int route) {
    route_ = route;
    // The order matters: the sheet's name is needed by the buttons that Build makes, and Build
    // brings the toggles back switched off, so BuildList lists the new route unfiltered.
    SetSheet();
    Build();
    BuildList();
    LayerRecord& panel = g_Layers.GetLayer(kPanelLayer);
    // The panel's layer still holds the old route's sheet. It is released before ShowPanel puts
    // the new one on the same layer.
    if (panel.inUse && panel.texture) g_Textures.ReleaseTexture(panel.texture);
    ShowPanel();
}

void TUStageFlow::ClearFilter() {
    // The filter is cleared by switching off its buttons, as BuildList takes the mask from them.
    for (int id = kFirstToggle; id <= kLastToggleSlot; ++id) g_Ui.SwitchOff(id);
    g_Ui.Update(-1);
    BuildList();
}

void TUStageFlow::Back() {
    // The list's own pictures and texts are removed before LeaveFor sets kLeaving, after which
    // OnInput and OnMouseMove do nothing.
    for (int group : {kRowGroup, kCapGroup, kPictureGroup, kHighlightGroup}) g_Layers.DeleteGroup(group);
    for (int group : {kTitleGroup, kDescriptionGroup}) g_Font.ClearText(group);
    const int from = prevStage_ == kStageTitle ? kFromFlowToTitle : kFromFlowToOther;
    LeaveFor(static_cast<int>(prevStage_), from, kLeaving);
}
