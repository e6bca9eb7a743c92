#include "app/TUSysSave.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/GuardedRecordWrite.h"
#include "foundation/SafeNames.h"
#include "platform/Platform.h"

namespace {

constexpr int kLastMusicTrack = 99;

bool ValidSlot(int slot) { return slot >= 0 && slot < kSaveSlotCount; }

void StampTime(PlayStateRecord& r) {
    const plat::LocalTime t = plat::Time().Now();
    r.year = static_cast<uint16_t>(t.year);
    r.month = static_cast<uint8_t>(t.month);
    r.day = static_cast<uint8_t>(t.day);
    r.hour = static_cast<uint8_t>(t.hour);
    r.minute = static_cast<uint8_t>(t.minute);
    r.second = static_cast<uint8_t>(t.second);
}

}  // namespace

std::string SlotThumbnailName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "pSaveThumb%03d", slot);
    return name;
}

bool TUSysSave::IsUsed(int slot) const { return ValidSlot(slot) && records_[slot].used == 1; }

void TUSysSave::ResetState() {
    current_ = PlayStateRecord{};
    std::fill(current_.midCgScale, current_.midCgScale + kScriptSlotCount, 1.0);
    current_.windowMode = 2;
    current_.fontSize = 24;
}

std::string TUSysSave::FilePath() const { return g_SysMain.GetDataFolder() + "brw_save.dat"; }

bool TUSysSave::SaveSlot(int slot) {
    if (!ValidSlot(slot)) return false;
    StampTime(current_);
    const PlayStateRecord previous = records_[slot];
    records_[slot] = current_;
    records_[slot].used = 1;
    if (WriteFile()) return true;
    records_[slot] = previous;
    return false;
}

bool TUSysSave::LoadSlot(int slot) {
    if (!ValidSlot(slot) || !ReadFile()) return false;
    if (!IsUsed(slot)) return false;
    current_ = records_[slot];
    return true;
}

bool TUSysSave::ClearSlot(int slot) {
    if (!ValidSlot(slot)) return false;
    records_[slot] = PlayStateRecord{};
    return true;
}

bool TUSysSave::WriteFile() { return WriteGuardedRecord(file_, FilePath(), records_, sizeof(records_)); }

bool TUSysSave::ReadFile() {
    if (!file_.Read(FilePath(), records_, sizeof(records_))) return false;
    for (PlayStateRecord& r : records_) Sanitize(r);
    return true;
}

bool TUSysSave::RestoreGame(int slot) {
    // The rebuild of pictures, sounds and the interpreter position from the
    // loaded record comes with the restore of a saved game.
    return LoadSlot(slot);
}

void TUSysSave::Sanitize(PlayStateRecord& r) const {
    r.statusText[kStatusTextSize - 1] = '\0';
    SanitizeName(r.fullCg, true);
    for (int i = 0; i < kScriptSlotCount; ++i) {
        SanitizeName(r.midCg[i], true);
        SanitizeName(r.blurCg[i], true);
    }
    for (auto& name : r.anime) SanitizeName(name, true);
    for (auto& name : r.ambient) SanitizeName(name, true);
    SanitizeName(r.movie, false);
    if (!IsSafeMoviePath(r.movie, g_SysMain.GetDataFolder())) r.movie[0] = '\0';
    r.gosubDepth = std::min<uint8_t>(r.gosubDepth, kGosubDepth);
    if (r.musicTrack > kLastMusicTrack) r.musicTrack = 0;
    if (codeLimit_ != 0) {
        if (r.resumeOffset >= codeLimit_) r.resumeOffset = 0;
        for (uint32_t& ret : r.gosubReturn) {
            if (ret >= codeLimit_) ret = 0;
        }
    }
}
