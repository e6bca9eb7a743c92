/*
 * Holds the input and transition steps the screens share, built round state_, the hover fields and
 * dragging_. A screen opens through OpenScreen, follows the mouse with TrackMouse, takes clicks
 * through ClickHovered and leaves through LeaveFor. ConfirmBox and CloseBox bracket a yes/no
 * question, and OnBoxKey serves the keys in between.
 */
#include "screens/TUStage.h"

#include "app/AppGlobals.h"
#include "app/InputCodes.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "app/TUSysConfig.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "screens/StageLayers.h"

void TUStage::Refresh() {
    g_Layers.DeleteGroup(kGroupSystemBox);
    Build();
    g_Input.ResetMouse();
}

bool TUStage::ConfirmBox(uint32_t message, int32_t nextState) {
    // Stored before the setting is checked, so the caller finds nextState in place even when no
    // box opens.
    state_ = nextState;
    if (g_Config.GetData()->confirm == 0) return false;
    return g_SystemBox.Open(static_cast<int>(message));
}

void TUStage::CloseBox(int32_t state) {
    g_SystemBox.Clear();
    // The state has to be set before Refresh, because Build makes the buttons from it.
    state_ = state;
    Refresh();
}

void TUStage::TrackMouse() {
    if (!g_Input.MouseMoved()) return;
    if (!dragging_) hovered_ = selected_ = g_Input.HitTest();
    g_Ui.Update(hovered_);
}

// An inactive window reads no key, so its knobs stay put.
bool TUStage::DragKnob(bool onKnob) {
    dragging_ = onKnob && g_Input.GetKey() == kInputDrag;
    return dragging_;
}

bool TUStage::EndDrag() {
    if (!dragging_) return false;
    dragging_ = false;
    ResetHover();
    g_Ui.Update(-1);
    return true;
}

void TUStage::OpenScreen(const char* background, uint32_t coverMs, int32_t openState) {
    Build();
    // The order matters: Build supplies the hit areas, and ResetMouse makes the mouse count as
    // moved, so that OnMouseMove tests it against them.
    ResetHover();
    g_Input.ResetMouse();
    OnMouseMove();
    state_ = openState;
    ShowStageBackground(background);
    OpenFromBlack(coverMs);
}

void TUStage::MoveBoxSelection() {
    prevSelected_ = selected_;
    // Anything but Yes moves to Yes, so the first press with nothing selected lands there.
    selected_ = selected_ == kHitYes ? kHitNo : kHitYes;
    hovered_ = selected_;
    g_Ui.Update(hovered_);
}

int TUStage::ClickHovered() {
    const int id = hovered_;
    if (id < 0 || !g_Ui.Click(id)) return -1;
    g_Ui.Update(-1);
    return id;
}

void TUStage::PickUnderMouse() {
    if (selected_ == -1) hovered_ = selected_ = g_Input.HitTest();
}

void TUStage::LeaveInput() {
    ResetHover();
    dragging_ = false;
    g_Input.ClearKey();
    g_Input.ResetMouse();
    g_Ui.LockAll();
}

void TUStage::LeaveFor(int stage, int from, int32_t leavingState) {
    g_SysMain.ChangeStage(stage, from, false);
    state_ = leavingState;
    LeaveInput();
}

bool TUStage::SwitchScreenMode(uint32_t code) {
    switch (code) {
    // Letter key codes equal the capital letters, so these match the keys with or without Shift.
    case 'E':
        g_SysMain.SetWideFullScreen();
        return true;
    case 'F':
        g_SysMain.SetFullScreen();
        return true;
    case 'W':
        g_SysMain.SetWindowed();
        return true;
    default:
        return false;
    }
}

void TUStage::OnBoxKey(uint32_t code, int32_t closedState) {
    switch (code) {
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: CloseBox(closedState); break;
    case kVkLeft: case kVkRight: MoveBoxSelection(); break;
    default:
        if (!SwitchScreenMode(code)) PickUnderMouse();
        break;
    }
}
