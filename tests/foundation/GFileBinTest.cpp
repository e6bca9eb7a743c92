/*
 * Checks typed reads and writes on a memory buffer with a cursor: byte order, a round trip through
 * a file, strings with a limit, and what happens when the buffer is too short. Values carry no
 * type tag, so they must be read back in the order and widths in which they were written. A value
 * that does not fit leaves cursor and buffer as they were and sets an overrun mark, which callers
 * can check once after a run of calls.
 */
#include "foundation/GFileBin.h"

#include <gtest/gtest.h>

#include <functional>

#include "TempFolder.h"

TEST(GFileBin, TypedValuesAreLittleEndian) {
    GFileBin b;
    b.Alloc(64);
    b.Write32(258);
    // 258 is 0x0102, so its low byte 02 comes first. Read16 then takes 02 01 as 258 again, and
    // Read8 gets the third byte, 0.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.GetMemBuffer()), 4), std::string("\x02\x01\x00\x00", 4));
    b.Seek(0);
    EXPECT_EQ(b.Read16(), 258);
    EXPECT_EQ(b.Read8(), 0);
}

TEST(GFileBin, WriteThenReadEveryTypeThroughAFile) {
    TempFolder tmp;
    GFileBin w;
    w.Alloc(64);
    w.Write8(-1);
    // The argument's type picks the signed or unsigned overload; the casts and the u suffixes
    // matter here.
    w.Write8(static_cast<uint8_t>(200));
    w.Write16(-2);
    w.Write16(65535u);
    w.Write32(-3);
    w.Write32(0xDEADBEEFu);
    w.WriteFloat(1.5f);
    w.WriteDouble(-0.125);
    w.WriteString("\x83\x5C\x83\x74\x83\x67");
    w.WriteBytes("xyz", 3);
    ASSERT_FALSE(w.HasOverrun());
    // A count of 0 saves the bytes before the cursor, so the file holds the 36 bytes written and
    // not the 64 allocated.
    ASSERT_EQ(w.SaveToFile(tmp.Engine("t.bin").c_str(), 0), 0u);

    GFileBin r;
    ASSERT_EQ(r.LoadFromFile(tmp.Engine("t.bin").c_str(), 0), 0u);
    // The string takes 7 bytes, six for its three double-byte characters and one for the NUL.
    // WriteBytes adds no terminator.
    EXPECT_EQ(r.GetMemSize(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 7 + 3);
    int8_t s8 = 0;
    r.Read8(&s8);
    EXPECT_EQ(s8, -1);
    EXPECT_EQ(r.Read8(), 200);
    int16_t s16 = 0;
    r.Read16(&s16);
    EXPECT_EQ(s16, -2);
    EXPECT_EQ(r.Read16(), 65535);
    int32_t s32 = 0;
    r.Read32(&s32);
    EXPECT_EQ(s32, -3);
    EXPECT_EQ(r.Read32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.125);
    char text[16];
    EXPECT_STREQ(r.ReadString(text, sizeof text), "\x83\x5C\x83\x74\x83\x67");
    char raw[3];
    r.ReadBytes(raw, 3);
    EXPECT_EQ(std::string(raw, 3), "xyz");
    EXPECT_FALSE(r.HasOverrun());
    EXPECT_EQ(r.GetCursor(), r.GetMemSize());
}

TEST(GFileBin, ReadStringStaysInsideBothBuffers) {
    // The maximum counts the NUL. With 4, abcdef gives abc and the cursor passes four bytes, so
    // the next read starts at e. Where the data ends before a NUL is found the text so far is
    // kept, but the overrun mark is set. A maximum of 1 still moves the cursor by one byte.
    struct Case { std::string data; int32_t maximum; const char* expected; uint32_t cursor; bool overrun; } cases[] = {
        {std::string("abcdef\0", 7), 4, "abc", 4, false},   // cut: skips the byte after the cut
        {std::string("abcdef\0", 7), 8, "abcdef", 7, false},
        {std::string("ab\0cd", 5), 8, "ab", 3, false},
        {std::string("abc", 3), 8, "abc", 3, true},         // no NUL before the end
        {std::string("abc", 3), 4, "abc", 3, true},
        {std::string("abc", 3), 1, "", 1, false},
    };
    for (const auto& c : cases) {
        GFileBin b;
        b.Alloc(static_cast<uint32_t>(c.data.size()));
        b.WriteBytes(c.data.data(), static_cast<uint32_t>(c.data.size()));
        b.Seek(0);
        char out[16];
        std::memset(out, '#', sizeof out);
        b.ReadString(out, c.maximum);
        EXPECT_STREQ(out, c.expected) << c.maximum;
        EXPECT_EQ(out[c.maximum], '#') << "wrote past the destination";
        EXPECT_EQ(b.GetCursor(), c.cursor) << c.maximum;
        EXPECT_EQ(b.HasOverrun(), c.overrun) << c.maximum;
    }
}

TEST(GFileBin, ShortBuffersOverrunWithoutMovingAnything) {
    using Op = std::function<void(GFileBin&)>;
    const Op ops[] = {
        [](GFileBin& b) { EXPECT_EQ(b.Read16(), 0); },
        [](GFileBin& b) { EXPECT_EQ(b.Read32(), 0u); },
        [](GFileBin& b) { EXPECT_EQ(b.ReadFloat(), 0.0f); },
        [](GFileBin& b) { EXPECT_EQ(b.ReadDouble(), 0.0); },
        [](GFileBin& b) { char d[4] = {'q', 'q', 'q', 'q'}; b.ReadBytes(d, 4); EXPECT_EQ(d[0], 'q'); },
        [](GFileBin& b) { b.Write16(1); },
        [](GFileBin& b) { b.Write32(1); },
        [](GFileBin& b) { b.WriteDouble(1); },
        [](GFileBin& b) { b.WriteString("ab"); },
        [](GFileBin& b) { b.WriteBytes("abcd", 4); },
    };
    for (size_t i = 0; i < std::size(ops); ++i) {
        GFileBin b;
        // Three bytes with the cursor at 2 leave room for one byte, less than any of the
        // operations needs.
        b.Alloc(3);
        b.Fill(0x11);
        b.Seek(2);
        ops[i](b);
        EXPECT_TRUE(b.HasOverrun()) << i;
        EXPECT_EQ(b.GetCursor(), 2u) << i;
        // The last byte keeps its fill value, so a write that does not fit is dropped whole, not
        // cut to the room left.
        EXPECT_EQ(b.GetMemBuffer()[2], 0x11) << i;
    }
    GFileBin none;  // no buffer at all
    EXPECT_EQ(none.Read8(), 0);
    none.Write8(1);
    char d[4];
    // Even without a buffer the destination is terminated, so the caller can use it as an empty
    // string.
    EXPECT_STREQ(none.ReadString(d, 4), "");
    EXPECT_TRUE(none.HasOverrun());
    none.ClearOverrun();
    EXPECT_FALSE(none.HasOverrun());
}
