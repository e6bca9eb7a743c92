#pragma once
// The screen the story runs on. Each frame it drives the interpreter through
// two state words: the mode (what the screen as a whole is doing) and the
// sub-state (what the script waits for). Input and the button actions live
// in TUStagePlayInput.cpp.
#include <cstdint>

#include "scenario/PlaySubState.h"
#include "screens/TUStage.h"

// The play stage's modes.
struct PlayMode {
    enum : int {
        Fresh = 0,
        Rebuild = 1,
        Running = 2,
        Back = 3,
        Leaving = 5,
        Resumed = 7,
        BacklogOpening = 13,
        Backlog = 14,
        QuitBox = 16,
        TitleBox = 17,
    };
};

// What a sub-state request comes to: the new sub-state, and whether it ends
// skip or auto mode (their marker animation and layers go).
struct SubStateOutcome {
    int next;
    bool endsMode;
};
SubStateOutcome ApplySubStateRequest(int current, int request);

class TUStagePlay : public TUStage {
public:
    // Ticks of the auto-wait setting.
    static constexpr uint32_t kAutoWaitStepMs = 40;

    void Init() override;
    bool Run() override;
    int GetSubState() override { return sub_; }
    bool WaitsForInput() override;
    int GetMode() override { return state_; }
    void SetMode(int mode) override { state_ = mode; }
    void SetState(int request) override { SetSubState(request); }
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;
    void OnRelease() override;

    void SetSubState(int request);
    void ArmAutoWait();
    bool AutoWaitExpired();
    bool IsDragging() const { return dragging_; }

    // The actions behind keys and buttons; other screens and tests call them.
    void Activate() override;
    void Advance();
    void ToggleWindow();
    void StartSkip();
    void StartAuto();
    void OpenBacklog();
    void CloseBacklog();
    void GoSave();
    void GoLoad();
    void GoFlow();
    void GoConfig();
    void GoVolume();
    void GoTitle();
    void AskQuit();
    void AskBackToTitle();
    void OnConfirmYes();
    void OnConfirmNo();
    void QuickSave();
    void QuickLoad(bool withSound);
    void Choose(int id);

private:
    // Run steps.
    bool ModeStep();
    void SubStateStep();
    void ResumeStep();
    void SkipStep();
    void EndOfSkipStep();
    void AutoStep();
    void EffectAutoStep();
    void MovieWaitStep();
    void AmbientVolumes();
    // The click that ends skipping: one more script step, then stop.
    void StopSkippingAfterRun();

    // Input.
    void OnWaitKey(uint32_t code);
    bool OnCommonKey(uint32_t code);
    void OnChoiceKey(uint32_t code);
    void OnBoxKey(uint32_t code);
    void OnBacklogKey(uint32_t code);
    void OnBacklogClick();
    void ScrollBacklog(bool back);
    void OnButton();
    void ButtonAction(int id, bool choicesShown);
    void MoveChoiceSelection(bool down);
    void SkipInterruption();
    void AutoInterruption();
    void Leave(int stage);
    void CompleteText(bool* completed);
    void StopCursor();
    void RestartCursor();
    void ClearMessageText();
    void DropHoverOverlay();
    void ClearHeldKey();

    int sub_ = 0;
    uint8_t autoArmed_ = 0;
    uint32_t autoDeadline_ = 0;
};
