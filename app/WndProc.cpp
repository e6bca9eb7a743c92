/*
 * Turns input messages into codes for the current stage; what the switch does not answer goes to
 * DefWindowProc. Keys and mouse buttons share OnInput, and their releases share OnRelease. The
 * stage may be null, and then the input is dropped.
 */
#include "app/WndProc.h"

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "platform/Platform.h"
#include "screens/TUStage.h"

namespace {

// Each call looks the stage up anew: an input may switch or quit stages.
void Input(uint32_t code) {
    if (TUStage* s = g_SysMain.GetCurrentStage()) s->OnInput(code);
}

void Release() {
    // Cleared before the stage is asked for, so the key is forgotten even without one.
    g_Input.ClearKey();
    if (TUStage* s = g_SysMain.GetCurrentStage()) s->OnRelease();
}

void MouseMove(plat::WPARAM wParam) {
    TUStage* s = g_SysMain.GetCurrentStage();
    if (!s) return;
    s->OnMouseMove();
    if (wParam & plat::MK_LBUTTON) {
        Input(kInputDrag);
    } else if (TUStage* now = g_SysMain.GetCurrentStage()) {
        // Moving without the left button counts as a release, but leaves the key in g_Input alone.
        now->OnRelease();
    }
}

}  // namespace

plat::LRESULT WndProc(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (message) {
    case plat::WM_DESTROY:
        // Only marks the end: RunMainLoop sees the stage and returns.
        g_SysMain.SetStage(kStageQuit);
        return 0;
    case plat::WM_PAINT:
        return 0;  // the frame loop draws
    case plat::WM_KEYDOWN:
        Input(static_cast<uint32_t>(wParam));
        return 0;
    case plat::WM_KEYUP:
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONUP:
    case plat::WM_MBUTTONUP:
        Release();
        return 0;
    case plat::WM_SYSCOMMAND:
        // The system uses the low four bits itself, so 0xF105 must still match 0xF100.
        if ((wParam & 0xFFF0) == plat::SC_KEYMENU) return 1;  // Alt and F10 open no menu
        break;
    case plat::WM_MOUSEMOVE:
        MouseMove(wParam);
        return 0;
    case plat::WM_LBUTTONDOWN:
        Input(kInputLeftButton);
        return 0;
    case plat::WM_RBUTTONDOWN:
        Input(kInputRightButton);
        return 0;
    case plat::WM_MBUTTONDOWN:
    case plat::MM_MCINOTIFY:
        return 0;
    case plat::WM_MOUSEWHEEL:
        // Only the sign counts: 120 and 240 both give one wheel-up.
        Input(plat::WheelDeltaFromWParam(wParam) > 0 ? kInputWheelUp : kInputWheelDown);
        return 0;
    case kStreamTimerMessage:
        g_SysMain.UpdateSound();
        return 0;
    default:
        break;
    }
    return plat::Win().DefWindowProc(message, wParam, lParam);
}
