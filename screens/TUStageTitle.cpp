/*
 * Runs the title menu as a state machine: Run takes one step per call, while mouse and key events
 * arrive through OnMouseMove and OnInput. Open clears the shared input, UI and hover state; a
 * first visit then fades in plain pictures of the buttons before Build puts real ones in their
 * places, and later visits build at once. Activate serves both the menu and the quit question. In
 * kLeaving, mouse and input events are dropped.
 */
#include "screens/TUStageTitle.h"

#include <initializer_list>

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysDrawEffect.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"
#include "screens/StageLayers.h"
#include "screens/TUStagePlay.h"

namespace {

constexpr char kBackground[] = "pTitleMenu";
constexpr char kSheet1[] = "pTitleMenuButton1";
constexpr char kSheet2[] = "pTitleMenuButton2";
constexpr uint32_t kPanelLayer = 2302;
constexpr uint32_t kIntroLayer = 2310;  // + button id, the quit button at 2316
constexpr uint32_t kFadeMs = 300;
constexpr uint32_t kQuitMessage = 1;
constexpr int kTitleTrack = 9;

struct MenuButton {
    float x, y;
    int width, height;
    float srcX, srcY;
    const char* sheet;
};

// The row index is the button id, so rows must keep the order of the Button enum: row 4, from the
// second sheet at (200, 337), is the gallery.
constexpr MenuButton kButtons[] = {
    {100, 57, 256, 50, 2, 2, kSheet1},    {150, 127, 256, 50, 2, 106, kSheet1},
    {200, 197, 256, 50, 2, 210, kSheet1}, {250, 267, 256, 50, 2, 314, kSheet1},
    {200, 337, 256, 50, 2, 2, kSheet2},   {150, 407, 256, 50, 2, 106, kSheet2},
    {881, 625, 106, 106, 260, 2, kSheet1},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

StagePicture ButtonPicture(int id, float alpha) {
    const MenuButton& b = kButtons[id];
    return {.layer = kIntroLayer + static_cast<uint32_t>(id), .texture = b.sheet, .x = b.x, .y = b.y,
            .width = static_cast<uint32_t>(b.width), .height = static_cast<uint32_t>(b.height),
            .srcX = static_cast<uint32_t>(b.srcX), .srcY = static_cast<uint32_t>(b.srcY), .alpha = alpha};
}

void ShowPanel(float alpha) {
    ShowStagePicture({.layer = kPanelLayer, .texture = kBackground, .x = 31, .y = 517, .width = 550,
                      .height = 197, .srcX = 2, .srcY = 770, .alpha = alpha});
}

}  // namespace

bool TUStageTitle::Run() {
    switch (state_) {
    case kBuild: Open(); break;
    case kActive: Poll(); break;
    case kIntro: StartIntro(); break;
    case kIntroEnding: EndIntro(); break;
    case kQuitBox: PollQuitBox(); break;
    // kStarting and kStarting2 each use up one call, so after Init the menu opens on the third
    // Run.
    case kStarting: state_ = kStarting2; break;
    case kStarting2: state_ = kBuild; break;
    default: break;
    }
    return false;
}

void TUStageTitle::Open() {
    g_Save.ResetState();
    g_Select.SetCount(-1);
    g_SysMain.PlayBgm(kTitleTrack, 1, true);
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    ResetHover();
    g_Input.ResetMouse();
    state_ = kIntro;
    ShowStageBackground(kBackground);
    if (shownBefore_) {
        ShowPanel(1.0f);
        Build();
        state_ = kActive;
    }
    // Comes after Build, so that a button under a resting pointer can be found without a movement.
    OnMouseMove();
    OpenFromBlack(kFadeMs);
}

void TUStageTitle::StartIntro() {
    shownBefore_ = 1;
    // Tried again on each call while the stage group is busy, so the menu's fade starts only after
    // the running effect.
    if (g_Layers.IsGroupBusy(kGroupStage)) return;
    ShowPanel(0.0f);
    g_Layers.FadeInLayer(kPanelLayer, kFadeMs);
    // Pictures only, on layers 2310 to 2316, with no button behind them yet; alpha 0 is where
    // their fade starts.
    for (int id = 0; id < kButtonCount; ++id) {
        ShowStagePicture(ButtonPicture(id, 0.0f));
        g_Layers.FadeInLayer(kIntroLayer + static_cast<uint32_t>(id), kFadeMs);
    }
    state_ = kIntroEnding;
}

void TUStageTitle::EndIntro() {
    if (g_Layers.IsGroupBusy(kGroupStage)) return;
    for (int id = 0; id < kButtonCount; ++id) g_Layers.FadeOutLayer(kIntroLayer + static_cast<uint32_t>(id), 1, true);
    Build();
    state_ = kActive;
}

// Clears the old hit areas and controls first, so a repeated call doesn't add a second set. The
// ids given here are the ones Activate switches on.
void TUStageTitle::Build() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    for (int id = 0; id < kButtonCount; ++id) {
        const MenuButton& b = kButtons[id];
        g_Ui.CreateButton({.id = id, .x = b.x, .y = b.y, .width = b.width, .height = b.height, .srcX = b.srcX,
                           .srcY = b.srcY, .texture = b.sheet});
    }
    g_Ui.Update(-1);
}

void TUStageTitle::OnMouseMove() {
    if (state_ == kLeaving) return;
    TrackMouse();
}

// During the intro a key is recorded but not acted on. The menu gets the key read back after the
// repeat update, the box gets the code as it came.
void TUStageTitle::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    if (state_ == kActive) {
        OnMenuKey(g_Input.GetKey());
    } else if (state_ == kQuitBox) {
        OnBoxKey(code, kActive);
    }
}

void TUStageTitle::PollQuitBox() {
    g_Input.UpdateRepeat();
    // A moved mouse uses up this call, and the key waits for one without movement. A drag code
    // then counts as a press; other keys go to OnBoxKey.
    if (g_Input.MouseMoved()) {
        TrackMouse();
        return;
    }
    const uint32_t key = g_Input.GetKey();
    if (key == kInputDrag) {
        Activate();
        return;
    }
    OnBoxKey(key, kActive);
}

void TUStageTitle::OnMenuKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kVkEscape: AskQuit(); break;
    // Listed so that the arrows do nothing instead of reaching the default case and its
    // PickUnderMouse.
    case kVkUp: case kVkDown: break;
    case 'C': Go(kStageConfig); break;
    case 'J': Go(kStageFlow); break;
    case 'L': Go(kStageLoad); break;
    case 'V': Go(kStageSound); break;
    default:
        if (!SwitchScreenMode(key)) PickUnderMouse();
        break;
    }
}

void TUStageTitle::Activate() {
    const int h = ClickHovered();
    if (h >= 0) {
        switch (h) {
        case kNewGame: NewGame(); break;
        case kLoad: StopTitleMusic(); Go(kStageLoad); break;
        case kConfig: StopTitleMusic(); Go(kStageConfig); break;
        case kVolume: Go(kStageSound); break;
        case kGallery: StopTitleMusic(); Go(kStageArt); break;
        case kFlowChart: StopTitleMusic(); Go(kStageFlow); break;
        case kQuit: AskQuit(); break;
        case kHitYes: Quit(); break;
        case kHitNo: CloseBox(kActive); break;
        default: break;
        }
    }
    // Cleared even when nothing was hit, so the same press isn't acted on again.
    g_Input.ClearKey();
}

void TUStageTitle::AskQuit() {
    if (!ConfirmBox(kQuitMessage, kQuitBox)) Quit();
}

void TUStageTitle::Quit() {
    g_SystemBox.Clear();
    state_ = kLeaving;
    Refresh();
    g_SysMain.ChangeStage(kStageQuit, kStageTitle, true);
}

void TUStageTitle::NewGame() {
    g_Message.ClearBacklog();
    StopTitleMusic();
    // The message window group is among those deleted, so this has to come before
    // CreateWindowLayers makes the new game's window.
    for (int group : {kGroupOutgoing, kGroupPictures, kGroupSoftFocus, kGroupFading, kGroupAnime, kGroupMessageWindow,
                      kGroupChoiceText}) {
        g_Layers.DeleteGroup(group);
    }
    g_DrawEffect.Clear();
    g_Particles.StopAll();
    g_Message.CreateWindowLayers(0, -1);
    g_SceMain.Rewind();
    state_ = kLeaving;
    g_SysMain.ChangeStage(kStagePlay, kStageTitle, false);
    // The play screen is told to start fresh only if its object exists.
    if (TUStage* play = g_SysMain.GetStageObject(kStagePlay)) play->SetMode(PlayMode::Fresh);
    g_Save.ResetState();
    LeaveInput();
}

void TUStageTitle::Go(int stage) { LeaveFor(stage, kStageTitle, kLeaving); }

void TUStageTitle::StopTitleMusic() {
    g_SysMain.ClearNextBgm();
    g_SysMain.StopBgm(true);
}
