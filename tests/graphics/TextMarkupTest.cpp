// Message markup to control codes and plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "graphics/TUFontControl.h"

namespace {

// Feeds marked-up message text to the shared g_Font and checks the two results that run side by
// side: a stream of 16-bit codes and the plain text its character codes stand for. The table pairs
// each text with its expected stream, plain text and count; Layout runs one text, and Codes copies
// the stream back up to its end code. Ruby entries collect in g_Font rather than in the fixture's
// buffers, so ClearText(1) has to empty them before a text whose entries matter. The later tests
// overfill the stream, the ruby table and one ruby text in turn.
struct MarkupCase {
    const char* what;
    std::string text;
    // With 1, a break written "@nl" disappears together with its letter l, while a bare "@n" still
    // breaks the line. With 0, both give CodeLineBreak.
    uint8_t dropJoined;
    std::vector<uint16_t> codes;  // without the end code
    std::string plain;
    // LayoutText's return value: the bytes of plain text, but without literal at signs. "a@@b"
    // leaves three bytes, "a@b", and counts 2; two kanji and a z count 5.
    int counted;
};

// One such code stands for a whole character, whether it takes one byte or two in the plain text.
const uint16_t C = CodeChar;

// 漢字 (8A BF 8E 9A) with the ruby かんじ (82 A9 82 F1 82 B6).
const std::string kKanji = "\x8a\xbf\x8e\x9a";
const std::string kKana = "\x82\xa9\x82\xf1\x82\xb6";

// An eight-digit colour becomes two parameter words, high half first: FF0000FF gives FF00, 00FF.
// Missing digits leave the value small, so "@c12" is 0000, 0012.
const MarkupCase kCases[] = {
    {"speaker and text", "@aAB@m\x81u", 0, {CodeName, C, C, CodeNameEnd, C}, "AB\x81u", 4},
    // The full-width space ends in 40, the at sign: it is no code start.
    {"no speaker", "\x81\x40@kxy", 0, {C, CodeNoSpeaker, C, C}, "\x81\x40xy", 4},
    {"line break", "a@nb", 0, {C, CodeLineBreak, C}, "ab", 2},
    {"joined break kept", "a@nlb", 0, {C, CodeLineBreak, C}, "ab", 2},
    {"joined break dropped", "a@nlb", 1, {C, C}, "ab", 2},
    {"plain break in the backlog", "a@nb", 1, {C, CodeLineBreak, C}, "ab", 2},
    {"margin, half line, reset", "@l@b@r", 0, {CodeLeftMargin, CodeHalfLine, CodeReset}, "", 0},
    {"text colour", "@cFF0000FFx", 0, {CodeTextColour, 0xFF00, 0x00FF, C}, "x", 1},
    {"shadow colour, lower case", "@s80a1b2c3", 0, {CodeShadowColour, 0x80A1, 0xB2C3}, "", 0},
    {"wrong digits count 0", "@cZZ112233", 0, {CodeTextColour, 0x0011, 0x2233}, "", 0},
    {"width and height", "@w1A@h0f", 0, {CodeGlyphWidth, 0x1A, CodeGlyphHeight, 0x0F}, "", 0},
    {"unknown code vanishes with its letter", "@xq", 0, {C}, "q", 1},
    {"literal at sign", "a@@b", 0, {C, C, C}, "a@b", 2},
    {"literal after a trail 40", "\x81\x40@@", 0, {C, C}, "\x81\x40@", 2},
    {"ruby", "@[" + kKanji + ":" + kKana + "]z", 0, {CodeRuby, C, C, C}, kKanji + "z", 5},
    {"ruby without text", "@[" + kKanji + "]", 0, {CodeRuby, C, C}, kKanji, 4},
    // Hostile endings: nothing is read past the end of the text.
    {"trailing at sign", "ab@", 0, {C, C}, "ab", 2},
    {"lone lead byte", "a\x82", 0, {C}, "a", 1},
    {"short colour", "@c12", 0, {CodeTextColour, 0x0000, 0x0012}, "", 0},
    {"short width", "@w", 0, {CodeGlyphWidth, 0}, "", 0},
    {"unterminated ruby", "@[" + kKanji + ":\x82\xa9", 0, {CodeRuby, C, C}, kKanji, 4},
    {"ruby cut at a lone lead", "@[\x8a\xbf\x8e", 0, {CodeRuby, C}, "\x8a\xbf", 2},
    {"empty", "", 0, {}, "", 0},
};

class TextMarkup : public ::testing::Test {
protected:
    void SetUp() override { g_Font.ClearText(1); }
    int Layout(const std::string& text, uint8_t drop = 0) {
        return g_Font.LayoutText(text.c_str(), codes_, plain_, drop, 24);
    }
    // Parameter words are compared with CodeEnd as well, so a case must not use a parameter of
    // that value: the copy would stop there.
    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> out;
        for (int i = 0; i < kMaxTextChars && codes_[i] != CodeEnd; ++i) out.push_back(codes_[i]);
        return out;
    }
    uint16_t codes_[kMaxTextChars];
    char plain_[TUFontControl::kPlainSize];
};

}  // namespace

TEST_F(TextMarkup, TurnsEveryCodeIntoItsStream) {
    for (const MarkupCase& c : kCases) {
        SCOPED_TRACE(c.what);
        g_Font.ClearText(1);
        EXPECT_EQ(Layout(c.text, c.dropJoined), c.counted);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(std::string(plain_), c.plain);
    }
}

TEST_F(TextMarkup, RubyEntriesHoldTheTextAndTheBaseWidth) {
    Layout("@[" + kKanji + ":" + kKana + "]@[\x82\xa0:\x82\xa2]");
    ASSERT_EQ(g_Font.GetRubyCount(), 2u);
    EXPECT_EQ(std::string(g_Font.GetRuby(0).text), kKana);
    // Two double-byte characters at the glyph size of 24 that Layout passes; the second base has
    // one, hence 24.
    EXPECT_EQ(g_Font.GetRuby(0).baseWidth, 48);
    EXPECT_EQ(g_Font.GetRuby(1).baseWidth, 24);
    g_Font.ClearText(1);
    EXPECT_EQ(g_Font.GetRubyCount(), 0u);
}

TEST_F(TextMarkup, BuffersAndTablesAreBounded) {
    // Characters: the stream holds 999 codes and its end.
    Layout(std::string(3000, 'a'));
    EXPECT_EQ(Codes().size(), size_t(kMaxTextChars - 1));
    EXPECT_EQ(std::string(plain_).size(), size_t(kMaxTextChars - 1));

    // A code with parameters never has its words cut off.
    std::string colours;
    // 400 codes of three words each make 1200, more than the 999 the stream can hold.
    for (int i = 0; i < 400; ++i) colours += "@cFFFFFFFF";
    Layout(colours);
    const auto codes = Codes();
    EXPECT_EQ(codes.size() % 3, 0u);
    EXPECT_EQ(codes.back(), 0xFFFF);

    // Past 100 entries the base shows without ruby.
    std::string many;
    for (int i = 0; i < 101; ++i) many += "@[\x82\xa0:\x82\xa2]";
    g_Font.ClearText(1);
    Layout(many);
    EXPECT_EQ(g_Font.GetRubyCount(), uint32_t(TUFontControl::kRubyCount));
    const auto withRuby = Codes();
    EXPECT_EQ(withRuby.size(), 201u);  // 100 x (ruby, char) + one char
    EXPECT_EQ(withRuby.back(), C);

    // A ruby text longer than its entry is cut, terminated.
    std::string longRuby = "@[\x82\xa0:";
    // 1400 bytes of ruby text. The size check below is strict because the terminator needs a byte
    // of the entry too.
    for (int i = 0; i < 700; ++i) longRuby += "\x82\xa2";
    g_Font.ClearText(1);
    Layout(longRuby + "]");
    EXPECT_LT(std::string(g_Font.GetRuby(0).text).size(), sizeof(RubyEntry::text));
}

TEST(TextMarkupHex, DigitValues) {
    // 'g' and '@' sit right beside the valid ranges, just after 'f' and just before 'A', so a
    // range test that is off by one shows up here.
    const std::pair<char, int> digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'g', 0}, {'@', 0}};
    for (auto [c, v] : digits) EXPECT_EQ(TUFontControl::HexDigit(c), v) << c;
}
