#pragma once
// The system record: settings, global flags and seen/read marks. Its bytes
// are the decoded content of the system file, so the layout is fixed to the
// byte; every reader and writer goes through TUSysConfig::GetData.
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr int kSoundGroupCount = 100;
// Sound groups with a meaning of their own: the master volume, the music
// (whose mute also silences movies, which play at its volume), the voice
// and the sound effects.
constexpr int kSoundGroupMaster = 0;
constexpr int kSoundGroupMusic = 1;
constexpr int kSoundGroupVoice = 2;
constexpr int kSoundGroupSe = 3;
constexpr int kGlobalFlagCount = 1000;   // the scenario addresses the first 800
constexpr int kScenarioFlagCount = 800;
constexpr int kCgSeenCount = 800;
constexpr int kMovieSeenCount = 200;
constexpr int kReadMarkCount = 50000;
constexpr int kFontFaceSize = 508;

struct SystemRecord {
    uint8_t screenMode;       // 0 window, 1 full screen, 2 wide full screen
    uint8_t transition;       // 0 normal, 2 shortened
    uint8_t skipUnread;       // 1: skipping goes on past unread text
    uint8_t skipAfterChoice;  // 1: skipping resumes after a choice
    uint8_t reserved4;
    uint8_t confirm;          // 1: yes/no boxes before quitting, deleting...
    uint8_t reserved6[2];
    int32_t lastSlot;         // -1 none
    uint8_t volume[kSoundGroupCount];  // percent per sound group
    uint8_t mute[kSoundGroupCount];    // 1 muted
    uint8_t soundBackup[2 * kSoundGroupCount];  // volume+mute as first set up
    uint8_t reserved412[200];
    int32_t textSpeed;        // 0-200
    int32_t autoWait;         // 0-50, units of 40 ms
    uint32_t reserved620[5];  // kept as written by the defaults
    uint32_t windowAlpha;     // message-window alpha in the low byte
    uint32_t reserved644;
    uint8_t reserved648[5000];
    int32_t globalFlags[kGlobalFlagCount];
    int32_t cgSeen[kCgSeenCount];
    int32_t movieSeen[kMovieSeenCount];
    uint8_t readMarks[kReadMarkCount];  // bit 0 of byte s: message s shown
    int32_t reserved63648[4];
    char fontFace[kFontFaceSize];  // NUL-terminated CP932
    int32_t voiceFilter;      // 1 silences voices ending in a, d, e or g
    int32_t voiceRunsOn;      // non-zero: a click does not stop the voice
    uint8_t reserved64180[96];
    uint8_t reserved64276[404];
};

static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they lie in memory");
static_assert(sizeof(SystemRecord) == 64680);
static_assert(offsetof(SystemRecord, screenMode) == 0);
static_assert(offsetof(SystemRecord, transition) == 1);
static_assert(offsetof(SystemRecord, skipUnread) == 2);
static_assert(offsetof(SystemRecord, skipAfterChoice) == 3);
static_assert(offsetof(SystemRecord, reserved4) == 4);
static_assert(offsetof(SystemRecord, confirm) == 5);
static_assert(offsetof(SystemRecord, reserved6) == 6);
static_assert(offsetof(SystemRecord, lastSlot) == 8);
static_assert(offsetof(SystemRecord, volume) == 12);
static_assert(offsetof(SystemRecord, mute) == 112);
static_assert(offsetof(SystemRecord, soundBackup) == 212);
static_assert(offsetof(SystemRecord, reserved412) == 412);
static_assert(offsetof(SystemRecord, textSpeed) == 612);
static_assert(offsetof(SystemRecord, autoWait) == 616);
static_assert(offsetof(SystemRecord, reserved620) == 620);
static_assert(offsetof(SystemRecord, windowAlpha) == 640);
static_assert(offsetof(SystemRecord, reserved644) == 644);
static_assert(offsetof(SystemRecord, reserved648) == 648);
static_assert(offsetof(SystemRecord, globalFlags) == 5648);
static_assert(offsetof(SystemRecord, cgSeen) == 9648);
static_assert(offsetof(SystemRecord, movieSeen) == 12848);
static_assert(offsetof(SystemRecord, readMarks) == 13648);
static_assert(offsetof(SystemRecord, reserved63648) == 63648);
static_assert(offsetof(SystemRecord, fontFace) == 63664);
static_assert(offsetof(SystemRecord, voiceFilter) == 64172);
static_assert(offsetof(SystemRecord, voiceRunsOn) == 64176);
static_assert(offsetof(SystemRecord, reserved64180) == 64180);
static_assert(offsetof(SystemRecord, reserved64276) == 64276);
