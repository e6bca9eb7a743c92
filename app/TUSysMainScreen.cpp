// The application object's screen-mode switches: the device reset, the
// window placed anew, and the current screen's buttons rebuilt.
#include <string>

#include "app/Globals.h"
#include "app/SystemRecord.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "foundation/AppTexts.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"
#include "screens/TUStage.h"

namespace {

// The window settles before the next frame draws into it.
constexpr uint32_t kWindowSettleMs = 100;

uint8_t& SavedMode() { return g_Config.GetData()->screenMode; }

}  // namespace

// The window first, so that the device's new back buffer presents into the
// window's new size; the device keeps every texture and render target. A
// window left out of full screen fails the switch as a refused reset does.
bool TUSysMain::ResetForMode(int mode) {
    const int width = mode == TUScreenMode::kWide ? TUScreenMode::kWideWidth : screenWidth_;
    plat::Window& w = plat::Win();
    bool placed = true;
    if (mode == TUScreenMode::kWindow) {
        w.SetWindowed(screenWidth_, screenHeight_);
    } else {
        placed = w.SetFullScreen();
    }
    w.SetBackBufferSize(width, screenHeight_);
    g_GraSystem.SetBackBufferSize(width, screenHeight_);
    g_GraSystem.GetPresentParameters().fullScreen = mode != TUScreenMode::kWindow;
    return g_GraSystem.ResetDevice() && placed;
}

// A mode the device would not take: the window, and the player told.
void TUSysMain::FallBackToWindow() {
    g_ScreenMode.ForceMode(TUScreenMode::kWindow);
    SavedMode() = TUScreenMode::kWindow;
    ResetForMode(TUScreenMode::kWindow);
    plat::MessageBoxes().Show(title_, AppTextOf(AppText::ScreenModeFailed), plat::MB_OK);
}

void TUSysMain::RestartMovie() {
    const std::string name = g_Movie.GetFileName();
    if (!name.empty()) PlayMovie(name.c_str(), g_Movie.GetLoopFlag() == 1 ? 1 : 0, movieDisplayMode_);
}

void TUSysMain::ApplyScreenMode() {
    const int mode = g_ScreenMode.GetScreenMode();
    if (mode == TUScreenMode::kWide && !g_ScreenMode.IsWideAvailable()) return;
    if (!ResetForMode(mode)) FallBackToWindow();
    if (mode == TUScreenMode::kWindow) plat::Time().Sleep(kWindowSettleMs);
    g_Layers.FadeOutGroup(kGroupBlackCover, TUScreenMode::kCoverFadeMs, false);
    RestartMovie();
    g_GraSystem.BeginFrame();
}

// The thumbnail goes to its working file in any case; false when the
// record already holds the target mode.
bool TUSysMain::BeginModeSwitch(int target) {
    WriteChangeThumbnail();
    return SavedMode() != target;
}

// Buttons and hit rectangles depend on the mode.
void TUSysMain::FinishModeSwitch() {
    ApplyScreenMode();
    TUStage* stage = GetCurrentStage();
    if (stage) stage->Build();
    if (stage_ == kStagePlay && stage && g_Message.IsWindowVisible()) {
        g_Message.RegisterButtons(false);
        const int sub = stage->GetSubState();
        if (sub == PlaySub::Choice || sub == PlaySub::ChoiceSkipping) g_Select.ShowChoices(true);
    }
    // Under an open yes/no box only its own buttons answer, as before.
    if (g_SystemBox.GetMessage() >= 0) g_Ui.LockAll();
    g_SystemBox.CreateButtons();
}

void TUSysMain::SetWindowed() {
    if (!BeginModeSwitch(TUScreenMode::kWindow)) return;
    SavedMode() = TUScreenMode::kWindow;
    g_ScreenMode.LeaveScreenMode(1);
    FinishModeSwitch();
}

void TUSysMain::SetFullScreen() {
    if (!BeginModeSwitch(TUScreenMode::kFull)) return;
    SavedMode() = TUScreenMode::kFull;
    g_ScreenMode.SetScreenMode(1024, 768, 0);
    FinishModeSwitch();
}

void TUSysMain::SetWideFullScreen() {
    if (!BeginModeSwitch(TUScreenMode::kWide)) return;
    SavedMode() = g_ScreenMode.SetScreenMode(0, 0, 1) == 1 ? TUScreenMode::kWide : TUScreenMode::kFull;
    FinishModeSwitch();
}
