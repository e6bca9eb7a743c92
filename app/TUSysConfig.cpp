/*
 * Fills, checks and stores the one system record that other code reads and changes through
 * GetData. The constructor starts from a zeroed record, sets the defaults and then volume preset
 * 0, so a first run without a system file has usable values. Load reads over the record and then
 * passes it through Sanitize, while Save writes it as it stands. Both build their path from the
 * data folder in g_SysMain, which must be set by then.
 */
#include "app/TUSysConfig.h"

#include <algorithm>
#include <cstring>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/GString.h"
#include "app/GuardedRecordWrite.h"

namespace {

void SetFontFace(SystemRecord& r, const char* face) {
    // Clearing the whole field first ends the name with a zero and leaves no bytes of a longer old
    // name in the saved record.
    std::memset(r.fontFace, 0, sizeof(r.fontFace));
    std::strncpy(r.fontFace, face, sizeof(r.fontFace) - 1);
}

struct VolumePreset {
    int group[8];     // groups 0-7, -1 keeps the value
    int characters;   // groups 9-18
    int extra;        // groups 19-24, -1 keeps them
};

constexpr VolumePreset kPresets[4] = {
    {{90, 70, 91, 72, 77, 0, 64, 66}, 100, 100},
    {{100, 70, 100, 0, 80, 90, 0, 0}, 100, -1},
    {{100, 70, 100, 60, 90, 70, 60, 60}, 100, -1},
    {{100, 70, 100, 80, 80, 80, 80, 80}, 80, -1},
};

}  // namespace

TUSysConfig::TUSysConfig() : record_{} {
    SetDefaults();
    ApplyVolumePreset(0);
    record_.lastSlot = -1;
}

void TUSysConfig::SetDefaults() {
    SystemRecord& r = record_;
    r.screenMode = r.transition = r.skipUnread = r.skipAfterChoice = r.reserved4 = 0;
    r.confirm = 1;
    // Volumes first, mutes right behind them: preset 4 reads the block back in this same order.
    std::memcpy(r.soundBackup, r.volume, sizeof(r.volume));
    std::memcpy(r.soundBackup + sizeof(r.volume), r.mute, sizeof(r.mute));
    r.textSpeed = 30;
    r.autoWait = 50;
    const uint32_t reserved[5] = {0xFFFFFFFFu, 255, 0xFFFFFFFFu, 255, 0xFFFFFFFFu};
    std::copy(reserved, reserved + 5, r.reserved620);
    r.windowAlpha = 200;
    r.reserved644 = 0;
    std::fill(r.reserved63648, r.reserved63648 + 4, 1);
    SetFontFace(r, kDefaultFontFace);
}

void TUSysConfig::ApplyVolumePreset(int preset) {
    SystemRecord& r = record_;
    if (preset == 4) {
        std::memcpy(r.volume, r.soundBackup, sizeof(r.volume));
        std::memcpy(r.mute, r.soundBackup + sizeof(r.volume), sizeof(r.mute));
        return;
    }
    if (preset < 0 || preset > 3) return;
    const VolumePreset& p = kPresets[preset];
    for (int g = 0; g < 8; ++g) r.volume[g] = static_cast<uint8_t>(p.group[g]);
    for (int g = 9; g <= 18; ++g) r.volume[g] = static_cast<uint8_t>(p.characters);
    // Only preset 0 has a value here; presets 1-3 leave groups 19-24 alone, and none of the four
    // touches group 8.
    if (p.extra >= 0) {
        for (int g = 19; g <= 24; ++g) r.volume[g] = static_cast<uint8_t>(p.extra);
    }
    if (preset == 0) r.voiceFilter = r.voiceRunsOn = 0;
}

void TUSysConfig::CheckFont(const std::vector<std::string>& installedFaces) {
    record_.fontFace[kFontFaceSize - 1] = '\0';
    bool found = std::any_of(installedFaces.begin(), installedFaces.end(),
                             [&](const std::string& f) { return GString::CompareTextNoCase(record_.fontFace, f.c_str()) == 0; });
    if (!found) SetFontFace(record_, kFallbackFontFace);
}

std::string TUSysConfig::FilePath() const { return g_SysMain.GetDataFolder() + "brw_system.dat"; }

bool TUSysConfig::Save() { return WriteGuardedRecord(file_, FilePath(), &record_, sizeof(record_)); }

bool TUSysConfig::Load() {
    if (!file_.Read(FilePath(), &record_, sizeof(record_))) return false;
    Sanitize();
    return true;
}

void TUSysConfig::Sanitize() {
    SystemRecord& r = record_;
    r.fontFace[kFontFaceSize - 1] = '\0';
    if (r.screenMode > 2) r.screenMode = 0;
    if (r.lastSlot < -1 || r.lastSlot >= kSaveSlotCount) r.lastSlot = -1;
    for (int g = 0; g < kSoundGroupCount; ++g) {
        r.volume[g] = std::min<uint8_t>(r.volume[g], 100);
        // Preset 4 copies these bytes into the volumes without a check, so they get the same cap.
        r.soundBackup[g] = std::min<uint8_t>(r.soundBackup[g], 100);
    }
    r.textSpeed = std::clamp(r.textSpeed, 0, 200);
    r.autoWait = std::clamp(r.autoWait, 0, 50);
    // Keeps the low byte instead of clamping: 300 becomes 44, not 255.
    r.windowAlpha &= 0xFF;
}
