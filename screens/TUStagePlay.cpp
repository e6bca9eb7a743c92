/*
 * Steps the story once a frame. Run goes by the mode first and, while the story is running, hands
 * over to SubStateStep, which either lets the interpreter go on or checks whether the effect,
 * timer, movie or voice being waited for is over. Requests for a new wait pass through
 * SetSubState, where skip and auto mode may drop or change them; the steps here also write sub_
 * directly when a wait has run out. Ambient volumes follow the voice at the end of the frame.
 */
#include "screens/TUStagePlay.h"

#include "app/Globals.h"
#include "app/PlayLinks.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

constexpr int kModeMarkGroup = 117;

// Sound groups and mute bytes of the system record.
constexpr int kMasterGroup = 0, kVoiceGroup = 2, kAmbientGroup = 4, kVoicedAmbientGroup = 5;
// The ambient channel that keeps its volume while a voice mutes the others.
constexpr int kUnmutedAmbient = 2;

bool SkippingSub(int s) { return s == PlaySub::Skipping || s == PlaySub::EffectWaitSkip; }
bool AutoSub(int s) { return s == PlaySub::Auto || s == PlaySub::EffectWaitAuto; }

}  // namespace

// Judges a request against the current sub-state. Skip and auto mode drop what they do not list: a
// ClickWait request during Skipping leaves Skipping in place, which is how the script runs on
// without a click.
SubStateOutcome ApplySubStateRequest(int s, int r) {
    if (SkippingSub(s)) {
        switch (r) {
        case PlaySub::EndSkip: return {PlaySub::ClickWait, true};
        // The mode ends, but ChoiceSkipping remembers that it was on, so Choose can take skipping
        // up again.
        case PlaySub::Choice: return {PlaySub::ChoiceSkipping, true};
        case PlaySub::MovieWait: return {PlaySub::MovieWait, true};
        // The effect still has to finish, but the mode goes on, so its mark stays.
        case PlaySub::EffectWait: return {PlaySub::EffectWaitSkip, false};
        default: return {s, false};
        }
    }
    if (AutoSub(s)) {
        switch (r) {
        case PlaySub::EndAuto: return {PlaySub::ClickWait, true};
        case PlaySub::Choice: return {PlaySub::Choice, true};
        case PlaySub::MovieWait: return {PlaySub::MovieWait, true};
        case PlaySub::EffectWait: return {PlaySub::EffectWaitAuto, false};
        case PlaySub::AnimeStage: return {PlaySub::AnimeStage, false};
        default: return {s, false};
        }
    }
    // Keeps the timer inside the anime stage: SubStateStep returns from AnimeTimerWait to
    // AnimeStage, where a plain TimerWait would end in Run.
    if (s == PlaySub::AnimeStage && r == PlaySub::TimerWait) return {PlaySub::AnimeTimerWait, false};
    // Outside skip and auto mode there is nothing to end, and an end request
    // is never stored.
    if (r == PlaySub::EndSkip || r == PlaySub::EndAuto) return {s, false};
    return {r, false};
}

void TUStagePlay::Init() {
    state_ = PlayMode::Fresh;
    sub_ = PlaySub::Run;
    OnRelease();
}

void TUStagePlay::SetSubState(int request) {
    const SubStateOutcome o = ApplySubStateRequest(sub_, request);
    if (o.endsMode) {
        playlink::StopAnimeSlot(playlink::kModeMarkSlot);
        g_Layers.DeleteGroup(kModeMarkGroup);
    }
    sub_ = o.next;
    // Choices and movies end skip and auto after they have built the window
    // with its mark and lit button: take both down again.
    if (o.endsMode && g_Message.IsWindowVisible()) {
        g_Message.DropHoverOverlay();
        g_Message.RegisterButtons(g_Select.HasChoices());
    }
}

void TUStagePlay::ArmAutoWait() {
    // A setting of 50 gives 50 * 40 = 2000 ms from now.
    autoDeadline_ = plat::Time().TimeGetTime() + uint32_t(g_Config.GetData()->autoWait) * kAutoWaitStepMs;
    autoArmed_ = 1;
}

bool TUStagePlay::AutoWaitExpired() {
    if (autoDeadline_ > plat::Time().TimeGetTime()) return false;
    // Disarmed on expiry, so that AutoStep arms a new wait for the next text.
    autoArmed_ = 0;
    return true;
}

void TUStagePlay::Build() {
    if (state_ == PlayMode::Backlog) g_Message.CreateBacklogUI();
}

bool TUStagePlay::Run() {
    switch (state_) {
    case PlayMode::Fresh:
        state_ = PlayMode::Rebuild;
        sub_ = PlaySub::Run;
        OnRelease();
        [[fallthrough]];
    case PlayMode::Rebuild:
        state_ = PlayMode::Running;
        Build();
        SubStateStep();
        break;
    case PlayMode::Running:
        SubStateStep();
        break;
    case PlayMode::Back:
        state_ = PlayMode::Running;
        // The mode is already Running here, so Build creates no backlog controls.
        Build();
        RestartCursor();
        break;
    case PlayMode::Resumed:
        ResumeStep();
        // Resumed is the one mode that returns true, and it leaves the ambient volumes to the next
        // frame.
        return true;
    case PlayMode::BacklogOpening:
        // Input goes to OnBacklogKey only from this frame on.
        state_ = PlayMode::Backlog;
        break;
    default:
        break;
    }
    AmbientVolumes();
    return false;
}

// A click wait outside skip and auto mode: nothing in it runs on the clock.
bool TUStagePlay::WaitsForInput() {
    return state_ == PlayMode::Running && sub_ == PlaySub::ClickWait && !g_Select.HasChoices();
}

void TUStagePlay::ResumeStep() {
    OnRelease();
    state_ = PlayMode::Running;
    Build();
    if (g_Select.HasChoices()) {
        sub_ = PlaySub::Choice;
    } else if (sub_ != PlaySub::ClickWait) {
        // Neither a choice nor a click wait is on show, so no button or hit area may stay for the
        // mouse to reach.
        g_Message.CreateWindowLayers(0, -1);
        g_Input.ClearHitAreas();
        g_Ui.RemoveAll();
    }
}

void TUStagePlay::SubStateStep() {
    const bool effectDone = !playlink::IsDrawEffectBusy();
    switch (sub_) {
    case PlaySub::Run: g_SceMain.Run(0); break;
    case PlaySub::Choice:
    case PlaySub::ChoiceSkipping:
        if (!g_Select.IsCharacterSelect()) g_Layers.DeleteGroup(TUSysSelect::kChoiceLayerGroup);
        break;
    case PlaySub::MovieWait: MovieWaitStep(); break;
    case PlaySub::EffectWait:
        if (effectDone) sub_ = PlaySub::Run;
        break;
    case PlaySub::EffectWaitSkip:
        // The script goes on in the next frame through SkipStep, while the stopped and auto cases
        // below run it in this one.
        if (effectDone) sub_ = PlaySub::Skipping;
        break;
    case PlaySub::EffectWaitSkipStopped:
        if (effectDone) EndOfSkipStep();
        break;
    case PlaySub::EffectWaitAuto:
        if (effectDone) EffectAutoStep();
        break;
    case PlaySub::TimerWait:
        if (!g_SysMain.IsWaiting()) sub_ = PlaySub::Run;
        break;
    case PlaySub::Skipping: SkipStep(); break;
    case PlaySub::Auto: AutoStep(); break;
    case PlaySub::AnimeStage:
        if (effectDone) g_SceMain.Run(0);
        break;
    case PlaySub::AnimeTimerWait:
        if (!g_SysMain.IsWaiting()) sub_ = PlaySub::AnimeStage;
        break;
    default: break;
    }
}

// The queued window messages are left to the main loop, which drains them
// right after this frame: dispatching them here could switch stages while
// this one is still running.
void TUStagePlay::MovieWaitStep() {
    // A nonzero result means the movie is still playing. OnInput calls this step as well, so a key
    // can end the movie without waiting for the next frame.
    if (playlink::PollMovie() != 0) {
        if (g_Input.GetKey() == 0) return;
        playlink::StopMovie();  // the key or click ends the movie too
    }
    sub_ = PlaySub::Run;
    // The current record no longer names a movie once it has ended.
    g_Save.GetData()->movie[0] = '\0';
    g_Input.ClearKey();
}

void TUStagePlay::ClearMessageText() {
    g_Font.ClearText(TUSysMessage::kTextGroup);
    g_Font.ClearText(TUFontControl::kRubyGroup);
}

void TUStagePlay::SkipStep() {
    playlink::StopAnimeSlot(playlink::kCursorSlot);
    g_Input.UpdateRepeat();
    // Voice and text of the last line go before the script runs, so what the new step starts is
    // not cut off.
    playlink::StopVoice();
    ClearMessageText();
    g_SceMain.Run(0);
}

void TUStagePlay::StopSkippingAfterRun() {
    if (sub_ == PlaySub::EffectWaitSkip) {
        // The script has begun another effect, so the stop is put off until SubStateStep sees it
        // finished and calls EndOfSkipStep.
        sub_ = PlaySub::EffectWaitSkipStopped;
    } else if (sub_ != PlaySub::TimerWait) {
        SetSubState(PlaySub::EndSkip);
        g_Message.DropHoverOverlay();
        g_Message.RegisterButtons(false);
    }
}

void TUStagePlay::EndOfSkipStep() {
    // Back to Skipping first: EndSkip has an effect only in a skipping sub-state, and without it
    // the mark would stay on the screen.
    sub_ = PlaySub::Skipping;
    playlink::StopVoice();
    ClearMessageText();
    g_SceMain.Run(0);
    StopSkippingAfterRun();
}

void TUStagePlay::EffectAutoStep() {
    // Stored before the script runs. Auto mode drops a click wait request, so a sub-state left at
    // EffectWaitAuto would run on in the next frame with no time to read.
    sub_ = PlaySub::Auto;
    StopCursor();
    ClearMessageText();
    g_SceMain.Run(0);
}

void TUStagePlay::AutoStep() {
    g_Input.UpdateRepeat();
    if (g_Input.GetKey() != 0) {
        AutoInterruption();
        return;
    }
    // The wait is not armed while text is still appearing, so its time starts with the complete
    // line. Only the wait armed by StartAuto counts from the key press.
    if (g_Layers.IsGroupAnimating(TUSysMessage::kTextGroup)) return;
    if (!autoArmed_) ArmAutoWait();
    const SystemRecord& sys = *g_Config.GetData();
    const bool voiceDone =
        !playlink::IsSoundPlaying(playlink::kVoiceHandle) || sys.mute[kVoiceGroup] || sys.mute[kMasterGroup];
    // The voice is tested first, so the wait stays armed while it plays. Both run side by side:
    // with a 2 second wait and a 5 second voice, the story goes on as soon as the voice ends.
    if (voiceDone && AutoWaitExpired()) {
        StopCursor();
        ClearMessageText();
        g_SceMain.Run(0);
    }
}

// Sets each playing ambient channel anew in every call, so the normal volume returns by itself
// once the voice is over.
void TUStagePlay::AmbientVolumes() {
    const SystemRecord& sys = *g_Config.GetData();
    const bool voice = playlink::IsSoundPlaying(playlink::kVoiceHandle) && !sys.mute[kVoiceGroup];
    const int mask = voice ? playlink::GetVoiceGroup() : 0;
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t handle = playlink::kAmbientHandles[ch];
        if (!playlink::IsSoundPlaying(handle)) continue;
        int percent = sys.volume[kAmbientGroup];
        // Bit n of the voice group stands for channel n: a group of 5 changes channels 0 and 2 and
        // leaves 1 and 3 at the normal ambient volume.
        if (mask & (1 << ch)) {
            if (!sys.mute[kVoicedAmbientGroup]) {
                percent = sys.volume[kVoicedAmbientGroup];
            } else if (ch != kUnmutedAmbient) {
                // With the voiced group muted, the channels the voice marks fall silent, except
                // kUnmutedAmbient, which keeps the normal ambient volume.
                percent = 0;
            }
        }
        playlink::SetChannelVolume(handle, percent);
    }
}

void TUStagePlay::StopCursor() { playlink::StopAnimeSlot(playlink::kCursorSlot); }

// Leaving for another screen, the backlog or a hidden window stops the cursor,
// and the redrawn text carries none; a click wait shows it again.
void TUStagePlay::RestartCursor() {
    const bool waitsForClick = sub_ == PlaySub::ClickWait || sub_ == PlaySub::Auto;
    if (!waitsForClick || !g_Message.IsWindowVisible() || g_Select.HasChoices()) return;
    // Without text there is nothing for the cursor to stand behind.
    if (g_Message.GetCurrentText().empty()) return;
    TUFontControl::QueueClickCursor();
}

void TUStagePlay::ClearHeldKey() { g_Input.ClearKey(); }

void TUStagePlay::DropHoverOverlay() { g_Message.DropHoverOverlay(); }
