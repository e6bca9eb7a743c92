// Fitting debug window texts into their controls: Japanese text breaks and
// cuts at whole characters, never inside one's UTF-8 bytes.
#include <gtest/gtest.h>

#include "platform/imgui/DebugTextLayout.h"

using namespace plat::imgui;

namespace {

// A half-width character 6 pixels, any other 12, as the debug font.
float Width(std::string_view s) {
    float w = 0;
    for (size_t i = 0; i < s.size(); i += Utf8CharLength(s.substr(i))) w += Utf8CharLength(s.substr(i)) == 1 ? 6 : 12;
    return w;
}

TEST(DebugTextLayout, FitsLinesAtWholeCharacters) {
    struct Case {
        const char* text;
        float width;
        Overflow overflow;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\ncd", 100, Overflow::Clip, {"ab", "cd"}},
        {"abcdef", 12, Overflow::Clip, {"abcdef"}},
        // The narrow shrink button: one character a line, top to bottom.
        {"ウィンドウ", 12, Overflow::Wrap, {"ウ", "ィ", "ン", "ド", "ウ"}},
        {"ウィンドウ", 30, Overflow::Wrap, {"ウィ", "ンド", "ウ"}},
        // Narrower than one character: still one character a line.
        {"ab", 3, Overflow::Wrap, {"a", "b"}},
        {"", 30, Overflow::Wrap, {""}},
        {"実行中のシナリオ", 60, Overflow::Ellipsis, {"実行中..."}},
        {"実行中", 60, Overflow::Ellipsis, {"実行中"}},
        {"line\r\n実行", 100, Overflow::Ellipsis, {"line", "実行"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitLines(c.text, c.width, c.overflow, Width), c.lines) << c.text << " in " << c.width;
    }
}

TEST(DebugTextLayout, StrayBytesCountAsOneCharacter) {
    EXPECT_EQ(Utf8CharLength("\xE5\xAE"), 1u);   // cut short
    EXPECT_EQ(Utf8CharLength("\xE5\x41\x41"), 1u);
    EXPECT_EQ(Utf8CharLength("\xE5\xAE\x9F"), 3u);
    EXPECT_EQ(Utf8CharLength(""), 0u);
}

}  // namespace
