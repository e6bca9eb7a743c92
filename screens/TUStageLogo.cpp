/*
 * Runs a timed sequence of sound, fade-out and change to the title. The first Run shows the
 * picture, and later ones call Sequence, which does nothing until the deadline has passed and then
 * takes one step and sets the next deadline. Input only clears the deadline, so a key moves the
 * sequence on by one step.
 */
#include "screens/TUStageLogo.h"

#include "app/Globals.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "graphics/TU2DLayerControl.h"
#include "platform/Platform.h"
#include "screens/StageLayers.h"

namespace {

constexpr uint32_t kCoverMs = 300;
constexpr uint32_t kShowMs = 3000;
constexpr uint32_t kFadeMs = 200;
constexpr uint32_t kAfterFadeMs = 250;
// Steps of the timed sequence.
constexpr uint32_t kStepStart = 0;
constexpr uint32_t kStepFade = 3;
constexpr uint32_t kStepEnd = 4;

}  // namespace

void TUStageLogo::Init() {
    logoState_ = kBuild;
    step_ = kStepStart;
}

bool TUStageLogo::Run() {
    switch (logoState_) {
    case kBuild:
        step_ = kStepStart;
        // Zero has always passed, so the first Sequence call starts the sound without a wait.
        deadline_ = 0;
        logoState_ = kRunning;
        ShowStageBackground("pLogo");
        OpenFromBlack(kCoverMs);
        break;
    case kRunning:
        Sequence();
        break;
    case kAskTitle:
        g_SysMain.ChangeStage(kStageTitle, kStageLogo, false);
        // Keeps the title from being requested again on the next frame.
        logoState_ = kDone;
        break;
    default:
        break;
    }
    return false;
}

void TUStageLogo::Sequence() {
    const uint32_t now = plat::Time().TimeGetTime();
    if (now < deadline_) return;
    switch (step_) {
    case kStepStart:
        // With a start at 1000 ms the fade begins at 4000 and the sequence ends at 4250, which is
        // 50 ms after the 200 ms fade is over.
        deadline_ = now + kShowMs;
        step_ = kStepFade;
        g_SysMain.PlaySe("title");
        break;
    case kStepFade:
        g_Layers.FadeOutLayer(kStageBackLayer, kFadeMs, false);
        deadline_ = now + kAfterFadeMs;
        step_ = kStepEnd;
        break;
    default:
        g_SysMain.StopSe();
        logoState_ = kAskTitle;
        break;
    }
}

void TUStageLogo::OnInput(uint32_t code) {
    if (logoState_ == kDone) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    if (!g_Input.IsKeyDown()) return;
    deadline_ = 0;
    g_Input.ClearKey();
}
