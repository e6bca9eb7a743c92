/*
 * Turns a click on a page slot or on one of the two extra buttons into a record number, and notes
 * a used record with the application object before going back to the previous stage. The base
 * class calls the overrides here for its buttons, slots and switch key.
 */
#include "screens/TUStageLoad.h"

#include "app/Globals.h"
#include "app/StageIds.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"

namespace {

constexpr int kBackFrom = 10;
constexpr int kToSaveFromPlay = 11;
constexpr int kToSaveFromOther = 12;
// The stage id after the title: the load screen reached from there cannot
// go on to the save screen either.
constexpr uint32_t kAfterTitle = 2;

}  // namespace

bool TUStageLoad::Run() {
    if (state_ == kEnter) Enter();
    return false;
}

bool TUStageLoad::CanSwitch() const { return prevStage_ != kStageTitle && prevStage_ != kAfterTitle; }

void TUStageLoad::BuildOwnButtons() {
    // CanSwitch decides whether the button exists at all, so from the title there is none to
    // click.
    if (CanSwitch()) CreateSwitchButton();
    for (int k = 0; k < 2; ++k) {
        g_Ui.CreateButton({.id = kAutoSaveButton + k, .x = 46.0f + 460 * k, .y = 86, .width = 444, .height = 146,
                           .srcX = 2, .srcY = 314, .texture = Sheet()});
    }
}

void TUStageLoad::Back() { ReturnToPrev(kBackFrom); }

void TUStageLoad::GoOther() {
    SwitchTo(kStageSave, prevStage_ == kStagePlay ? kToSaveFromPlay : kToSaveFromOther);
}

void TUStageLoad::OnSlotButton(int id) {
    if (id == kAutoSaveButton) {
        LoadRecord(kAutoSaveSlot);
    } else if (id == kQuickSaveButton) {
        LoadRecord(kQuickSaveSlot);
    } else if (id >= kFirstFrame && id < kFirstFrame + kSlotsPerPage) {
        LoadRecord(RecordAt(id - kFirstFrame));
    }
}

void TUStageLoad::LoadRecord(int record) {
    // An unused record leaves the screen open with nothing pending.
    if (!g_Save.IsUsed(record)) return;
    // Set before Back, since the restore takes place as the screen is left.
    g_SysMain.SetPendingLoad(record);
    Back();
}
