#pragma once
// Holder of the running game's play state and of the 500 stored slots that
// make up the save file.
#include "app/PlayStateRecord.h"

constexpr int kSaveSlotCount = 500;

class TUSysSave {
public:
    TUSysSave() = default;
    virtual ~TUSysSave() = default;

    PlayStateRecord* GetData() { return &current_; }
    PlayStateRecord* GetRecords() { return records_; }

    // Zero the current record, then its non-zero starting values.
    void ResetState();
    // Zero slot s in memory; the caller writes the file. False for a bad slot.
    bool ClearSlot(int slot);

private:
    // Static storage: both start zeroed before the constructor runs.
    PlayStateRecord current_;
    PlayStateRecord records_[kSaveSlotCount];
};
