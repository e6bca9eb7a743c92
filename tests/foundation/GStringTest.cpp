/*
 * Checks a string class that holds its text in a buffer with a separate length and capacity,
 * including the state where there is no buffer at all. Capacity grows in steps of 16 and has to
 * leave room for the terminator. Searching works on single bytes, while cutting respects Shift-JIS
 * characters by scanning from the start of the text. Text() gives most tests a copy of the content
 * by length, or "<null>" when no buffer exists.
 */
#include "foundation/GString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const GString& s) { return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "<null>"; }

}  // namespace

TEST(GString, GrowthFollowsTheClassRule) {
    GString s;
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_EQ(Text(s), "");
    s = "a";
    EXPECT_EQ(s.GetCapacity(), 16);
    s = "0123456789abcdef";  // 16 bytes need 17
    EXPECT_EQ(s.GetCapacity(), 32);
    EXPECT_EQ(GString("abc").GetCapacity(), 32);
    // With an explicit size the capacity is the larger of size and text length plus 1, without
    // rounding: 40 gives 41, and 6 characters against 2 give 7.
    EXPECT_EQ(GString("abc", 40).GetCapacity(), 41);
    EXPECT_EQ(GString("abcdef", 2).GetCapacity(), 7);
    // Reserve adds at least one step to the initial 16, so even 1 gives 32. 32 characters need 33
    // bytes and go on to 48.
    struct Case { int n, capacity; } cases[] = {{1, 32}, {31, 32}, {32, 48}, {47, 48}, {48, 64}, {63, 64}};
    for (auto c : cases) {
        GString t;
        t.Reserve(c.n);
        EXPECT_EQ(t.GetCapacity(), c.capacity) << c.n;
    }
}

TEST(GString, InvalidClassSettingsAreIgnored) {
    GString s;
    s.SetGrowStep(0);
    s.SetInitialSize(-5);
    // The bad values were set through s; a string made afterwards shows whether they reached the
    // class-wide settings.
    GString t;
    EXPECT_EQ(t.GetCapacity(), 16);
    t.Reserve(32);
    EXPECT_EQ(t.GetCapacity(), 48);
}

TEST(GString, NullTextHasNoBufferUntilAssigned) {
    GString s(nullptr);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.Find('a', 0), -1);
    EXPECT_EQ(s.Find("a", 0), -1);
    // Cutting has to cope with the missing buffer, and the comparison below treats it as empty
    // text.
    s.Left(0);
    s.Right(0);
    EXPECT_EQ(s.CompareNoCase(""), 0);
    GString copy(s);
    EXPECT_EQ(copy.GetBuffer(), nullptr);
    GString kept("keep");
    kept = s;  // a string without a buffer leaves the target as it was
    EXPECT_EQ(Text(kept), "keep");
    s = "xy";
    EXPECT_EQ(Text(s), "xy");
    EXPECT_EQ(s.GetCapacity(), 32);
}

TEST(GString, AssignAndAppendCopyOwnText) {
    GString s("abc");
    // The source is the string's own buffer, so the append must not run into the terminator it is
    // overwriting.
    s += s;
    EXPECT_EQ(Text(s), "abcabc");
    s += "0123456789012345678901234567890";  // forces growth while appending
    EXPECT_EQ(s.GetLength(), 37);
    // 6 + 31 = 37 characters need 38 bytes, hence 48.
    EXPECT_EQ(s.GetCapacity(), 48);
    // The source points into the buffer being assigned, so the ranges overlap; 37 - 3 leaves 34
    // characters.
    s = s.GetBuffer() + 3;
    EXPECT_EQ(Text(s).substr(0, 3), "abc");
    EXPECT_EQ(s.GetLength(), 34);
    EXPECT_EQ(s.GetCapacity(), 48);  // never shrinks on assignment
    GString copy(s, 100);
    EXPECT_EQ(copy.GetCapacity(), 101);
    EXPECT_EQ(Text(copy), Text(s));
    EXPECT_NE(copy.GetBuffer(), s.GetBuffer());
}

TEST(GString, SearchesAreByteExact) {
    GString s("abcabc");
    EXPECT_EQ(s.Find('c', 0), 2);
    EXPECT_EQ(s.Find('c', 3), 5);
    EXPECT_EQ(s.Find('C', 0), -1);
    // The match at 1 lies before the start position. Results count from the start of the text, not
    // from that position.
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("BC", 0), -1);
    // Empty search text is never found, unlike with std::string.
    EXPECT_EQ(s.Find("", 0), -1);
    EXPECT_EQ(s.Find("abcabcx", 0), -1);
    EXPECT_EQ(s.Find(GString("ca"), 0), 2);
    EXPECT_EQ(s.Find('a', -1), -1);
    GString small("abc");
    EXPECT_EQ(small.Find('a', 10), -1);  // inside the buffer, past the text
    EXPECT_EQ(small.Find('a', 40), -1);
    // A single-byte search can match the trail byte of ソ (83 5C).
    EXPECT_EQ(GString("\x83\x5C").Find('\\', 0), 1);
}

TEST(GString, CompareNoCaseFoldsAsciiOnly) {
    struct Case { const char* a; const char* b; int sign; } cases[] = {
        {"CG\\Bg01.PNG", "cg\\bg01.png", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"\x83\x41", "\x83\x61", -1},  // ア and ヂ: trail bytes are never folded
        {"\x83\x41", "\x83\x41", 0},
        {"\x82\xA0z", "\x82\xA0Z", 0},
        {"", "", 0},
    };
    for (auto c : cases) {
        int r = GString(c.a).CompareNoCase(c.b);
        // Only the sign is compared here, reduced to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(GString(c.a).CompareNoCase(GString(c.b)), r);
    }
    // Null compares like empty text, and the result is the byte difference: 'a' - 0.
    EXPECT_EQ(GString("a").CompareNoCase(static_cast<const char*>(nullptr)), 'a');
}

TEST(GString, CuttingNeverSplitsADoubleByteCharacter) {
    // あい = 82 A0 82 A2; メメ = 83 81 83 81 (trail bytes in the lead range).
    struct Case { const char* text; char op; int a, b; const char* expected; } cases[] = {
        {"\x82\xA0\x82\xA2", 'L', 3, 0, "\x82\xA0"},
        {"\x82\xA0\x82\xA2", 'R', 3, 0, "\x82\xA2"},
        {"\x82\xA0\x82\xA2", 'L', 1, 0, ""},
        {"\x83\x81\x83\x81", 'L', 3, 0, "\x83\x81"},
        {"\x83\x81\x83\x81", 'R', 3, 0, "\x83\x81"},
        {"a\x83\x81\x83\x81", 'L', 4, 0, "a\x83\x81"},
        {"a\x83\x81\x83\x81", 'R', 2, 0, "\x83\x81"},
        {"a\x83\x81\x83\x81", 'R', 3, 0, "\x83\x81"},
        {"abcdef", 'L', 6, 0, "abcdef"},
        {"abcdef", 'R', 9, 0, "abcdef"},
        {"abcdef", 'L', -1, 0, "abcdef"},
        {"abcdef", 'L', 0, 0, ""},
        {"abcdef", 'R', 0, 0, ""},
        {"abcdef", 'M', -2, 5, "abc"},
        {"abcdef", 'M', 2, 10, "cdef"},
        {"abcdef", 'M', 1, 3, "bcd"},
        {"abcdef", 'M', 0, 10, "abcdef"},
        {"abcdef", 'M', -5, 3, "abcdef"},
        {"abcdef", 'M', 2, 0, "abcdef"},
        {"a\x82\xA0\x82\xA2", 'M', 2, 3, "\x82\xA2"},
    };
    for (auto c : cases) {
        GString s(c.text);
        if (c.op == 'L') s.Left(c.a);
        if (c.op == 'R') s.Right(c.a);
        if (c.op == 'M') s.Mid(c.a, c.b);
        EXPECT_EQ(Text(s), c.expected) << c.text << ' ' << c.op << c.a << ',' << c.b;
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], '\0');
    }
}

TEST(GString, SplitTestScansFromTheStart) {
    GString s("\x83\x81\x83\x81");
    // 0x81 is a trail byte here but could also be a lead byte, so looking at the neighbouring byte
    // cannot decide. Counting pairs from the start puts 1 and 3 inside a character.
    EXPECT_TRUE(s.IsSplitDbcs(1));
    EXPECT_FALSE(s.IsSplitDbcs(2));
    EXPECT_TRUE(s.IsSplitDbcs(3));
    EXPECT_FALSE(s.IsSplitDbcs(0));
    EXPECT_FALSE(s.IsSplitDbcs(40));
}

TEST(GString, FillKeepsLengthAndTerminatesBuffer) {
    GString s("ab");
    s.Fill('x');
    EXPECT_EQ(s.GetLength(), 2);
    // Fill writes the whole capacity of 32 except the last byte, so the C string is 31 long while
    // the length stays 2.
    EXPECT_EQ(std::string(s.GetBuffer()), std::string(31, 'x'));
}
