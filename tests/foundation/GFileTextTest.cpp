/*
 * Checks the text buffer and the log by exact bytes. Text is written into a buffer of fixed size,
 * saved up to the cursor, loaded again and read line by line until the cursor meets the buffer's
 * size. Column and line count are worked out from the bytes before the cursor, so the tests place
 * it on purpose. The log test shares the temporary folder helper and compares the whole file after
 * several writes.
 */
#include "foundation/GFileText.h"

#include <gtest/gtest.h>

#include "foundation/GFileLog.h"
#include "TempFolder.h"

TEST(GFileText, WriteSaveLoadRead) {
    TempFolder tmp;
    GFileText t;
    ASSERT_EQ(t.Create(100), 0u);
    EXPECT_EQ(t.WriteLine("800"), 0u);
    EXPECT_EQ(t.WriteString("10"), 0u);
    // Save writes 7 bytes, not the 100 created: 3 for "800", 2 for CR LF, 2 for "10". Loading by a
    // lower-case name must find the same file.
    ASSERT_EQ(t.Save(tmp.Engine("SceDebugWindowSetting.ini").c_str()), 0u);
    EXPECT_EQ(tmp.Get("SceDebugWindowSetting.ini"), "800\r\n10");

    GFileText r;
    ASSERT_EQ(r.Load(tmp.Engine("scedebugwindowsetting.ini").c_str()), 0u);
    char line[200];
    EXPECT_STREQ(r.ReadLine(line, sizeof line), "800");
    EXPECT_STREQ(r.ReadLine(line, sizeof line), "10");
    EXPECT_EQ(r.GetCursor(), r.GetMemSize());
    EXPECT_STREQ(r.ReadLine(line, sizeof line), "");

    GFileText empty;
    empty.Create(10);
    EXPECT_EQ(empty.Save(tmp.Engine("e.ini").c_str()), GFileStatus::kZeroCount);
    EXPECT_EQ(tmp.Get("e.ini"), "");
}

TEST(GFileText, WritesKeepTheLastByteFree) {
    GFileText t;
    t.Create(10);
    EXPECT_EQ(t.WriteString("123456789"), 0u);
    // Nine of ten bytes are used, and CR LF would need two more.
    EXPECT_EQ(t.WriteNewlines(1), GFileStatus::kEnd);
    t.SetCursor(0);
    EXPECT_EQ(t.WriteString("1234567890"), GFileStatus::kEnd);
    EXPECT_EQ(t.GetCursor(), 0u);
    EXPECT_EQ(t.WriteLine("12345678"), GFileStatus::kEnd);  // text stays, line end refused
    EXPECT_EQ(t.GetCursor(), 8u);
    EXPECT_EQ(t.PadToColumn(10), GFileStatus::kEnd);
    EXPECT_EQ(t.PadToColumn(9), 0u);
    EXPECT_EQ(t.GetColumn(), 9u);
    // A column left of the cursor moves the cursor back instead of padding.
    EXPECT_EQ(t.PadToColumn(2), 0u);
    EXPECT_EQ(t.GetCursor(), 2u);
    EXPECT_EQ(t.GetMemBuffer()[9], 0);
    GFileText none;
    EXPECT_EQ(none.WriteString("a"), GFileStatus::kNoBuffer);
    EXPECT_EQ(none.GetColumn(), 0u);
    EXPECT_EQ(none.GetLineCount(), 0u);
    EXPECT_EQ(none.ReadLine(nullptr, 1), nullptr);
}

TEST(GFileText, ColumnsAndLineCounts) {
    GFileText t;
    t.Create(64);
    t.WriteString("ab\r\ncde");
    EXPECT_EQ(t.GetColumn(), 3u);
    EXPECT_EQ(t.GetLineCount(), 1u);
    // Overwriting turns the buffer into "abc\ncde". No line end lies before the cursor, so the
    // column counts from the buffer's start.
    t.SetCursor(0);
    t.WriteString("abc");
    EXPECT_EQ(t.GetColumn(), 3u);
    t.SetCursor(0);
    t.WriteString("\nx");
    EXPECT_EQ(t.GetColumn(), 1u);
    t.Create(64);
    t.SetCursor(0);
    t.WriteString("a\r\nb\r\n");
    EXPECT_EQ(t.GetLineCount(), 2u);
    t.SetCursor(6);
    EXPECT_EQ(t.GetLineCount(), 2u);
    // The CR already counts as a line end here; once the LF is also behind the cursor, the pair
    // still counts once.
    t.SetCursor(2);  // between CR and LF
    EXPECT_EQ(t.GetLineCount(), 1u);
    t.SetCursor(0);
    t.WriteNewlines(3);
    EXPECT_EQ(t.GetLineCount(), 3u);
}

TEST(GFileText, ReadLineStaysInsideTheBuffer) {
    // A maximum of 4 leaves room for 3 characters and the terminator, so "abcdef" comes back as
    // "abc", then "def".
    struct Case { std::string data; int32_t maximum; std::vector<std::string> lines; } cases[] = {
        {"a\r", 200, {"a"}},             // a final lone CR
        {"a\rb", 200, {"a", "b"}},
        {"a\nb\r\n", 200, {"a", "b"}},
        {"abcdef", 4, {"abc", "def"}},
        {"\r\n\r\n", 200, {"", ""}},
    };
    for (const auto& c : cases) {
        GFileText t;
        // The buffer is exactly as long as the data, so no terminator follows and ReadLine has to
        // stop by size.
        t.Alloc(static_cast<uint32_t>(c.data.size()));
        t.WriteMem(c.data.data(), static_cast<uint32_t>(c.data.size()));
        t.SetCursor(0);
        std::vector<std::string> lines;
        char out[201];
        while (t.GetCursor() < t.GetMemSize()) lines.push_back(t.ReadLine(out, c.maximum));
        EXPECT_EQ(lines, c.lines) << c.data;
        EXPECT_EQ(t.GetCursor(), t.GetMemSize());
    }
}

TEST(GFileLog, AppendsLinesAndKeepsTheFileClosed) {
    TempFolder tmp;
    GFileLog log;
    EXPECT_EQ(log.WriteLine("x", 0), GFileStatus::kOpenFailed);  // no name
    ASSERT_EQ(log.SetFileName(tmp.Engine("compile.log").c_str()), 0u);
    EXPECT_EQ(log.WriteLine("first", 0), 0u);
    EXPECT_EQ(log.WriteLine("\x83\x5C\x83\x74\x83\x67", 2), 0u);
    EXPECT_EQ(log.WriteNewlines(0), 0u);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(tmp.Get("compile.log"), "first\r\n\x83\x5C\x83\x74\x83\x67\r\n\r\n\r\n");
    EXPECT_EQ(log.WriteLine("", 3), GFileStatus::kZeroCount);  // nothing after it
    // 5 + 2 + 6 + 6 = 19 bytes: the refused write added none of its 3 line ends.
    EXPECT_EQ(tmp.Get("compile.log").size(), 19u);
    log.Enable();
    EXPECT_TRUE(log.IsEnabled());
    log.Disable();
    EXPECT_FALSE(log.IsEnabled());
}
