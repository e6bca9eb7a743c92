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

namespace {


}  // namespace

void TUStage::Refresh() {
    g_Layers.DeleteGroup(kGroupSystemBox);
    Build();
    g_Input.ResetMouse();
}

bool TUStage::ConfirmBox(uint32_t message, int32_t nextState) {
    state_ = nextState;
    if (g_Config.GetData()->confirm == 0) return false;
    return g_SystemBox.Open(static_cast<int>(message));
}

void TUStage::CloseBox(int32_t state) {
    g_SystemBox.Clear();
    state_ = state;
    Refresh();
}

void TUStage::TrackMouse(bool dragging) {
    if (!g_Input.MouseMoved()) return;
    if (!dragging) hovered_ = selected_ = g_Input.HitTest();
    g_Ui.Update(hovered_);
}

void TUStage::MoveBoxSelection() {
    prevSelected_ = selected_;
    selected_ = selected_ == kHitYes ? kHitNo : kHitYes;
    hovered_ = selected_;
    g_Ui.Update(hovered_);
}

void TUStage::PickUnderMouse() {
    if (selected_ == -1) hovered_ = selected_ = g_Input.HitTest();
}

void TUStage::LeaveInput() {
    ResetHover();
    g_Input.ClearKey();
    g_Input.ResetMouse();
    g_Ui.LockAll();
}

bool TUStage::SwitchScreenMode(uint32_t code) {
    switch (code) {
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

TUStage::BoxKey TUStage::OnBoxKeyCommon(uint32_t code) {
    switch (code) {
    case kInputLeftButton: case kVkReturn: return BoxKey::Activate;
    case kInputRightButton: case kVkEscape: return BoxKey::Close;
    case kVkLeft: case kVkRight: MoveBoxSelection(); return BoxKey::None;
    default:
        if (!SwitchScreenMode(code)) PickUnderMouse();
        return BoxKey::None;
    }
}
