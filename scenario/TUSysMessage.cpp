/*
 * Draws the current message, records it in the backlog and keeps the window's layers, buttons and
 * mode marks in step with the play stage's sub-state. SetMessage composes the text into current_,
 * and DrawCurrent lays it out into the member buffers and renders it; Redraw starts again from
 * current_. CreateWindowLayers builds the window hidden, and SetWindowVisible then shows it and
 * registers the buttons. DrawTextLine uses the same buffers for choice texts, so each layout must
 * be followed by its own draw before another begins.
 */
#include "scenario/TUSysMessage.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "scenario/ScenarioGlobals.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"
#include "scenario/MessageMarkup.h"
#include "scenario/SheetLayer.h"
#include "scenario/TUSysSelect.h"
#include "scenario/PlaySubState.h"
#include "screens/TUStage.h"

namespace {

constexpr char kButtonSheet[] = "pMessageWindowButton";
constexpr float kTextY = 535;
constexpr float kNamedX = 20, kUnnamedX = 60;
constexpr int kWrapWidth = 792;
constexpr uint32_t kFirstTextLayer = 3500;
constexpr int kTextSpeedAtOnce = 1;
constexpr int kFontSizeMin = 8, kFontSizeMax = 64;
constexpr int kButtonHeight = 30;

// Position on screen, width, and the picture's corner in kButtonSheet. The height is kButtonHeight
// for every entry.
struct WindowButton {
    int id;
    float x, y;
    int width;
    float srcX, srcY;
};

constexpr WindowButton kButtons[] = {
    {TUSysMessage::kQuickSave, 309, 736, 88, 2, 2}, {TUSysMessage::kQuickLoad, 405, 736, 88, 92, 2},
    {TUSysMessage::kSave, 501, 736, 72, 182, 2},     {TUSysMessage::kLoad, 581, 736, 72, 256, 2},
    {TUSysMessage::kFlow, 660, 736, 72, 330, 2},     {TUSysMessage::kConfig, 739, 736, 88, 404, 2},
    {TUSysMessage::kVolume, 833, 736, 96, 2, 66},    {TUSysMessage::kTitle, 937, 736, 72, 100, 66},
    {TUSysMessage::kBacklog, 890, 561, 26, 174, 66}, {TUSysMessage::kAuto, 919, 561, 26, 202, 66},
    {TUSysMessage::kSkip, 948, 561, 26, 230, 66},    {TUSysMessage::kHide, 977, 561, 26, 258, 66},
};

// The hover overlay's pictures: the four small buttons, and the auto and
// skip marks.
constexpr uint32_t kHoverFirstX = 76, kHoverStride = 66, kHoverY = 162;
constexpr uint32_t kAutoMarkX = 142, kSkipMarkX = 208, kMarkY = 218;

// The saved size is clamped at each use, so a value outside 8 to 64 in the save data never reaches
// the text layout.
int FontSize() { return std::clamp(g_Save.GetData()->fontSize, kFontSizeMin, kFontSizeMax); }

// A layer not in use is left alone. Opacity is stored twice, as a fraction in alpha and scaled by
// 255 in colour.a, so both are set together; the changed copy is then handed back through
// SetLayer.
void SetLayerVisible(uint32_t number, bool visible, float alpha) {
    LayerRecord& r = g_Layers.GetLayer(number);
    if (!r.inUse) return;
    LayerRecord copy = r;
    copy.visible = visible ? 1 : 0;
    copy.alpha = alpha;
    copy.colour.a = alpha * 255.0f;
    g_Layers.SetLayer(copy);
}

}  // namespace

int TUSysMessage::PlaySubState() {
    TUStage* play = g_SysMain.GetStageObject(kStagePlay);
    // Without a play stage the state counts as Run, so callers need no null check of their own.
    return play ? play->GetSubState() : PlaySub::Run;
}

void TUSysMessage::ClearBacklog() {
    backlog_.Clear();
    // Clearing the current text too means that a later Redraw has no old message to bring back.
    current_.clear();
}

void TUSysMessage::SetMessage(const char* voice, const char* name, const char* text) {
    AddBacklog(voice, name, text);
    current_ = msgtext::ComposeMessage(name, text);
    // Skipping and the fastest text speed draw with mode 0, as Redraw does; otherwise the mode is
    // 2.
    const bool atOnce = PlaySubState() == PlaySub::Skipping || g_Config.GetData()->textSpeed == kTextSpeedAtOnce;
    // The pointer decides the position, not the name's content: a null name starts the text at x =
    // 60, any other at x = 20.
    DrawCurrent(atOnce ? 0 : 2, name ? kNamedX : kUnnamedX, true);
}

// The font size is read anew on each call, so a changed setting takes effect with the next Redraw.
void TUSysMessage::DrawCurrent(uint32_t mode, float x, bool cursor) {
    const int size = FontSize();
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, x, kTextY, 0, 0, 0, 14, float(size),
                                   float(size), mode);
    // Fills codes_ and plain_, which the draw below reads.
    g_Font.LayoutText(current_.c_str(), codes_, plain_, 0, size);
    g_Font.DrawText(request, codes_, kTextGroup, plain_, infos_, kWrapWidth, kFirstTextLayer, size / 2, size,
                    gralink::FontFace(), cursor ? 1 : 0, 0, 0, 0, 0, 0, 0);
}

void TUSysMessage::Redraw() {
    // While choices are up the message text is neither cleared nor drawn again; only the window's
    // buttons are registered.
    if (g_Select.HasChoices()) {
        RegisterButtons(false);
        return;
    }
    // Both groups are cleared before the test for an empty text, so a cleared message also
    // disappears from the screen.
    g_Font.ClearText(kTextGroup);
    g_Font.ClearText(TUFontControl::kRubyGroup);
    if (current_.empty()) return;
    // The name itself is not kept, so a message with a speaker is recognised by the @m markup in
    // the composed text.
    const bool named = current_.find("@m") != std::string::npos;
    DrawCurrent(0, named ? kNamedX : kUnnamedX, false);
    RegisterButtons(false);
}

// Deleting the group first lets this be called again for another kind of window. Only the sign of
// size matters: below zero the window layer is made 0 by 0, while the button panel is still
// created.
void TUSysMessage::CreateWindowLayers(int kind, int size) {
    g_Layers.DeleteGroup(kWindowGroup);
    const bool empty = size < 0;
    SetSheetLayer({.number = kWindowLayer, .group = kWindowGroup,
                   .sheet = kind == 1 ? "pMessageWindow2" : "pMessageWindow", .x = 2, .y = 500,
                   .width = empty ? 0u : 1022u, .height = empty ? 0u : 299u, .srcX = 2, .srcY = 2,
                   .alpha = WindowAlpha()});
    SetSheetLayer({.number = kButtonPanelLayer, .group = kWindowGroup, .sheet = kButtonSheet, .x = 932, .y = 616,
                   .width = 72, .height = 106, .srcX = 2, .srcY = 162});
    // Both layers stay hidden until SetWindowVisible turns them on.
    g_Layers.GetLayer(kWindowLayer).visible = 0;
    g_Layers.GetLayer(kButtonPanelLayer).visible = 0;
    ShowModeButtonOverlay();
}

// The overlay is dropped first, whichever picture it holds, and only a visible window gets its
// mode mark back. Hiding registers the window buttons again as well, but without the choices; on
// the logo stage no buttons are registered.
void TUSysMessage::SetWindowVisible(bool visible) {
    SetLayerVisible(kWindowLayer, visible, WindowAlpha());
    SetLayerVisible(kButtonPanelLayer, visible, 1);
    DropHoverOverlay();
    if (visible) ShowModeButtonOverlay();
    if (g_SysMain.GetStage() != kStageLogo) RegisterButtons(visible);
}

bool TUSysMessage::IsWindowVisible() {
    const LayerRecord& r = g_Layers.GetLayer(kWindowLayer);
    return r.inUse && r.visible;
}

// The texture is released and its pointer and flag cleared before the layer is hidden, so the
// record does not keep a picture it has given back.
void TUSysMessage::DropHoverOverlay() {
    LayerRecord& r = g_Layers.GetLayer(kHoverLayer);
    if (r.inUse || r.releaseTexture) {
        g_Textures.ReleaseTexture(r.texture);
        r.texture = nullptr;
        r.releaseTexture = 0;
    }
    g_Layers.HideLayer(kHoverLayer);
}

void TUSysMessage::ShowHoverOverlay(uint32_t srcX, uint32_t srcY) {
    SetSheetLayer({.number = kHoverLayer, .group = kWindowGroup, .sheet = kButtonSheet, .x = 886, .y = 598,
                   .width = 64, .height = 54, .srcX = srcX, .srcY = srcY});
}

void TUSysMessage::HoverButton(int id) {
    DropHoverOverlay();
    // Relies on the ids from kBacklog to kHide being consecutive, 6 to 9, in the order of their
    // pictures on the sheet.
    if (id >= kBacklog && id <= kHide) {
        // The pictures lie 66 pixels apart: kSkip gives 2 * 66 + 76 = 208 and kHide 3 * 66 + 76 =
        // 274.
        ShowHoverOverlay(uint32_t(id - kBacklog) * kHoverStride + kHoverFirstX, kHoverY);
    } else if (PlaySubState() == PlaySub::Auto) {
        ShowHoverOverlay(kAutoMarkX, kMarkY);
    }
}

// Does not drop an overlay already up, so SetWindowVisible calls DropHoverOverlay beforehand. In
// other sub-states nothing is shown.
void TUSysMessage::ShowModeButtonOverlay() {
    const int sub = PlaySubState();
    if (sub == PlaySub::Auto) ShowHoverOverlay(kAutoMarkX, kMarkY);
    if (sub == PlaySub::Skipping) ShowHoverOverlay(kSkipMarkX, kMarkY);
}

// Rebuilds everything from nothing, so the toggle state of the auto and skip buttons is taken from
// the current sub-state each time and need not be tracked between calls.
void TUSysMessage::RegisterButtons(bool withChoices) {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    const int sub = PlaySubState();
    for (const WindowButton& b : kButtons) {
        ButtonSpec button{.id = b.id, .x = b.x, .y = b.y, .width = b.width, .height = kButtonHeight, .srcX = b.srcX,
                          .srcY = b.srcY, .texture = kButtonSheet};
        if (b.id == kAuto || b.id == kSkip) {
            button.toggle = sub == (b.id == kAuto ? PlaySub::Auto : PlaySub::Skipping) ? 1 : 0;
            button.radioGroup = b.id == kAuto ? 1 : 0;
        }
        g_Ui.CreateButton(button);
    }
    g_Ui.Update(-1);
    // Comes last: RemoveAll would take the choice buttons away again, and the choices switch off
    // window buttons that must exist by then.
    g_Select.ShowChoices(withChoices);
}

void TUSysMessage::SetMessageMode(int mode) { g_Save.GetData()->windowMode = mode; }

int TUSysMessage::GetMessageMode() { return g_Save.GetData()->windowMode; }

// Overwrites the layout buffers of the message on screen, which loses nothing because Redraw lays
// current_ out again. The choice text group is separate from kTextGroup, so each can be cleared
// alone.
void TUSysMessage::DrawTextLine(const char* text, float x, float y) {
    if (!text || !*text) return;
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, x, y, 0, 0, 0, 3, 30, 30, 0);
    g_Font.LayoutText(text, codes_, plain_, 0, 24);
    g_Font.DrawText(request, codes_, TUSysSelect::kChoiceTextGroup, plain_, infos_, 512, kFirstTextLayer, 15, 30,
                    nullptr, 0, 0, 0, 0, 0, 0, 0);
}
