/*
 * Turns a click on a slot frame into a save that is carried out from Run. An empty slot goes
 * straight to kSaveDue, a used one gets there through the overwrite question, and Run then calls
 * DoSlot with target_, redraws the slots and becomes idle again.
 */
#include "screens/TUStageSave.h"

#include "app/Globals.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "platform/Platform.h"

namespace {

constexpr int kBackFrom = 7;
constexpr int kToLoadFromPlay = 8;
constexpr int kToLoadFromOther = 9;
constexpr uint32_t kOverwriteRow = 5;

}  // namespace

bool TUStageSave::Run() {
    switch (state_) {
    case kEnter:
        Enter();
        Poll();
        break;
    case kIdle:
        Poll();
        break;
    case kSaveDue:
        DoSlot(target_);
        // Shows the new record and takes away the overwrite notice, which is in the same group.
        DrawSlots();
        state_ = kIdle;
        break;
    default:
        break;
    }
    return false;
}

void TUStageSave::BuildOwnButtons() {
    if (prevStage_ != kStageTitle) CreateSwitchButton();
}

void TUStageSave::Back() { ReturnToPrev(kBackFrom); }

void TUStageSave::GoOther() {
    SwitchTo(kStageLoad, prevStage_ == kStagePlay ? kToLoadFromPlay : kToLoadFromOther);
}

void TUStageSave::OnSlotButton(int id) {
    // Lets only frame ids 25-32 through; id 30 on page 1 is record 13.
    if (id < kFirstFrame || id >= kFirstFrame + kSlotsPerPage) return;
    target_ = RecordAt(id - kFirstFrame);
    if (g_Save.IsUsed(target_)) {
        Confirm(kOverwriteRow, kOverwriteAsk);
    } else {
        state_ = kSaveDue;
    }
}

void TUStageSave::DoSlot(int record) {
    if (g_Save.SaveSlot(record)) {
        g_Config.GetData()->lastSlot = record;
        g_Config.Save();
        g_SysMain.WriteSlotThumbnail(static_cast<uint32_t>(record));
    }
    // Works off the window messages that piled up during the save before DoSlot returns.
    plat::Message m;
    while (plat::Win().PeekMessage(&m)) plat::Win().DispatchMessage(m);
}
