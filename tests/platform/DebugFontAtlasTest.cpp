// The debug windows' font holds every kind of character a Shift-JIS
// scenario line can carry.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/imgui/DebugFontAtlas.h"

namespace {

// Asks the atlas for size 12, builds it and looks up one sample from each group of characters. The
// order is fixed: Want, then Build, then Font. Without the Japanese face the test is skipped.
TEST(DebugFontAtlas, HoldsTheCharactersOfShiftJisText) {
    const auto families = plat::Glyphs().FontFamilies();
    if (std::find(families.begin(), families.end(), plat::kFaceMsGothic) == families.end()) {
        GTEST_SKIP() << "no Japanese Gothic face";
    }
    plat::imgui::DebugFontAtlas fonts;
    EXPECT_TRUE(fonts.Want(12));
    // Want is true only for a size not asked for yet.
    EXPECT_FALSE(fonts.Want(12));
    ASSERT_TRUE(fonts.Build());
    const ImFont* font = fonts.Font(12);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->FontSize, 12.0f);
    const struct {
        ImWchar c;
        const char* what;
    } cases[] = {
        {u'A', "ASCII"},
        {u'ぁ', "first hiragana, right after an unassigned pair"},
        {u'あ', "hiragana"},
        {u'ン', "katakana"},
        {u'ｱ', "half-width katakana (one byte)"},
        {u'＊', "full-width symbol"},
        {u'実', "level 1 kanji"},
        {u'弌', "level 2 kanji"},
        {u'①', "NEC special character"},
        {u'髙', "IBM extension"},
    };
    // The plain lookup would return the fallback glyph for a missing character and hide the gap;
    // this one returns null.
    for (const auto& c : cases) EXPECT_NE(font->FindGlyphNoFallback(c.c), nullptr) << c.what;
}

}  // namespace
