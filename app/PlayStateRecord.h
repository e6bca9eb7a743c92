/*
 * Describes a play state as plain bytes: numbers and fixed character arrays with no pointers, so
 * that one block can be written and read back whole. The graphics links and the flag window work
 * on a record of this type directly, and the restore steps take values of the kinds it holds. Gaps
 * are spelled out as reserved members, and the assertions at the end tie each member to its
 * offset, so a change that would make old save files unreadable stops the build.
 */
#pragma once
// One stored play state (a save slot). The save file holds 500 of them back
// to back, verbatim, so the layout is fixed to the byte.
#include <bit>
#include <cstddef>
#include <cstdint>

// The sizes and counts below are part of the file format; changing one moves the members behind
// its array.
constexpr int kNameSize = 260;
constexpr int kScriptSlotCount = 10;
constexpr int kGosubDepth = 10;
constexpr int kAnimeSlotCount = 10;
constexpr int kAmbientChannelCount = 21;
// Equal to the number of system flags that the scenario addresses, but these belong to a single
// play state.
constexpr int kLocalFlagCount = 800;
constexpr int kBlurRecordSize = 96;
constexpr int kStatusTextSize = 1000;

// Slot n starts n x 35760 bytes into the run of records, so slot 3 is at 107280, and 500 slots
// take 17,880,000 bytes.
struct PlayStateRecord {
    uint8_t used;  // set only in a stored slot
    // The number in a reserved member's name is its byte offset. This one puts the 16-bit year on
    // an even address.
    uint8_t reserved1;
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    char statusText[kStatusTextSize];
    // The text ends at the odd offset 1009; three bytes bring the next 32-bit member to 1012.
    uint8_t reserved1009[3];
    uint32_t reserved1012;
    // The value that Resume and CanResumeAt take.
    uint32_t resumeOffset;  // bytecode offset a restored game runs from
    uint8_t musicTrack;     // 0 none
    uint8_t gosubDepth;
    uint8_t reserved1022[2];
    // Room for ten return offsets, so gosubDepth must not go beyond 10.
    uint32_t gosubReturn[kGosubDepth];
    char fullCg[kNameSize];
    int32_t fullCgX;
    int32_t fullCgY;
    int32_t midCgX[kScriptSlotCount];  // centre
    int32_t midCgY[kScriptSlotCount];  // top
    // The doubles that follow need an address divisible by 8: 1412 is not, 1416 is.
    uint8_t reserved1412[4];
    double midCgScale[kScriptSlotCount];
    // Ten names of 260 bytes, one row for each slot; 1496 + 2600 gives 4096, where the next member
    // begins.
    char midCg[kScriptSlotCount][kNameSize];
    uint8_t reserved4096[1000];
    int32_t particleMode;  // 0 none, 1 and 2 random particle effects
    uint8_t reserved5100[260];
    char blurCg[kScriptSlotCount][kNameSize];
    int32_t blurCgX[kScriptSlotCount];
    int32_t blurCgY[kScriptSlotCount];
    // Kept as raw bytes, 96 to a slot, so the layout here does not depend on the type they are
    // read as.
    uint8_t blurRecord[kScriptSlotCount][kBlurRecordSize];
    uint8_t colourEffect[4];  // operand bytes 1, 2, 3 and 5 of the last kind-40 effect
    // The anime arrays run in parallel: one index gives the name, position and arguments of the
    // same entry.
    char anime[kAnimeSlotCount][kNameSize];
    int32_t animeX[kAnimeSlotCount];
    int32_t animeY[kAnimeSlotCount];
    int32_t animeArg5[kAnimeSlotCount];
    int32_t animeArg6[kAnimeSlotCount];
    // A single byte for all ten entries, so it tells of the last start only.
    uint8_t animeBack;  // 1: the last start was the back variant
    char movie[kNameSize];  // movie folder + file name
    // The movie name starts at the odd offset 11765 and ends at 12025; these bytes bring movieMode
    // to 12028.
    uint8_t reserved12025[3];
    int32_t movieMode;  // 1 above the pictures
    int32_t movieLoop;
    // Row 0 belongs to channel 1 and row 20 to channel 21. An empty name stands for a silent
    // channel, as RestartAmbient takes it.
    char ambient[kAmbientChannelCount][kNameSize];  // channels 1-21
    uint8_t reserved17496[2340];
    // The debug flag window is given this array itself, so its view and the scenario's flags are
    // the same memory.
    int32_t localFlags[kLocalFlagCount];
    uint8_t reserved23036[12224];
    int32_t replay;
    uint8_t reserved35264[408];
    // ClearShakeRecord zeroes all 36 bytes; the size comes from the array, so the two stay in
    // step.
    uint32_t shake[9];  // last kind-71 effect record
    uint8_t zoomActive;
    uint8_t reserved35709[3];
    float zoomX;
    float zoomY;
    // A whole number of thousandths: a scale of 1.5 is stored as 1500.
    int32_t zoomScale;  // x 1000
    int32_t zoomDuration;  // ms
    uint8_t reserved35728[24];
    int32_t windowMode;
    int32_t fontSize;
};

// Multi-byte numbers go to the file in memory order, so a big-endian machine would read year 2000
// (0x07D0) as 0xD007.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian as they lie in memory");
// The doubles make the size a multiple of 8, and 35760 is 4470 x 8, so no padding is added at the
// end and records can stand back to back.
static_assert(sizeof(PlayStateRecord) == 35760);
// Each member has its line here. A member put in, taken out or resized shows up at the first
// offset that moved, even if a later change restores the total size.
static_assert(offsetof(PlayStateRecord, used) == 0);
static_assert(offsetof(PlayStateRecord, reserved1) == 1);
static_assert(offsetof(PlayStateRecord, year) == 2);
static_assert(offsetof(PlayStateRecord, month) == 4);
static_assert(offsetof(PlayStateRecord, day) == 5);
static_assert(offsetof(PlayStateRecord, hour) == 6);
static_assert(offsetof(PlayStateRecord, minute) == 7);
static_assert(offsetof(PlayStateRecord, second) == 8);
static_assert(offsetof(PlayStateRecord, statusText) == 9);
static_assert(offsetof(PlayStateRecord, reserved1009) == 1009);
static_assert(offsetof(PlayStateRecord, reserved1012) == 1012);
static_assert(offsetof(PlayStateRecord, resumeOffset) == 1016);
static_assert(offsetof(PlayStateRecord, musicTrack) == 1020);
static_assert(offsetof(PlayStateRecord, gosubDepth) == 1021);
static_assert(offsetof(PlayStateRecord, reserved1022) == 1022);
static_assert(offsetof(PlayStateRecord, gosubReturn) == 1024);
static_assert(offsetof(PlayStateRecord, fullCg) == 1064);
static_assert(offsetof(PlayStateRecord, fullCgX) == 1324);
static_assert(offsetof(PlayStateRecord, fullCgY) == 1328);
static_assert(offsetof(PlayStateRecord, midCgX) == 1332);
static_assert(offsetof(PlayStateRecord, midCgY) == 1372);
static_assert(offsetof(PlayStateRecord, reserved1412) == 1412);
static_assert(offsetof(PlayStateRecord, midCgScale) == 1416);
// Ten doubles after 1416 end at 1496.
static_assert(offsetof(PlayStateRecord, midCg) == 1496);
static_assert(offsetof(PlayStateRecord, reserved4096) == 4096);
static_assert(offsetof(PlayStateRecord, particleMode) == 5096);
static_assert(offsetof(PlayStateRecord, reserved5100) == 5100);
static_assert(offsetof(PlayStateRecord, blurCg) == 5360);
static_assert(offsetof(PlayStateRecord, blurCgX) == 7960);
static_assert(offsetof(PlayStateRecord, blurCgY) == 8000);
static_assert(offsetof(PlayStateRecord, blurRecord) == 8040);
static_assert(offsetof(PlayStateRecord, colourEffect) == 9000);
static_assert(offsetof(PlayStateRecord, anime) == 9004);
static_assert(offsetof(PlayStateRecord, animeX) == 11604);
static_assert(offsetof(PlayStateRecord, animeY) == 11644);
static_assert(offsetof(PlayStateRecord, animeArg5) == 11684);
static_assert(offsetof(PlayStateRecord, animeArg6) == 11724);
static_assert(offsetof(PlayStateRecord, animeBack) == 11764);
static_assert(offsetof(PlayStateRecord, movie) == 11765);
static_assert(offsetof(PlayStateRecord, reserved12025) == 12025);
static_assert(offsetof(PlayStateRecord, movieMode) == 12028);
static_assert(offsetof(PlayStateRecord, movieLoop) == 12032);
// The 21 channel names take 5460 bytes and so end at 17496.
static_assert(offsetof(PlayStateRecord, ambient) == 12036);
static_assert(offsetof(PlayStateRecord, reserved17496) == 17496);
static_assert(offsetof(PlayStateRecord, localFlags) == 19836);
static_assert(offsetof(PlayStateRecord, reserved23036) == 23036);
static_assert(offsetof(PlayStateRecord, replay) == 35260);
static_assert(offsetof(PlayStateRecord, reserved35264) == 35264);
static_assert(offsetof(PlayStateRecord, shake) == 35672);
static_assert(offsetof(PlayStateRecord, zoomActive) == 35708);
static_assert(offsetof(PlayStateRecord, reserved35709) == 35709);
static_assert(offsetof(PlayStateRecord, zoomX) == 35712);
static_assert(offsetof(PlayStateRecord, zoomY) == 35716);
static_assert(offsetof(PlayStateRecord, zoomScale) == 35720);
static_assert(offsetof(PlayStateRecord, zoomDuration) == 35724);
static_assert(offsetof(PlayStateRecord, reserved35728) == 35728);
static_assert(offsetof(PlayStateRecord, windowMode) == 35752);
// The last four bytes, 35756 to 35759, complete the record.
static_assert(offsetof(PlayStateRecord, fontSize) == 35756);
