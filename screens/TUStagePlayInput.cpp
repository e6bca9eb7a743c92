// The play stage's input: which handler takes a code in which mode and
// sub-state, and the actions behind the keys and buttons.
#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/PlayLinks.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "scenario/SceTexts.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"
#include "screens/TUStagePlay.h"

namespace {

using Msg = TUSysMessage;

constexpr int kTransitionGroup = playlink::kTransitionGroup;
constexpr int kLastHiddenGroup = 4;  // text, ruby and the name layers: 0-4
constexpr int kSpareTextGroup = 7;
constexpr int kQuitMessage = 1, kTitleMessage = 0;
constexpr char kQuickSaveSound[] = "5";
// The stage a replay's back-to-title leads to; it has no screen of its own.
constexpr int kStageReplayEnd = 4;

// Letter keys arrive as virtual-key codes, which for A to Z equal the capital letters, so callers
// must pass capitals.
bool IsKey(uint32_t code, char letter) { return code == uint32_t(letter); }

bool Replaying() { return g_Save.GetData()->replay >= 1; }

void DeleteWindowGroups() {
    for (int g = 0; g <= kLastHiddenGroup; ++g) g_Layers.DeleteGroup(g);
}

void RemoveControls() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
}

void CompleteGroup(int group) {
    g_Layers.SetGroupAlpha(group, 1.0f);
}

}  // namespace

void TUStagePlay::OnInput(uint32_t code) {
    // Once a stage change has been asked for, further input could ask for a second one.
    if (state_ == PlayMode::Leaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    // May be 0 after the repeat update, which is why the cases below that take any key test for it
    // first.
    const uint32_t key = g_Input.GetKey();
    // Tests the raw code and returns, so a drag is not passed on to a key table.
    if (code == kInputDrag) {
        if (DragKnob(hovered_ == TUBacklog::kScrollBarId)) g_Message.DrawBacklog(0);
        return;
    }
    if (state_ == PlayMode::Backlog) return OnBacklogKey(key);
    if (state_ == PlayMode::QuitBox || state_ == PlayMode::TitleBox) return OnBoxKey(key);
    switch (sub_) {
    // EffectWaitSkipStopped has no case in this switch: once the stop is pending, further keys do
    // nothing until the effect is over.
    case PlaySub::ClickWait: OnWaitKey(key); break;
    case PlaySub::KeyWait:
        if (key != 0) SetSubState(PlaySub::Run);
        break;
    case PlaySub::Choice:
    case PlaySub::ChoiceSkipping: OnChoiceKey(key); break;
    case PlaySub::MovieWait: MovieWaitStep(); break;
    case PlaySub::EffectWaitSkip:
    case PlaySub::Skipping:
        if (key != 0) SkipInterruption();
        break;
    case PlaySub::Auto:
        if (key != 0) AutoInterruption();
        break;
    default: break;
    }
}

void TUStagePlay::OnMouseMove() {
    if (state_ == PlayMode::Leaving || !g_Input.MouseMoved()) return;
    TrackMouse();
    // The window buttons are gone while the backlog is open or the window is hidden, so there is
    // nothing to light up.
    if (state_ != PlayMode::Backlog && g_Message.IsWindowVisible()) g_Message.HoverButton(hovered_);
}

void TUStagePlay::OnRelease() {
    // The button held for the drag is used up with it and must not act as a click afterwards.
    if (EndDrag()) g_Input.ClearKey();
}

// ---- key tables -------------------------------------------------------------

// The keys the click wait and the choices share; false for any other.
bool TUStagePlay::OnCommonKey(uint32_t key) {
    if (IsKey(key, 'C')) GoConfig();
    else if (IsKey(key, 'D')) QuickSave();
    else if (IsKey(key, 'J')) GoFlow();
    else if (IsKey(key, 'L')) GoLoad();
    else if (IsKey(key, 'Q')) AskBackToTitle();
    else if (IsKey(key, 'S')) GoSave();
    else if (IsKey(key, 'V')) GoVolume();
    else return SwitchScreenMode(key);
    return true;
}

void TUStagePlay::OnWaitKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton:
    case kVkReturn: Activate(); return;
    case kInputRightButton:
    case kVkSpace: ToggleWindow(); return;
    case kVkControl:
    case kVkDown:
    case kInputWheelDown: Advance(); return;
    case kVkEscape: AskQuit(); return;
    case kVkUp:
    case kInputWheelUp: OpenBacklog(); return;
    default: break;
    }
    if (IsKey(key, 'A')) StartAuto();
    else if (IsKey(key, 'Y')) GoFlow();
    else if (IsKey(key, 'P')) StartSkip();
    else if (IsKey(key, 'R')) g_Message.PlayBacklogVoice(0);
    else if (!OnCommonKey(key)) PickUnderMouse();
}

void TUStagePlay::OnChoiceKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton:
        // A click takes what is under the pointer now, which may differ from the entry the arrow
        // keys last moved to. Return below acts on that entry instead.
        hovered_ = selected_ = g_Input.HitTest();
        OnButton();
        return;
    case kVkReturn: OnButton(); return;
    case kVkEscape: AskQuit(); return;
    case kVkLeft:
    case kVkUp: MoveChoiceSelection(false); return;
    case kVkRight:
    case kVkDown: MoveChoiceSelection(true); return;
    case kInputWheelUp:
        OpenBacklog();
        // OpenBacklog may refuse and return early, so the wheel step is used up here in either
        // case.
        ClearHeldKey();
        return;
    // In a click wait this would advance the story; a choice cannot be passed that way.
    case kInputWheelDown: ClearHeldKey(); return;
    default: break;
    }
    if (!OnCommonKey(key)) PickUnderMouse();
}

void TUStagePlay::OnBoxKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton:
    case kVkReturn: Activate(); return;
    case kInputRightButton:
    case kVkEscape: OnConfirmNo(); return;
    case kVkLeft:
    case kVkRight: MoveBoxSelection(); return;
    default: break;
    }
    if (!SwitchScreenMode(key)) PickUnderMouse();
}

void TUStagePlay::OnBacklogKey(uint32_t key) {
    switch (key) {
    case kInputLeftButton:
    case kVkReturn: OnBacklogClick(); return;
    case kInputRightButton:
    case kVkEscape:
    case kVkRight: CloseBacklog(); return;
    case kVkUp:
    case kInputWheelUp: ScrollBacklog(true); return;
    case kVkDown:
    case kInputWheelDown: ScrollBacklog(false); return;
    default: break;
    }
    if (!SwitchScreenMode(key)) PickUnderMouse();
}

void TUStagePlay::ScrollBacklog(bool back) {
    if (back) {
        g_Ui.SliderStepUp(TUBacklog::kScrollBarId);
    } else {
        g_Ui.SliderStepDown(TUBacklog::kScrollBarId);
    }
    // Drawn after the slider has moved, so that the list can follow its new position.
    g_Message.DrawBacklog(0);
    ClearHeldKey();
}

void TUStagePlay::OnBacklogClick() {
    const int h = hovered_;
    if (g_Ui.Click(h)) {
        // The ids from 0 up to kEntryCount are the entries themselves, so the id serves directly
        // as the entry whose voice is played.
        if (h >= 0 && h < TUBacklog::kEntryCount) {
            g_Message.PlayBacklogVoice(h);
            g_Message.DrawBacklog(0);
            ClearHeldKey();
            return;
        }
        if (h == TUBacklog::kCloseId) {
            CloseBacklog();
            // Returns before the redraw below, which would draw the backlog again after it was
            // closed.
            return;
        }
        if (h == TUBacklog::kScrollUpId) g_Ui.SliderStepUp(TUBacklog::kScrollBarId);
        if (h == TUBacklog::kScrollDownId) g_Ui.SliderStepDown(TUBacklog::kScrollBarId);
    }
    g_Message.DrawBacklog(0);
    ClearHeldKey();
}

// Moves through the shown choices and wraps at both ends. With three choices the ids run from
// first to first + 2: down from first + 2 gives first, and up from first gives first + 2.
void TUStagePlay::MoveChoiceSelection(bool down) {
    const int first = TUSysSelect::kFirstChoiceId;
    const int last = first + g_Select.GetShownCount() - 1;
    prevSelected_ = selected_;
    if (g_Select.IsCharacterSelect()) {
        // Switches between two entries whatever the direction; from anything but the first,
        // including no selection, it goes to the first.
        selected_ = selected_ == first ? first + 1 : first;
    } else if (selected_ < 0) {
        // With nothing selected, down enters the list at the top and up at the bottom. An id from
        // 0 to below first is another button and stays selected.
        selected_ = down ? first : last;
    } else if (selected_ >= first) {
        if (down) {
            selected_ = selected_ >= last ? first : selected_ + 1;
        } else {
            selected_ = selected_ == first ? last : selected_ - 1;
        }
    }
    // OnButton acts on hovered_, so Return would miss the new selection without this.
    hovered_ = selected_;
    g_Ui.Update(hovered_);
}

// ---- buttons ----------------------------------------------------------------

void TUStagePlay::Activate() {
    // While the window is hidden, a click goes to ToggleWindow and neither advances the text nor
    // presses a button.
    if (!g_Message.IsWindowVisible()) {
        ToggleWindow();
        return;
    }
    const int h = hovered_;
    if (!g_Ui.Click(h)) {
        // A click beside the buttons advances the story, but not behind an open box, where it is
        // only used up.
        if (state_ != PlayMode::QuitBox && state_ != PlayMode::TitleBox) Advance();
        ClearHeldKey();
        return;
    }
    ButtonAction(h, false);
}

void TUStagePlay::OnButton() {
    const int h = hovered_;
    if (g_Ui.Click(h)) ButtonAction(h, true);
    ClearHeldKey();
}

// Shared by Activate, which passes false for click waits and boxes, and OnButton, which passes
// true for choices. With choices up, auto, skip, hide, voice replay and the yes and no buttons
// start nothing, and quick load makes no sound.
void TUStagePlay::ButtonAction(int id, bool choicesShown) {
    switch (id) {
    case Msg::kSave: GoSave(); return;
    case Msg::kLoad: GoLoad(); return;
    case Msg::kFlow: GoFlow(); return;
    case Msg::kConfig: GoConfig(); return;
    case Msg::kVolume: GoVolume(); return;
    case Msg::kTitle: AskBackToTitle(); return;
    case Msg::kBacklog: OpenBacklog(); return;
    case Msg::kAuto:
    case Msg::kSkip:
        if (choicesShown) {
            // Neither mode starts during a choice, so the toggle must not stay lit from the click.
            g_Ui.SwitchOff(id);
        } else if (id == Msg::kAuto) {
            StartAuto();
        } else {
            StartSkip();
        }
        return;
    case Msg::kHide:
        if (!choicesShown) ToggleWindow();
        return;
    case Msg::kQuickSave: QuickSave(); return;
    case Msg::kQuickLoad: QuickLoad(!choicesShown); return;
    case Msg::kReplayVoice:
        if (!choicesShown) g_Message.PlayBacklogVoice(0);
        return;
    case Msg::kQuit: AskQuit(); return;
    case kHitYes:
        if (!choicesShown) OnConfirmYes();
        return;
    case kHitNo:
        if (!choicesShown) OnConfirmNo();
        return;
    default: break;
    }
    const int first = TUSysSelect::kFirstChoiceId;
    // Only ids of choices on show count; with two shown, first + 2 is ignored.
    if (choicesShown && id >= first && id < first + g_Select.GetShownCount()) Choose(id);
}

void TUStagePlay::Choose(int id) {
    const int index = id - TUSysSelect::kFirstChoiceId;
    // Skipping goes on only if the setting asks for it and skip mode was what led to this choice.
    // The sub-state is set before RunToCase, so that any request made while the script runs is
    // judged against the new one.
    if (g_Config.GetData()->skipAfterChoice == 1 && sub_ == PlaySub::ChoiceSkipping) {
        SetSubState(PlaySub::Skipping);
    } else {
        sub_ = PlaySub::Run;
    }
    // The text is fetched before SetCount below resets the choices.
    const std::string line = SceTextOf(SceText::ChoiceTaken) + g_Select.GetChoiceText(index);
    g_Message.AddBacklog(nullptr, nullptr, line.c_str());
    // Cases count from 1: the first choice has index 0 and runs to case 1.
    g_SceMain.RunToCase(index + 1);
    g_Select.SetCount(-1);
    g_Message.RegisterButtons(false);
    g_Layers.DeleteGroup(TUSysSelect::kChoiceLayerGroup);
    g_Font.ClearText(TUSysSelect::kChoiceTextGroup);
    // The hovered id belonged to a choice that is gone, and a later Return would still act on it.
    ResetHover();
    ClearHeldKey();
}

// ---- actions ------------------------------------------------------------------

void TUStagePlay::CompleteText(bool* completed) {
    *completed = false;
    // Text that is still fading in is shown at once together with its ruby. The result tells the
    // caller that the press has been spent on this.
    if (g_Layers.IsGroupBusy(TUSysMessage::kTextGroup)) {
        CompleteGroup(TUSysMessage::kTextGroup);
        CompleteGroup(TUFontControl::kRubyGroup);
        *completed = true;
    }
}

// Works in two stages: a press while text or a transition is running only completes them, both at
// once if need be, and the next press lets the story go on.
void TUStagePlay::Advance() {
    // A hidden window blocks advancing except in message mode 1.
    if (g_Message.GetMessageMode() != 1 && !g_Message.IsWindowVisible()) return;
    bool textRunning = false;
    CompleteText(&textRunning);
    const bool effectRunning = g_Layers.IsGroupBusy(kTransitionGroup);
    if (effectRunning) CompleteGroup(kTransitionGroup);
    if (!textRunning && !effectRunning) {
        StopCursor();
        playlink::CancelPendingAnime();
        // The script is not run from here; SubStateStep picks it up in the next frame.
        sub_ = PlaySub::Run;
        ClearMessageText();
        // With the setting nonzero the voice plays on into the next line.
        if (g_Config.GetData()->voiceRunsOn == 0) playlink::StopVoice();
    }
    ClearHeldKey();
}

void TUStagePlay::ToggleWindow() {
    // Message mode 1 leaves the window as it is; only the hover update at the end takes place.
    if (g_Message.GetMessageMode() != 1) {
        bool completed = false;
        if (!g_Message.IsWindowVisible()) {
            // The window is hidden because the backlog is open, and must not come back over it.
            // CloseBacklog shows it again.
            if (state_ == PlayMode::BacklogOpening || state_ == PlayMode::Backlog) return;
            g_Message.Redraw();
            // Set before RestartCursor, which queues no cursor while the window is hidden.
            g_Message.SetWindowVisible(true);
            RestartCursor();
        } else if (CompleteText(&completed), !completed) {
            // Reached only when no text was still appearing; otherwise the press has just
            // completed the text and the window stays.
            g_Message.SetWindowVisible(false);
            DeleteWindowGroups();
            RemoveControls();
            playlink::CancelPendingAnime();
            StopCursor();
        }
    }
    // Buttons have come or gone under a pointer that may not have moved, so the hover is worked
    // out afresh.
    g_Input.ResetMouse();
    g_Input.UpdateRepeat();
    OnMouseMove();
    g_Ui.Update(hovered_);
}

void TUStagePlay::StartSkip() {
    if (!g_Message.IsWindowVisible()) return;
    // The skipping itself starts with the next Run, through SkipStep.
    sub_ = PlaySub::Skipping;
    ClearHeldKey();
    playlink::StopVoice();
    playlink::StopSe();
    playlink::CancelPendingAnime();
}

void TUStagePlay::StartAuto() {
    if (!g_Message.IsWindowVisible()) return;
    sub_ = PlaySub::Auto;
    // Armed at once, so for the line already on show the time counts from the press. AutoStep arms
    // the later lines itself.
    ArmAutoWait();
    ClearHeldKey();
    g_Message.RegisterButtons(false);
}

void TUStagePlay::OpenBacklog() {
    if (!g_Message.IsWindowVisible() || !g_Message.HasBacklog()) return;
    StopCursor();
    playlink::CancelPendingAnime();
    g_Message.SetWindowVisible(false);
    DeleteWindowGroups();
    g_Layers.DeleteGroup(kSpareTextGroup);
    RemoveControls();
    g_Message.ShowBacklogBackground();
    g_Message.OpenBacklog();
    g_Message.DrawBacklog(0);
    // The next Run turns this into Backlog.
    state_ = PlayMode::BacklogOpening;
    // Only the picture and text of the choices go. The choices themselves stay in g_Select, which
    // CloseBacklog asks whether to put them back.
    g_Layers.DeleteGroup(TUSysSelect::kChoiceLayerGroup);
    g_Layers.DeleteGroup(TUSysSelect::kChoiceTextGroup);
}

void TUStagePlay::CloseBacklog() {
    g_Message.CloseBacklog();
    g_Message.SetWindowVisible(true);
    if (g_Select.HasChoices()) {
        g_Message.RegisterButtons(true);
    } else {
        g_Message.Redraw();
    }
    // Run answers this mode by restarting the click cursor that OpenBacklog stopped. The sub-state
    // was not touched, so the same wait goes on.
    state_ = PlayMode::Back;
    ClearHeldKey();
}

void TUStagePlay::Leave(int stage) {
    g_SysMain.ChangeStage(stage, kStagePlay, false);
    // From here on input and mouse moves are dropped and Run no longer steps the script, until the
    // mode is set again.
    state_ = PlayMode::Leaving;
    ResetHover();
    StopCursor();
    playlink::CancelPendingAnime();
    g_Ui.LockAll();
}

void TUStagePlay::GoSave() {
    // A replay can be neither saved nor replaced by a load from here.
    if (Replaying()) return;
    Leave(kStageSave);
    ClearHeldKey();
    g_Input.ResetMouse();
}

void TUStagePlay::GoLoad() {
    if (Replaying()) return;
    Leave(kStageLoad);
    ClearHeldKey();
    g_Input.ResetMouse();
}

void TUStagePlay::GoFlow() { Leave(kStageFlow); }
void TUStagePlay::GoConfig() { Leave(kStageConfig); }
void TUStagePlay::GoVolume() { Leave(kStageSound); }

void TUStagePlay::GoTitle() {
    Leave(kStageTitle);
    // Set after Leave so that no wait, skip or auto mode is left over. The exits to the other
    // screens keep the sub-state, so that the story can go on where it stopped.
    sub_ = PlaySub::Run;
}

void TUStagePlay::AskQuit() {
    // With the window hidden the first press only brings it back, and a second one asks.
    if (g_Message.GetMessageMode() != 1 && !g_Message.IsWindowVisible()) {
        ToggleWindow();
    } else if (!ConfirmBox(kQuitMessage, PlayMode::QuitBox)) {
        // A false from ConfirmBox counts as a yes without a click.
        OnConfirmYes();
    }
    ClearHeldKey();
}

// A replay shows the quit message but still uses the TitleBox mode, so a yes leads to
// kStageReplayEnd and not to kStageQuit.
void TUStagePlay::AskBackToTitle() {
    if (g_Message.GetMessageMode() != 1 && !g_Message.IsWindowVisible()) {
        ToggleWindow();
    } else if (!ConfirmBox(Replaying() ? kQuitMessage : kTitleMessage, PlayMode::TitleBox)) {
        OnConfirmYes();
    }
    ClearHeldKey();
}

void TUStagePlay::OnConfirmYes() {
    g_SystemBox.Clear();
    if (state_ == PlayMode::QuitBox) {
        state_ = PlayMode::Leaving;
        Refresh();
        g_SysMain.ChangeStage(kStageQuit, kStagePlay, true);
        return;
    }
    // In a mode without a box the call does no more than clear it.
    if (state_ != PlayMode::TitleBox) return;
    // The box would otherwise stay over the screen the fade leads to.
    g_Layers.DeleteGroup(kGroupSystemBox);
    if (!Replaying()) {
        GoTitle();
        return;
    }
    Leave(kStageReplayEnd);
    sub_ = PlaySub::Run;
}

void TUStagePlay::OnConfirmNo() {
    g_SystemBox.Clear();
    // Rebuild makes the next Run carry on with the sub-state from before the box, which was left
    // alone.
    state_ = PlayMode::Rebuild;
    g_Message.RegisterButtons(g_Select.HasChoices());
    Refresh();
}

void TUStagePlay::QuickSave() {
    playlink::PlaySe(kQuickSaveSound);
    // The thumbnail is written only after a successful save, so a failed one does not change the
    // slot's picture.
    if (g_Save.SaveSlot(kQuickSaveSlot)) playlink::WriteSlotThumbnail(kQuickSaveSlot);
}

void TUStagePlay::QuickLoad(bool withSound) {
    // An unused quick save slot is passed over without a sound, and the current text stays.
    if (g_Save.GetRecords()[kQuickSaveSlot].used != 1) return;
    if (withSound) playlink::PlaySe(kQuickSaveSound);
    ClearMessageText();
    g_Save.RestoreGame(kQuickSaveSlot);
}

void TUStagePlay::SkipInterruption() {
    playlink::StopVoice();
    g_Font.ClearText(TUSysMessage::kTextGroup);
    g_SceMain.Run(0);
    // The sub-state was still a skipping one while the script ran, so a click wait it asked for
    // was dropped. Ending the skip now puts ClickWait in its place.
    StopSkippingAfterRun();
    ClearHeldKey();
}

void TUStagePlay::AutoInterruption() {
    // No script step here, unlike at the end of skipping: the current line stays and waits for a
    // click.
    SetSubState(PlaySub::EndAuto);
    DropHoverOverlay();
    g_Message.RegisterButtons(false);
    // The key that ended auto mode is used up, or the click wait could take it as the click to go
    // on.
    ClearHeldKey();
}
