/*
 * Checks the settings record: its first values, the volume presets, what a return to defaults
 * keeps, and the font check. Each test works directly on the record from GetData and then calls
 * one operation to see which fields it changes. SetDefaults and the presets are linked through
 * soundBackup, which SetDefaults fills and preset 4 reads back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/TUSysConfig.h"

namespace {

// A new object for each case, so values changed by one cannot leak into the next.
std::unique_ptr<TUSysConfig> Fresh() { return std::make_unique<TUSysConfig>(); }

}  // namespace

TEST(SysConfig, FirstStartDefaults) {
    auto c = Fresh();
    const SystemRecord& r = *c->GetData();
    EXPECT_EQ(r.screenMode, 0);
    EXPECT_EQ(r.confirm, 1);
    EXPECT_EQ(r.textSpeed, 30);
    EXPECT_EQ(r.autoWait, 50);
    EXPECT_EQ(r.windowAlpha, 200u);
    EXPECT_EQ(r.lastSlot, -1);
    const int expected[8] = {90, 70, 91, 72, 77, 0, 64, 66};
    for (int g = 0; g < 8; ++g) EXPECT_EQ(r.volume[g], expected[g]) << g;
    for (int g = 9; g <= 24; ++g) EXPECT_EQ(r.volume[g], 100) << g;
    // Group 8 lies between the two ranges that receive a volume and stays at 0.
    EXPECT_EQ(r.volume[8], 0);
    EXPECT_STREQ(r.fontFace, kDefaultFontFace);
    EXPECT_EQ(r.reserved620[0], 0xFFFFFFFFu);
    EXPECT_EQ(r.reserved620[1], 255u);
    EXPECT_EQ(r.reserved63648[3], 1);
    // The backup was taken before preset 0 ran: all zero on first start.
    for (uint8_t b : r.soundBackup) ASSERT_EQ(b, 0);
}

TEST(SysConfig, StartUpDefaultsBackUpThePresetBlockAndPreset4RestoresIt) {
    auto c = Fresh();
    SystemRecord& r = *c->GetData();
    r.mute[3] = 1;
    // The backup now holds volume[3] = 72, volume[5] = 0 and mute[3] = 1. Preset 1 turns the
    // volumes into 0 and 90, and preset 4 has to bring back all three values.
    c->SetDefaults();  // start-up takes the backup of the preset-0 block
    c->ApplyVolumePreset(1);
    // Changed by hand because the numbered presets leave mute alone; otherwise its restore could
    // not be seen.
    r.mute[3] = 0;
    EXPECT_EQ(r.volume[3], 0);
    EXPECT_EQ(r.volume[5], 90);
    c->ApplyVolumePreset(4);
    EXPECT_EQ(r.volume[3], 72);
    EXPECT_EQ(r.volume[5], 0);
    EXPECT_EQ(r.mute[3], 1);
}

TEST(SysConfig, PresetsTouchOnlyTheirGroups) {
    struct Case {
        int preset, g0, g3, g7, g9, g19;
    } cases[] = {
        {0, 90, 72, 66, 100, 100},
        {1, 100, 0, 0, 100, 55},
        {2, 100, 60, 60, 100, 55},
        {3, 100, 80, 80, 80, 55},
        {7, 33, 33, 33, 33, 55},  // unknown preset: nothing changes
    };
    for (const Case& k : cases) {
        auto c = Fresh();
        SystemRecord& r = *c->GetData();
        // 33 marks a group that the preset did not touch. Group 19 gets 55 instead, to show where
        // the range of presets 1 to 3 ends.
        std::memset(r.volume, 33, sizeof(r.volume));
        r.volume[19] = 55;
        r.mute[2] = 1;
        r.voiceFilter = r.voiceRunsOn = 1;
        c->ApplyVolumePreset(k.preset);
        EXPECT_EQ(r.volume[0], k.g0) << k.preset;
        EXPECT_EQ(r.volume[3], k.g3) << k.preset;
        EXPECT_EQ(r.volume[7], k.g7) << k.preset;
        EXPECT_EQ(r.volume[9], k.g9) << k.preset;
        // Groups 9 and 18 are the two ends of a range that shares one volume. Group 19 is outside
        // it and changes with preset 0 alone.
        EXPECT_EQ(r.volume[18], k.g9) << k.preset;
        EXPECT_EQ(r.volume[19], k.preset == 0 ? 100 : 55) << k.preset;
        EXPECT_EQ(r.volume[8], 33) << k.preset;
        EXPECT_EQ(r.volume[25], 33) << k.preset;
        EXPECT_EQ(r.mute[2], 1) << k.preset;
        EXPECT_EQ(r.voiceFilter, k.preset == 0 ? 0 : 1) << k.preset;
    }
}

// Progress such as flags, seen pictures, read marks and the last slot survives, while preferences
// such as text speed and confirmation go back to their first values.
TEST(SysConfig, DefaultsKeepFlagsMarksAndSlot) {
    auto c = Fresh();
    SystemRecord& r = *c->GetData();
    r.globalFlags[5] = 7;
    r.cgSeen[1] = 1;
    r.readMarks[49999] = 1;
    r.lastSlot = 12;
    r.textSpeed = 150;
    r.confirm = 0;
    c->SetDefaults();
    EXPECT_EQ(r.globalFlags[5], 7);
    EXPECT_EQ(r.cgSeen[1], 1);
    EXPECT_EQ(r.readMarks[49999], 1);
    EXPECT_EQ(r.lastSlot, 12);
    EXPECT_EQ(r.textSpeed, 30);
    EXPECT_EQ(r.confirm, 1);
}

TEST(SysConfig, CheckFontFallsBackOnlyWhenTheFaceIsMissing) {
    auto c = Fresh();
    SystemRecord& r = *c->GetData();
    std::strcpy(r.fontFace, "IPAGothic");
    // The match ignores case and keeps the spelling in the record.
    c->CheckFont({"Sans", "ipagothic"});
    EXPECT_STREQ(r.fontFace, "IPAGothic");
    c->CheckFont({"Sans"});
    EXPECT_STREQ(r.fontFace, kFallbackFontFace);
    // An unterminated face from a file is cut inside its array first.
    std::memset(r.fontFace, 'A', sizeof(r.fontFace));
    // The listed face has the length left after the cut, so it matches and no fallback replaces
    // it. The strlen below depends on CheckFont having ended the string.
    c->CheckFont({std::string(kFontFaceSize - 1, 'a')});
    EXPECT_EQ(std::strlen(r.fontFace), size_t(kFontFaceSize - 1));
}
