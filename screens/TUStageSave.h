#pragma once
// The save screen: writes the running game into one of the 80 page slots.
#include "screens/TUStageSLBase.h"

class TUStageSave : public TUStageSLBase {
public:
    TUStageSave() : TUStageSLBase("pSave", "pSaveButton") {}

    bool Run() override;
    void Back() override;
    // Saves the running game into the record with its thumbnail; the last
    // saved slot follows only a save that succeeded.
    void DoSlot(int record) override;

protected:
    bool CanSwitch() const override { return true; }
    uint32_t SwitchKey() const override { return 'L'; }
    void GoOther() override;
    void BuildOwnButtons() override;
    void OnSlotButton(int id) override;
};
