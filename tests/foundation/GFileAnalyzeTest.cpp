/*
 * Feeds short texts to the plain scanner and to the C++ one and compares the words, line counts
 * and numbers that come back. Over puts the text into the scanner's own memory buffer and rewinds
 * it, and Words then drains it through NextToken until the status is no longer 0. The C++ scanner
 * adds comments, quoted strings and number readers to what the plain one does. A scanner keeps its
 * position and line count between calls, so a test either builds a new one for each text or seeks
 * back to the start.
 */
#include "foundation/GFileAnalyzeCpp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scanner over the given bytes.
template <typename Scanner>
std::unique_ptr<Scanner> Over(const std::string& text) {
    // The buffer has exactly the size of the text, with no NUL added, so a word at the end of the
    // text has to stop at the buffer's size. WriteMem leaves the cursor behind the text, hence the
    // Seek before scanning.
    auto s = std::make_unique<Scanner>();
    s->Alloc(static_cast<uint32_t>(text.size()));
    if (!text.empty()) s->WriteMem(text.data(), static_cast<uint32_t>(text.size()));
    s->Seek(0);
    return s;
}

std::vector<std::string> Words(GFileAnalyze& s) {
    std::vector<std::string> words;
    char word[GFileAnalyze::kWordSize];
    while (s.NextToken(word) == 0) words.push_back(word);
    return words;
}

using W = std::vector<std::string>;

}  // namespace

TEST(GFileAnalyze, WordsAndLineCounts) {
    // A CR LF pair and a bare LF both count as one line, also inside comments and quotes. A line
    // comment takes its line end with it and does not part words, so abc and def around one join
    // to abcdef, while a quote does part them: x"y"z gives three words. An unclosed comment or
    // string simply runs to the end of the text.
    struct Case { std::string text; bool cpp; W words; uint32_t line; } cases[] = {
        {"a, b\r\nc", false, {"a", "b", "c"}, 1},
        {"a\nb\n", false, {"a", "b"}, 2},                         // a bare LF counts once
        {"a\n\n\nb", false, {"a", "b"}, 3},
        {std::string("a\0b", 3), false, {"a"}, 0},                 // a NUL ends the text
        {"x = 1 // note\r\ny", true, {"x", "=", "1", "y"}, 1},
        {"x /* a\r\n b */ y", true, {"x", "y"}, 1},
        {"abc// c\r\ndef", true, {"abcdef"}, 1},
        {"\"a b\" c", true, {"a b", "c"}, 0},
        {"\"a\nb\"\n", true, {"a\nb"}, 2},
        {"x\"y\"z", true, {"x", "y", "z"}, 0},
        {"/* open", true, {}, 0},
        {"a // open", true, {"a"}, 0},
        {"\"open", true, {"open"}, 0},
        {"a / b/", true, {"a", "/", "b/"}, 0},
        {"// x\n// y\nz", true, {"z"}, 2},
        {"\x83\x5C\x82\xA0 \x83\x41", false, {"\x83\x5C\x82\xA0", "\x83\x41"}, 0},
        {"", false, {}, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GFileAnalyze> s;
        if (c.cpp) s = Over<GFileAnalyzeCpp>(c.text);
        else s = Over<GFileAnalyze>(c.text);
        EXPECT_EQ(Words(*s), c.words) << c.text;
        EXPECT_EQ(s->GetLine(), c.line) << c.text;
    }
}

TEST(GFileAnalyze, MaximumIsHonouredInEveryForm) {
    // The maximum includes the terminating NUL, so 4 leaves room for three characters. The rest of
    // a cut plain word comes back as the next word, abc then def. A maximum of 1 has room for the
    // NUL alone and yields no word.
    struct Case { std::string text; bool cpp; int32_t maximum; W words; } cases[] = {
        {"abcdef g", false, 4, {"abc", "def", "g"}},
        {"abcdef g", true, 4, {"abc", "def", "g"}},
        {"\"abcdef\" g", true, 4, {"abc", "g"}},  // the rest of a cut string is passed over
        {"\"abc\" g", true, 4, {"abc", "g"}},
        {"ab", false, 1, {}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GFileAnalyze> s;
        if (c.cpp) s = Over<GFileAnalyzeCpp>(c.text);
        else s = Over<GFileAnalyze>(c.text);
        W words;
        char out[16];
        // Bounded, so that a scanner which keeps reporting success without moving on fails the
        // comparison instead of hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            std::memset(out, '#', sizeof out);
            if (s->NextToken(out, c.maximum) != 0) break;
            // With a maximum of 4 the bytes 0 to 3 belong to the scanner, and byte 4 must still
            // hold the fill mark.
            EXPECT_EQ(out[c.maximum], '#') << "wrote past the destination";
            if (out[0]) words.push_back(out);
        }
        EXPECT_EQ(words, c.words) << c.text << " max " << c.maximum;
    }
    // The forms without a maximum cut at the word size.
    auto s = Over<GFileAnalyzeCpp>(std::string(3000, 'w'));
    std::vector<char> out(GFileAnalyze::kWordSize + 8, '#');
    ASSERT_EQ(s->NextToken(out.data()), 0u);
    EXPECT_EQ(std::strlen(out.data()), size_t{GFileAnalyze::kWordSize - 1});
    EXPECT_EQ(out[GFileAnalyze::kWordSize], '#');
}

TEST(GFileAnalyze, StatusWithoutTextOrOut) {
    GFileAnalyze none;
    char word[8] = "x";
    EXPECT_EQ(none.NextToken(word), GFileStatus::kNotReady);
    // The null check comes before the check for a text: this scanner has none, yet the status is
    // kNullArgument.
    EXPECT_EQ(none.NextToken(nullptr), GFileStatus::kNullArgument);
    EXPECT_EQ(none.SetSeparators(nullptr), GFileStatus::kNullArgument);
    auto s = Over<GFileAnalyze>("a;b c");
    EXPECT_EQ(s->SetSeparators(";"), 0u);
    // A new set of separators replaces the old one, so the space now stays inside the second word.
    EXPECT_EQ(Words(*s), (W{"a", "b c"}));
    EXPECT_EQ(s->NextToken(word), GFileStatus::kEnd);
    EXPECT_STREQ(word, "");
    s->SetDefaultSeparators();
    s->Seek(0);
    EXPECT_EQ(Words(*s), (W{"a;b", "c"}));
}

TEST(GFileAnalyzeCpp, NumberReaders) {
    // One column of doubles serves all the readers because a double holds every 32-bit integer
    // exactly. In the mark notation o and * stand for 1 and - for 0, so o-o is binary 101, or 5.
    // ReadInt takes a leading - as a sign and gets 0 from -o, where ReadUInt gets 1. ReadHex8 uses
    // eight digits at most and knows no 0x prefix, so 0x12 stops at the x and gives 0.
    struct Case { const char* word; char reader; double value; } cases[] = {
        {"0x1A", 'i', 26}, {"0X1a", 'i', 26}, {"0b101", 'i', 5}, {"0B*-o", 'i', 5},
        {"o-o", 'i', 5}, {"-12", 'i', -12}, {"12a", 'i', 12}, {"-o", 'i', 0}, {"*", 'i', 0},
        {"4294967297", 'i', 1},  // wraps in 32 bits
        {"-o", 'u', 1}, {"*-*", 'u', 5}, {"0x10", 'u', 16}, {"42", 'u', 42}, {"x1", 'u', 0},
        {"0xff", 'h', 255}, {"ff", 'h', 255}, {"fg", 'h', 15},
        {"123456789", '8', 0x12345678}, {"0x12", '8', 0},
        {"1.5", 'f', 1.5}, {"1.5x", 'f', 1.5}, {"-0.25", 'f', -0.25}, {"1.2.3", 'f', 1.2}, {"7", 'f', 7},
    };
    for (const auto& c : cases) {
        auto s = Over<GFileAnalyzeCpp>(std::string(c.word) + " ");
        char word[GFileAnalyze::kWordSize];
        double got = 0;
        switch (c.reader) {
            case 'i': got = s->ReadInt(word); break;
            case 'u': got = s->ReadUInt(word); break;
            case 'h': got = s->ReadHex(word); break;
            case '8': got = s->ReadHex8(word); break;
            case 'f': got = s->ReadFloat(word); break;
        }
        EXPECT_DOUBLE_EQ(got, c.value) << c.word << " " << c.reader;
        // Digits that cannot be read are no error: x1 gives 0 with status 0.
        EXPECT_EQ(s->GetNumberStatus(), 0u);
        EXPECT_STREQ(word, c.word);
    }
    // With no word left the readers also return 0, and only GetNumberStatus tells this from a 0
    // that was read.
    auto s = Over<GFileAnalyzeCpp>("  // nothing but a comment\r\n");
    char word[GFileAnalyze::kWordSize];
    EXPECT_EQ(s->ReadInt(word), 0);
    EXPECT_EQ(s->GetNumberStatus(), GFileStatus::kEnd);
    EXPECT_EQ(s->ReadUInt(word), 0u);
    EXPECT_EQ(s->ReadHex(word), 0u);
    EXPECT_EQ(s->ReadHex8(word), 0u);
    EXPECT_EQ(s->ReadFloat(word), 0.0);
    EXPECT_EQ(s->GetNumberStatus(), GFileStatus::kEnd);
}
