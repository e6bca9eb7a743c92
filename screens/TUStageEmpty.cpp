/*
 * Leaves for the previous stage on the first right click or Esc; kLeaving then blocks further
 * input.
 */
#include "screens/TUStageEmpty.h"

#include "app/AppGlobals.h"
#include "app/InputCodes.h"
#include "app/TUSysMain.h"

void TUStageEmpty::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    if (code != kInputRightButton && code != kVkEscape) return;
    state_ = kLeaving;
    LeaveInput();
    g_SysMain.ChangeStage(static_cast<int>(prevStage_), id_, false);
}
