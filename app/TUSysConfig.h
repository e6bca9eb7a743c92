#pragma once
// Owner of the system record (settings, global flags, seen and read marks)
// and of the system file it is stored in.
#include <string>
#include <vector>

#include "app/SystemRecord.h"
#include "foundation/RecordFile.h"
#include "platform/Glyphs.h"

// Default message font and the one used when it is not installed.
inline constexpr const char* kDefaultFontFace = plat::kFaceDfRoundGothic;
inline constexpr const char* kFallbackFontFace = plat::kFaceMsGothic;

class TUSysConfig {
public:
    TUSysConfig();
    virtual ~TUSysConfig() = default;

    SystemRecord* GetData() { return &record_; }

    // Settings to their defaults; keeps the slot, sounds, flags and marks.
    void SetDefaults();
    // 0-3 set the percentages of a preset; 4 restores the backed-up sound block.
    void ApplyVolumePreset(int preset);
    // Falls back to the second face when the configured one is not installed.
    void CheckFont(const std::vector<std::string>& installedFaces);

    // The system file in the data folder. Save writes a temporary file and
    // renames it over the old one: false (old file kept) when that fails. A
    // file that Load found unusable is first kept beside the new one
    // ("brw_system.dat.bad"), and the player told once.
    bool Save();
    // False, and the record unchanged, when there is no readable file or it
    // does not hold exactly one record behind a good tag.
    bool Load();
    std::string FilePath() const;

private:
    // Values read from a file are held to what the program can take.
    void Sanitize();

    SystemRecord record_;
    RecordFileGuard file_;
};
