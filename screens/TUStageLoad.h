#pragma once
// The load screen: hands a used record (a page slot, the auto save or the
// quick save) to the application object, which restores the game from it
// when the screen is left.
#include "screens/TUStageSLBase.h"

class TUStageLoad : public TUStageSLBase {
public:
    TUStageLoad() : TUStageSLBase("pLoad", "pLoadButton") {}

    bool Run() override;
    void Back() override;

protected:
    // Not from the title (and the stage id after it).
    bool CanSwitch() const override;
    uint32_t SwitchKey() const override { return 'S'; }
    void GoOther() override;
    void BuildOwnButtons() override;
    void OnSlotButton(int id) override;

private:
    void LoadRecord(int record);
};
