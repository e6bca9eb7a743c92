#pragma once
// Base of every screen. The application object drives the current stage
// through these operations: runs it each frame, hands it input, tells it
// where it came from, resets it when it is left.
#include <cstdint>

class TUStage {
public:
    TUStage() = default;
    virtual ~TUStage() = default;

    // Called once right after the stage is created; sets its first state.
    virtual void Init() = 0;
    // One step of a frame; the frame calls it again while it returns true.
    virtual bool Run() { return false; }
    virtual int GetSubState() { return -1; }
    // True while only the player's input moves the stage on: frames that
    // draw nothing new need not come at the display's rate.
    virtual bool WaitsForInput() { return false; }
    virtual int GetMode() { return -1; }
    virtual void SetMode(int) {}
    virtual void SetState(int state) { state_ = state; }
    virtual void SetPrevStage(uint32_t id) { prevStage_ = id; }
    // (Re)creates the stage's buttons and hit rectangles from its state.
    virtual void Build() {}
    virtual void Poll() {}
    virtual void OnMouseMove() {}
    virtual void OnInput(uint32_t) {}
    virtual void OnRelease() { EndDrag(); }
    // A click or Enter on the hovered button.
    virtual void Activate() {}

    // Removes the yes/no box, rebuilds the buttons and forgets the mouse
    // position, so that the next move hit-tests again.
    void Refresh();
    // Stores nextState; false (act at once) when confirmations are off,
    // else opens the yes/no box with that message and returns true.
    bool ConfirmBox(uint32_t message, int32_t nextState);
    // Closes the yes/no box and rebuilds the screen in the given state.
    void CloseBox(int32_t state);

    uint32_t GetPrevStage() const { return prevStage_; }
    int32_t GetStateWord() const { return state_; }

protected:
    // The input steps every interactive stage shares.
    void ResetHover() { hovered_ = selected_ = prevSelected_ = -1; }
    // Hover follows the mouse when it moved since the last hit test; while
    // a knob is dragged the hover stays on it and the knob follows.
    void TrackMouse();
    // A drag code: true, and the hover held on the knob until the button is
    // let go, when onKnob says the knob under it is to follow the mouse.
    bool DragKnob(bool onKnob);
    // The button let go: after a drag nothing is hovered until the mouse
    // moves again. False when no knob was dragged.
    bool EndDrag();
    // With the yes/no box open, left/right move between its two buttons.
    void MoveBoxSelection();
    // The hovered button's id once it took the click (its highlight off),
    // or -1 when nothing hovered takes one.
    int ClickHovered();
    // A code that is not a stage's own key picks the button under the mouse
    // while nothing is selected.
    void PickUnderMouse();
    // The keys of an open yes/no box: a click or Enter activates the hovered
    // button, right button or Esc closes the box into closedState, left and
    // right move between its buttons; the display-mode keys work as ever.
    void OnBoxKey(uint32_t code, int32_t closedState);
    // The first frame of a visit: the buttons, the hover on what lies under
    // the mouse at once, the background under black fading out over coverMs.
    void OpenScreen(const char* background, uint32_t coverMs, int32_t openState);
    // After a request for another screen: nothing hovered or held, the
    // mouse hit-tests again, and the buttons no longer react.
    void LeaveInput();
    // Asks for the stage in the stage switch's fade, then leaves the input
    // as LeaveInput does.
    void LeaveFor(int stage, int from, int32_t leavingState);
    // E, F and W switch to wide full screen, full screen and window on every
    // screen but the logo; false for any other code.
    static bool SwitchScreenMode(uint32_t code);

    uint32_t prevStage_ = 0;
    int32_t state_ = 0;
    int hovered_ = -1;
    int selected_ = -1;
    int prevSelected_ = -1;
    bool dragging_ = false;
};
