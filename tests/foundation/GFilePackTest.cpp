/*
 * Builds voice packs, reads them back and feeds the reader damaged ones. A pack starts with the
 * entry count, then has a row of id, offset and size for each entry, then the NUL-terminated
 * names, then the data. Building goes in a fixed order: BeginBuild, the Add calls, SaveIndex, and
 * SaveStep until it reports kAllWritten; SaveAll does the last two in one call. Reading needs only
 * Open, after which entries are found by name, id or position. Calls made out of order return a
 * status and change nothing that later calls rely on.
 */
#include "foundation/GFilePack.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/GFilePackWaveCheck.h"
#include "TempFolder.h"

namespace {

// The cursor ends up behind the bytes. The pack takes the buffer's whole size and not the part
// from the cursor on, so no rewind is needed.
void Fill(GFileMem* m, const std::string& bytes) {
    m->Alloc(static_cast<uint32_t>(bytes.size()));
    m->WriteMem(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Lowest byte first, as the pack stores its numbers: 33 becomes 21 00 00 00.
std::string U32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// count, then {id, offset, size} per entry, then the raw tail (names, data).
std::string Index(uint32_t count, std::initializer_list<std::array<uint32_t, 3>> entries, const std::string& tail) {
    std::string s = U32(count);
    for (auto& e : entries) s += U32(e[0]) + U32(e[1]) + U32(e[2]);
    return s + tail;
}

// Offsets count from the start of the file. The count takes 4 bytes, two rows of 12 make 28, and
// the names a and bc with their NULs make 33, where xyz begins. 12345 follows at 36, and the file
// ends at 41.
const std::string kTwoEntries = Index(2, {{0, 33, 3}, {0, 36, 5}}, std::string("a\0bc\0", 5) + "xyz12345");

}  // namespace

TEST(GFilePack, BuildsTheIndexThenTheDataStepByStep) {
    TempFolder tmp;
    GFilePack pack;
    GFileMem a, bc;
    Fill(&a, "xyz");
    Fill(&bc, "12345");
    EXPECT_EQ(pack.AddMemory("a", &a), GFileStatus::kWrongState);
    ASSERT_EQ(pack.BeginBuild(1), 0u);
    ASSERT_EQ(pack.AddMemory("a", &a), 0u);
    ASSERT_EQ(pack.AddMemory("bc", &bc), 0u);  // grows past the first capacity
    a.Fill('!');                              // the pack keeps its own copy
    uint32_t done = 0, percent = 0;
    // The data goes behind the index, so no step is allowed until SaveIndex has opened the file.
    EXPECT_EQ(pack.SaveStep(&done, &percent), GFileStatus::kWrongState);
    std::string path = tmp.Engine("brw_wave.pck");
    ASSERT_EQ(pack.SaveIndex(path.c_str()), 0u);
    // A step writes one entry: after the first of two the progress is 1 done and 50 percent. The
    // call after the last entry writes nothing and only reports the end.
    EXPECT_EQ(pack.SaveStep(&done, &percent), 0u);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(percent, 50u);
    EXPECT_EQ(pack.SaveStep(&done, &percent), 0u);
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(pack.SaveStep(&done, &percent), GFileStatus::kAllWritten);
    EXPECT_EQ(tmp.Get("brw_wave.pck"), kTwoEntries);
    EXPECT_EQ(tmp.Get("brw_wave.pck").size(), 41u);
}

TEST(GFilePack, BuildsFromFilesInOneCall) {
    TempFolder tmp;
    tmp.Put("v0001.eog", "voice-one");
    tmp.Put("\xE3\x82\xBD.eog", "so");  // ソ.eog: its CP932 name has a 5C trail byte
    GFilePack pack;
    ASSERT_EQ(pack.BeginBuild(4), 0u);
    ASSERT_EQ(pack.AddFile(tmp.Engine("V0001.EOG").c_str(), 7), 0u);
    // The trail byte 5C equals a backslash. Splitting the path byte by byte would cut the name in
    // the middle of the character and leave only .eog.
    ASSERT_EQ(pack.AddFile(tmp.Engine("\x83\x5C.eog").c_str()), 0u);
    EXPECT_EQ(pack.AddFile(tmp.Engine("missing.eog").c_str()), GFileStatus::kOpenFailed);
    // The file that could not be opened left no half-made entry behind.
    EXPECT_EQ(pack.GetCount(), 2u);
    EXPECT_STREQ(pack.GetName(0), "V0001.EOG");
    EXPECT_STREQ(pack.GetName(1), "\x83\x5C.eog");
    ASSERT_EQ(pack.SaveAll(tmp.Engine("p.pck").c_str()), 0u);

    GFilePack reader;
    ASSERT_EQ(reader.Open(tmp.Engine("p.pck").c_str()), 0u);
    GFileMem m;
    ASSERT_EQ(reader.LoadById(7, &m), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m.GetMemBuffer()), m.GetMemSize()), "voice-one");
    // The lookup ignores the case of ASCII letters but must match the double-byte character
    // unchanged.
    ASSERT_EQ(reader.LoadByName("\x83\x5C.EOG", &m), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m.GetMemBuffer()), m.GetMemSize()), "so");
}

TEST(GFilePack, ReadsEntriesByNameAndId) {
    TempFolder tmp;
    tmp.Put("brw_wave.pck", kTwoEntries);
    GFilePack pack;
    PackEntry e;
    // Before Open, a lookup lacks the index and a read lacks the pack, and the two have different
    // statuses.
    EXPECT_EQ(pack.GetInfoByName("a", &e), GFileStatus::kNoIndex);
    EXPECT_EQ(pack.ReadByName("a", &e, 12), GFileStatus::kNotReady);
    ASSERT_EQ(pack.Open(tmp.Engine("BRW_WAVE.PCK").c_str()), 0u);
    ASSERT_EQ(pack.GetInfoByName("A", &e), 0u);
    EXPECT_EQ(e.offset, 33u);
    EXPECT_EQ(e.size, 3u);
    EXPECT_EQ(pack.GetInfoByName("zz", &e), GFileStatus::kOpenFailed);
    EXPECT_EQ(pack.GetInfoByName("a", nullptr), GFileStatus::kNullArgument);
    ASSERT_EQ(pack.GetInfoById(0, &e), 0u);  // the first match wins
    EXPECT_EQ(e.offset, 33u);
    char buf[8] = {};
    // The third argument is the room in the destination. Entry a has 3 bytes, so 2 is refused and
    // 3 is just enough.
    EXPECT_EQ(pack.ReadByName("a", buf, 2), GFileStatus::kBufferTooSmall);
    EXPECT_EQ(pack.ReadByName("a", buf, 3), 0u);
    EXPECT_EQ(std::string(buf, 3), "xyz");
    EXPECT_EQ(pack.ReadByName("BC", buf, 8), 0u);
    EXPECT_EQ(std::string(buf, 5), "12345");
    EXPECT_EQ(pack.ReadByName("a", nullptr, 8), GFileStatus::kNullArgument);
    EXPECT_EQ(pack.ReadById(9, buf, 8), GFileStatus::kOpenFailed);
    EXPECT_EQ(pack.ReadEntry(2, buf), GFileStatus::kOpenFailed);
    // ReadRaw takes an offset in the file and a length, past the index. The first four bytes are
    // the entry count, hence the 2.
    EXPECT_EQ(pack.ReadRaw(buf, 0, 4), 0u);
    EXPECT_EQ(buf[0], 2);

    GFilePackWaveCheck names;
    names.OpenPack(tmp.Engine("brw_wave.pck").c_str());
    EXPECT_STREQ(names.NextEntryName(), "a");
    EXPECT_STREQ(names.NextEntryName(), "bc");
    EXPECT_EQ(names.NextEntryName(), nullptr);
}

TEST(GFilePack, HostileIndexesAreRefused) {
    const std::string name259(259, 'n'), name260(260, 'n');
    // With one entry and the name a the file is 4 + 12 + 2 = 18 bytes long. An entry at 18 may
    // have size 0 but not 1. Offset and size must not simply be added in 32 bits: 0xFFFFFFF0 +
    // 0x20 wraps to 0x10 and would pass. Three rows need 40 bytes with the count, more than the 34
    // in the case with two rows. A name may have 259 characters, 260 with its NUL.
    struct Case { const char* what; std::string bytes; uint32_t status; } cases[] = {
        {"no entries", U32(0), GFileStatus::kZeroCount},
        {"empty file", "", GFileStatus::kNoMemory},
        {"short count", "\x01\x00", GFileStatus::kNoMemory},
        {"huge count", U32(0xFFFFFFFF) + std::string(64, 'x'), GFileStatus::kNoMemory},
        {"count past the size", Index(3, {{0, 0, 0}, {0, 0, 0}}, std::string("a\0b\0c\0", 6)), GFileStatus::kNoMemory},
        {"truncated table", U32(2) + std::string(16, '\0'), GFileStatus::kNoMemory},
        {"unterminated name", Index(1, {{0, 17, 0}}, "abc"), GFileStatus::kNoMemory},
        {"name too long", Index(1, {{0, 0, 0}}, name260 + '\0'), GFileStatus::kNoMemory},
        {"offset past the end", Index(1, {{0, 18, 1}}, std::string("a\0", 2)), GFileStatus::kNoMemory},
        {"size past the end", Index(1, {{0, 0, 19}}, std::string("a\0", 2)), GFileStatus::kNoMemory},
        {"offset + size wraps", Index(1, {{0, 0xFFFFFFF0u, 0x20}}, std::string("a\0", 2)), GFileStatus::kNoMemory},
        {"longest name", Index(1, {{0, 0, 4}}, name259 + '\0'), GFileStatus::kOk},
        {"entry of size 0 at the end", Index(1, {{0, 18, 0}}, std::string("a\0", 2)), GFileStatus::kOk},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        tmp.Put("bad.pck", c.bytes);
        GFilePack pack;
        EXPECT_EQ(pack.Open(tmp.Engine("bad.pck").c_str()), c.status) << c.what;
        PackEntry e;
        // A refused pack must leave no partial index, so a lookup says kNoIndex; an accepted one
        // has an index to search.
        EXPECT_EQ(pack.GetInfoByName("a", &e) == GFileStatus::kNoIndex, c.status != 0) << c.what;
        // Open reads the index and closes the file again, whether or not it accepted the pack.
        EXPECT_FALSE(pack.IsOpen());
    }
    GFilePack pack;
    EXPECT_EQ(pack.Open(tmp.Engine("missing.pck").c_str()), GFileStatus::kOpenFailed);
    EXPECT_FALSE(tmp.Exists("missing.pck"));
}

TEST(GFilePack, BuildStateErrors) {
    TempFolder tmp;
    GFilePack pack;
    EXPECT_EQ(pack.SaveIndex(tmp.Engine("x.pck").c_str()), GFileStatus::kWrongState);
    EXPECT_EQ(pack.EnsureRoom(), GFileStatus::kWrongState);
    EXPECT_EQ(pack.BeginBuild(0), GFileStatus::kZeroCount);
    // The refused BeginBuild(0) did not start a build, so there is still nothing to grow.
    EXPECT_EQ(pack.Grow(1), GFileStatus::kNotReady);
    ASSERT_EQ(pack.BeginBuild(2), 0u);
    EXPECT_EQ(pack.Grow(0), GFileStatus::kZeroCount);
    EXPECT_EQ(pack.SaveIndex(tmp.Engine("x.pck").c_str()), GFileStatus::kNotReady);  // no entry yet
    EXPECT_EQ(pack.AddMemory(nullptr, nullptr), GFileStatus::kNullArgument);
    GFileMem m;
    Fill(&m, "q");
    // The builder has the reader's limit on names, so it cannot write a pack that Open would
    // refuse for a name that is too long.
    EXPECT_EQ(pack.AddMemory(std::string(260, 'n').c_str(), &m), GFileStatus::kNoMemory);
    EXPECT_EQ(pack.AddMemory("q", &m), 0u);
    // A failed open does not end the build. The entries are kept, and the SaveAll below succeeds
    // with them.
    EXPECT_EQ(pack.SaveIndex(tmp.Engine("no\\folder\\x.pck").c_str()), GFileStatus::kOpenFailed);
    EXPECT_EQ(pack.SaveAll(tmp.Engine("x.pck").c_str()), 0u);
    // A finished save ends the build, so a second one needs a new BeginBuild and the entries
    // again.
    EXPECT_EQ(pack.SaveAll(tmp.Engine("x.pck").c_str()), GFileStatus::kWrongState);
}
