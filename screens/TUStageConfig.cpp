/*
 * Lets the player change the system record through radio buttons, sliders and a font list. Run
 * opens the screen once and on later calls refreshes it from the record, so the record and not the
 * controls holds the current values. A key or click goes from OnInput through OnKey and Activate
 * to ActOn, which finds the control by its id and writes the record. The defaults and the clearing
 * pass through Confirm first; state_ then names the pending action, and OnConfirmed reads it. Back
 * saves the record before it leaves, GoVolume does not.
 */
#include "screens/TUStageConfig.h"

#include <algorithm>
#include <cstring>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontNameList.h"
#include "screens/StageLayers.h"

namespace {

constexpr char kBackground[] = "pConfig";
constexpr char kSheet[] = "pConfigButton";
constexpr char kInfoSheet[] = "pConfigInfo";
constexpr uint32_t kCoverMs = 100;
// Message rows of the yes/no box.
constexpr uint32_t kDefaultsRow = 2;
constexpr uint32_t kClearMarksRow = 3;
// Clearing the marks leaves these global flags set.
constexpr int kFirstKeptFlag = 100, kLastKeptFlag = 144;
// The codes for the volume screen when it is entered from the title side or
// from the game.
constexpr int kToVolumeFromTitle = 15;
constexpr int kToVolumeFromPlay = 14;

// A button of one setting's radio group: on when the record says so, and
// what choosing it does.
struct RadioButton {
    int id;
    float x, y, srcX, srcY;
    int group;
    bool (*on)(const SystemRecord&);
    void (*choose)(SystemRecord&);
};

// In groups 1 to 5 the tests exclude each other and cover every value, so exactly one button of a
// group is lit whatever the record holds: a transition of 1 or 2 lights button 4. Group 0 lights
// nothing for a screenMode outside 0 to 2. Its buttons go through g_SysMain instead of writing the
// record here.
const RadioButton kRadioButtons[] = {
    {0, 70, 119, 2, 158, 0, [](const SystemRecord& r) { return r.screenMode == 0; },
     [](SystemRecord&) { g_SysMain.SetWindowed(); }},
    {1, 206, 119, 130, 158, 0, [](const SystemRecord& r) { return r.screenMode == 1; },
     [](SystemRecord&) { g_SysMain.SetFullScreen(); }},
    {2, 342, 119, 258, 158, 0, [](const SystemRecord& r) { return r.screenMode == 2; },
     [](SystemRecord&) { g_SysMain.SetWideFullScreen(); }},
    {3, 70, 182, 386, 158, 1, [](const SystemRecord& r) { return r.transition == 0; },
     [](SystemRecord& r) { r.transition = 0; }},
    {4, 206, 182, 514, 158, 1, [](const SystemRecord& r) { return r.transition != 0; },
     [](SystemRecord& r) { r.transition = 2; }},
    {5, 70, 245, 386, 158, 2, [](const SystemRecord& r) { return r.skipUnread != 0; },
     [](SystemRecord& r) { r.skipUnread = 1; }},
    {6, 206, 245, 514, 158, 2, [](const SystemRecord& r) { return r.skipUnread == 0; },
     [](SystemRecord& r) { r.skipUnread = 0; }},
    {7, 70, 308, 386, 158, 3, [](const SystemRecord& r) { return r.skipAfterChoice == 1; },
     [](SystemRecord& r) { r.skipAfterChoice = 1; }},
    {8, 206, 308, 514, 158, 3, [](const SystemRecord& r) { return r.skipAfterChoice != 1; },
     [](SystemRecord& r) { r.skipAfterChoice = 0; }},
    {11, 70, 371, 258, 236, 5, [](const SystemRecord& r) { return r.globalFlags[0] == 0; },
     [](SystemRecord& r) { r.globalFlags[0] = 0; }},
    {12, 206, 371, 386, 236, 5, [](const SystemRecord& r) { return r.globalFlags[0] == 1; },
     [](SystemRecord& r) { r.globalFlags[0] = 1; }},
    {13, 342, 371, 514, 236, 5, [](const SystemRecord& r) { return r.globalFlags[0] != 0 && r.globalFlags[0] != 1; },
     [](SystemRecord& r) { r.globalFlags[0] = 2; }},
    {9, 70, 434, 386, 158, 4, [](const SystemRecord& r) { return r.confirm == 1; },
     [](SystemRecord& r) { r.confirm = 1; }},
    {10, 206, 434, 514, 158, 4, [](const SystemRecord& r) { return r.confirm != 1; },
     [](SystemRecord& r) { r.confirm = 0; }},
};

struct PlainButton {
    int id;
    float x, y;
    int width, height;
    float srcX, srcY;
    bool onTop;
};

// Font row k lies at 228 + 30 x k, so row 2 starts at y 288.
constexpr float kFirstRowY = 228, kRowStep = 30;

// The buttons after the radio groups, in the order they are made; the
// font rows come between the sample and the arrows.
constexpr PlainButton kSampleButton = {TUStageConfig::kFaceSample, 550, 130, 415, 30, 377, 414, true};
constexpr PlainButton kLaterButtons[] = {
    {TUStageConfig::kFontUp, 915, 217, 48, 48, 2, 314, false},
    {TUStageConfig::kFontDown, 915, 457, 48, 48, 52, 314, false},
    {TUStageConfig::kDefaults, 454, 31, kWideButtonWidth, kWideButtonHeight, 2, 2, false},
    {TUStageConfig::kClearMarks, 739, 31, kWideButtonWidth, kWideButtonHeight, 770, 2, false},
    {TUStageConfig::kToVolume, 454, 687, kWideButtonWidth, kWideButtonHeight, 258, 2, false},
    {TUStageConfig::kBack, 739, 687, kWideButtonWidth, kWideButtonHeight, 514, 2, false},
};

// A slider over a record value of 0 to `full`; reversed sliders have the
// highest value at their left end.
struct SliderSetting {
    int id;
    float x, y;
    int full;
    bool reversed;
    int (*get)(const SystemRecord&);
    void (*set)(SystemRecord&, int);
};

// The setters expect a value from RecordFromKnob, which stays within 0 to `full`. The window alpha
// shares its word with other bits, so its setter replaces the low byte alone; a value above 255
// would spill into the upper bits.
const SliderSetting kSliders[] = {
    {TUStageConfig::kTextSpeed, 74, 494, 200, true, [](const SystemRecord& r) { return r.textSpeed; },
     [](SystemRecord& r, int t) { r.textSpeed = t & 0xFF; }},
    {TUStageConfig::kAutoWait, 74, 557, 50, true, [](const SystemRecord& r) { return r.autoWait; },
     [](SystemRecord& r, int t) { r.autoWait = t & 0xFF; }},
    {TUStageConfig::kWindowAlpha, 552, 557, 255, false,
     [](const SystemRecord& r) { return static_cast<int>(r.windowAlpha & 0xFF); },
     [](SystemRecord& r, int t) { r.windowAlpha = (r.windowAlpha & ~0xFFu) | static_cast<uint32_t>(t); }},
};

const SliderSetting* SliderFor(int id) {
    for (const SliderSetting& s : kSliders) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// Integer forms of (1 - v/top) x full and v/top x full, truncated, so
// that the knob's right end gives exactly 0 or the full value.
int RecordFromKnob(const SliderSetting& s, int v, int top) {
    // A slider without a range would otherwise divide by zero below.
    if (top <= 0) return 0;
    v = std::clamp(v, 0, top);
    // Multiplying before dividing keeps the precision. With full 200, top 300 and a reversed
    // slider, knob 75 gives (300 - 75) x 200 / 300 = 150.
    return (s.reversed ? top - v : v) * s.full / top;
}

// The way back from the record: 150 of 200 on a reversed slider with top 300 gives 50 x 300 / 200
// = 75. Both directions truncate, so a round trip can lose one: with full 255 and top 300, 100
// gives knob 117, and 117 gives 99. Redrawing uses this direction alone and therefore never
// changes the record.
int KnobFromRecord(const SliderSetting& s, int t, int top) {
    // A record value outside the slider's range is shown at the nearer end; the record itself
    // stays as it is.
    t = std::clamp(t, 0, s.full);
    return (s.reversed ? s.full - t : t) * top / s.full;
}

// Row of the explanation sheet for a hovered control, or -1.
int InfoRow(int id) {
    if (id >= 0 && id <= 8) return id;
    if (id >= TUStageConfig::kFirstFontRow && id <= 56) return 18;
    switch (id) {
    // The sheet's rows follow the screen from top to bottom. Buttons 11 to 13 stand above 9 and
    // 10, so they take rows 9 to 11 and the pair takes 12 and 13.
    case 9: return 12;
    case 10: return 13;
    case 11: return 9;
    case 12: return 10;
    case 13: return 11;
    case TUStageConfig::kTextSpeed: return 14;
    case TUStageConfig::kAutoWait: return 15;
    case TUStageConfig::kWindowAlpha: return 16;
    case TUStageConfig::kFaceSample: return 17;
    case TUStageConfig::kDefaults: return 19;
    case TUStageConfig::kClearMarks: return 20;
    case TUStageConfig::kToVolume: return 21;
    case TUStageConfig::kBack: return 22;
    default: return -1;
    }
}

SystemRecord& Record() { return *g_Config.GetData(); }

void CreatePlain(const PlainButton& b) {
    g_Ui.CreateButton({.id = b.id, .x = b.x, .y = b.y, .width = b.width, .height = b.height, .srcX = b.srcX,
                       .srcY = b.srcY, .texture = kSheet, .onTop = b.onTop});
}

void SetFace(const char* face) {
    SystemRecord& r = Record();
    // Clearing the whole field first removes the rest of a longer old name, and copying one byte
    // less than its size keeps the final zero. `face` must not point into the record's own field,
    // which is wiped before the copy.
    std::memset(r.fontFace, 0, sizeof(r.fontFace));
    std::strncpy(r.fontFace, face, sizeof(r.fontFace) - 1);
}

}  // namespace

// ---- building -----------------------------------------------------------------

bool TUStageConfig::Run() {
    switch (state_) {
    case kEnter:
        // The picked face is forgotten on a new visit, but a start at kBuild keeps it.
        selectedFace_[0] = '\0';
        state_ = kBuild;
        [[fallthrough]];
    case kBuild:
        Enter();
        break;
    case kActive:
        UpdateFrame();
        break;
    default:
        break;
    }
    return false;
}

void TUStageConfig::Enter() {
    OpenScreen(kBackground, kCoverMs, kActive);
    // The list's top row has to be set before RedrawFonts, which draws from it and samples the
    // face in row 0.
    LocateConfiguredFace(false);
    RedrawFonts();
}

void TUStageConfig::Build() {
    // The old hit areas and controls go first, so that a rebuild does not add a second set with
    // the same ids.
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    const SystemRecord& r = Record();
    for (const RadioButton& b : kRadioButtons) {
        g_Ui.CreateButton({.id = b.id, .x = b.x, .y = b.y, .width = kOptionWidth, .height = kOptionHeight, .srcX = b.srcX,
                           .srcY = b.srcY, .texture = kSheet, .toggle = b.on(r) ? 1 : 0, .radioGroup = b.group});
    }
    CreatePlain(kSampleButton);
    for (int k = 0; k < ConfigFontList::kRows; ++k) {
        CreatePlain({kFirstFontRow + k, 545, kFirstRowY + kRowStep * static_cast<float>(k), 370, 30, 2, 414, true});
    }
    for (const PlainButton& b : kLaterButtons) CreatePlain(b);
    for (const SliderSetting& s : kSliders) {
        // A slider has as many steps as it is wide, so a step is one pixel.
        g_Ui.CreateSlider({.id = s.id, .x = s.x, .y = s.y, .width = kLongSliderWidth, .height = kSliderHeight,
                           .srcX = 30, .srcY = 476, .steps = kLongSliderWidth, .texture = kSheet},
                          kKnobWidth, kKnobHeight, kKnobSrcX, kKnobSrcY);
    }
    // The sliders must exist by now, because SetKnobs asks each one for its top value.
    SetKnobs();
    g_Ui.Update(-1);
}

void TUStageConfig::SetKnobs() {
    for (const SliderSetting& s : kSliders) {
        g_Ui.SetSliderValue(s.id, KnobFromRecord(s, s.get(Record()), g_Ui.GetSliderTop(s.id)));
    }
}

// Ids that belong to no slider are ignored, so callers may pass any control.
void TUStageConfig::StoreSlider(int id) {
    const SliderSetting* s = SliderFor(id);
    if (s) s->set(Record(), RecordFromKnob(*s, g_Ui.GetSliderValue(id), g_Ui.GetSliderTop(id)));
}

void TUStageConfig::UpdateFrame() {
    // The knobs are set from the record on each active frame. A moved knob therefore stays put
    // only if StoreSlider has written its value, and restored defaults show up without further
    // work.
    SetKnobs();
    ShowInfoLine(kInfoSheet, InfoRow(hovered_));
}

// ---- fonts --------------------------------------------------------------------

void TUStageConfig::LocateConfiguredFace(bool keepTopWhenMissing) {
    const int index = ConfigFontList::Find(Record().fontFace);
    if (index < 0) {
        // On opening, an unknown face puts the list at its start; after the defaults the list
        // keeps its scroll position. Either way the record's name stays untouched.
        if (!keepTopWhenMissing) fonts_.SetTop(0);
        return;
    }
    fonts_.SetTop(index);
    // Find may accept a name spelled differently from the list's entry, so the list's own form is
    // written back.
    SetFace(g_FontNames.GetName(index).c_str());
}

void TUStageConfig::RedrawFonts() {
    fonts_.Draw();
    ConfigFontList::ShowSample(fonts_.FaceAtRow(0));
}

void TUStageConfig::PickRow(int id) {
    const int face = fonts_.FaceAtRow(id - kFirstFontRow);
    // A row past the end of the list has no face, and a click there changes nothing.
    if (face < 0) return;
    const std::string& name = g_FontNames.GetName(face);
    std::memset(selectedFace_, 0, sizeof(selectedFace_));
    std::strncpy(selectedFace_, name.c_str(), sizeof(selectedFace_) - 1);
    SetFace(name.c_str());
    ConfigFontList::ShowSample(face);
    g_Ui.Update(id);
}

// Only the rows are redrawn. The sample stays on its face, since scrolling chooses nothing.
void TUStageConfig::ScrollFonts(int delta) {
    fonts_.Scroll(delta);
    fonts_.Draw();
}

// ---- input --------------------------------------------------------------------

void TUStageConfig::OnMouseMove() {
    if (state_ != kLeaving) TrackMouse();
}

void TUStageConfig::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    // The key is stored and passed through the repeat logic before OnKey reads it back with
    // GetKey, so the order of these calls matters.
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    if (code == kInputDrag) {
        OnDrag();
    } else if (state_ >= kDefaultsAsk && state_ <= kClearAsk) {
        // The range 5 to 7 takes in both box states. Keys then go to the box, so the screen's own
        // shortcuts such as V or the page keys do not act behind it.
        OnBoxKey(code, kActive);
    } else {
        OnKey();
    }
}

// With a box open the knobs stay where they are.
void TUStageConfig::OnDrag() {
    // DragKnob is told whether a knob may move: the screen must be active and a slider hovered.
    // The record is written when it reports true.
    if (DragKnob(state_ == kActive && SliderFor(hovered_))) StoreSlider(hovered_);
}

void TUStageConfig::OnKey() {
    const uint32_t key = g_Input.GetKey();
    switch (key) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: Back(); break;
    case 'V': GoVolume(); break;
    case kVkPageUp: ScrollFonts(-3); g_Input.ClearKey(); break;
    case kVkPageDown: ScrollFonts(3); g_Input.ClearKey(); break;
    case kInputWheelUp: ScrollFonts(-1); g_Input.ClearKey(); break;
    case kInputWheelDown: ScrollFonts(1); g_Input.ClearKey(); break;
    case kVkLeft: case kVkRight:
        // Without a selected control, which a negative selected_ stands for, the hover stays where
        // it is.
        if (selected_ >= 0) {
            prevSelected_ = selected_;
            hovered_ = selected_;
            g_Ui.Update(hovered_);
        }
        break;
    case kVkUp: case kVkDown: break;
    default:
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageConfig::Activate() {
    const int id = ClickHovered();
    if (id < 0) return;
    ActOn(id);
}

// Ids are tried against the radio table, the sliders and the font rows before the single buttons.
// An id used in two of these places would reach the first one only.
void TUStageConfig::ActOn(int id) {
    for (const RadioButton& b : kRadioButtons) {
        if (b.id == id) {
            b.choose(Record());
            return;
        }
    }
    if (SliderFor(id)) {
        StoreSlider(id);
        return;
    }
    if (id >= kFirstFontRow && id < kFirstFontRow + ConfigFontList::kRows) {
        PickRow(id);
        return;
    }
    switch (id) {
    case kFontUp: case kFontDown:
        ScrollFonts(id == kFontUp ? -1 : 1);
        g_Ui.Update(id);
        break;
    case kDefaults: Confirm(kDefaultsRow, kDefaultsAsk); break;
    case kClearMarks: Confirm(kClearMarksRow, kClearAsk); break;
    case kBack: Back(); break;
    case kToVolume: GoVolume(); break;
    case kHitYes:
        // The box is removed before the action runs, because OnConfirmed ends by making the screen
        // active and refreshing it.
        g_SystemBox.Clear();
        OnConfirmed();
        break;
    case kHitNo: CloseBox(kActive); break;
    default: break;
    }
}

// ---- confirmed actions ----------------------------------------------------------

// While the box asks, the line no longer explains a control under it.
void TUStageConfig::Confirm(uint32_t message, int32_t state) {
    // UpdateFrame does not run while a box state is set, so the line is not drawn again until the
    // answer.
    g_Layers.DeleteGroup(kGroupStageInfo);
    // A false result means there is no question to wait for, and the action runs at once.
    // OnConfirmed chooses by state_, so this relies on ConfirmBox having set `state` in that case
    // too.
    if (!ConfirmBox(message, state)) OnConfirmed();
}

void TUStageConfig::OnConfirmed() {
    SystemRecord& r = Record();
    if (state_ == kDefaultsAsk) {
        // The display is switched through g_SysMain, since SetDefaults works on the record.
        g_SysMain.SetWindowed();
        g_Config.SetDefaults();
        // The default face is checked against the installed names before it is looked up in the
        // list.
        g_Config.CheckFont(g_FontNames.GetNames());
        LocateConfiguredFace(true);
        RedrawFonts();
    } else if (state_ == kClearAsk) {
        // This also resets globalFlags[0], the setting behind buttons 11 to 13, so button 11 is
        // lit afterwards.
        std::fill(std::begin(r.globalFlags), std::end(r.globalFlags), 0);
        std::fill(std::begin(r.cgSeen), std::end(r.cgSeen), 0);
        std::fill(std::begin(r.movieSeen), std::end(r.movieSeen), 0);
        std::fill(std::begin(r.readMarks), std::end(r.readMarks), 0);
        // Has to follow the clearing above, which would wipe these flags again. Flags 100 to 144
        // become 1 whatever they were; the + 1 is there because the end of std::fill is exclusive.
        std::fill(r.globalFlags + kFirstKeptFlag, r.globalFlags + kLastKeptFlag + 1, 1);
    }
    state_ = kActive;
    Refresh();
}

// ---- leaving --------------------------------------------------------------------

void TUStageConfig::Back() {
    g_Config.Save();
    Leave(static_cast<int>(prevStage_), kStageConfig);
}

void TUStageConfig::GoVolume() {
    Leave(kStageSound, IsTitleSide(prevStage_) ? kToVolumeFromTitle : kToVolumeFromPlay);
}

void TUStageConfig::Leave(int stage, int from) {
    // The explanation line has its own layer group and is removed here for both ways out.
    g_Layers.DeleteGroup(kGroupStageInfo);
    LeaveFor(stage, from, kLeaving);
}
