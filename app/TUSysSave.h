#pragma once
// Holder of the running game's play state and of the 500 stored slots that
// make up the save file.
#include <cstdint>
#include <string>

#include "app/PlayStateRecord.h"
#include "foundation/RecordFile.h"

class RestoreSteps;

constexpr int kSaveSlotCount = 500;
constexpr int kAutoSaveSlot = 80;
constexpr int kQuickSaveSlot = 81;

// The picture name of slot s's thumbnail in the picture folder.
std::string SlotThumbnailName(int slot);

class TUSysSave {
public:
    TUSysSave() = default;
    virtual ~TUSysSave() = default;

    PlayStateRecord* GetData() { return &current_; }
    PlayStateRecord* GetRecords() { return records_; }

    // Zero the current record, then its non-zero starting values.
    void ResetState();
    // Stamps the local time into the current record, stores it in the slot
    // (marked used) and writes the file. False for a bad slot or a failed
    // write; the slot then keeps what it held.
    bool SaveSlot(int slot);
    // Reads the file again and copies the slot into the current record.
    // False, the current record unchanged, when the file cannot be read or
    // the slot holds no save.
    bool LoadSlot(int slot);
    // A slot holds a save when its used byte is 1; the screens draw, load,
    // delete and overwrite-ask by this one test.
    bool IsUsed(int slot) const;
    // Zero slot s in memory; the caller writes the file. False for a bad slot.
    bool ClearSlot(int slot);
    // A file that ReadFile found unusable is first kept beside the new one
    // ("brw_save.dat.bad"), and the player told once.
    bool WriteFile();
    // False, the table unchanged, when the file is missing, unreadable or
    // not exactly 500 records behind a good tag.
    bool ReadFile();
    // Loads the slot and rebuilds the running game from it; false when the
    // slot could not be loaded or its position is not in the scenario (the
    // game is then left as it was, and the player told).
    bool RestoreGame(int slot);
    bool RestoreGame(int slot, RestoreSteps& steps);
    std::string FilePath() const;

    // The scenario's code size once it is loaded: stored resume and return
    // offsets at or past it are dropped on reading (0 = no limit known).
    void SetCodeLimit(uint32_t codeSize) { codeLimit_ = codeSize; }
    // Holds the fields of a record read from the file to what the program
    // can take: terminated names, refused paths, clamped counts.
    void Sanitize(PlayStateRecord& record) const;

private:
    // Static storage: both start zeroed before the constructor runs.
    PlayStateRecord current_;
    PlayStateRecord records_[kSaveSlotCount];
    uint32_t codeLimit_ = 0;
    RecordFileGuard file_;
};
