// Glyphs from the installed Japanese font (fonts-ipafont-gothic).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Glyphs.h"
#include "platform/Platform.h"

namespace {

// Each test starts from a fresh SetUp that picks the real platform, so faces found in one test are
// not what the next one relies on by way of glyphs_.
class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseReal();
        // This points at the rasteriser current at this moment. A test that calls UseReal again
        // must go through plat::Glyphs() from then on.
        glyphs_ = &plat::Glyphs();
        const auto families = glyphs_->FontFamilies();
        // Skipping in SetUp keeps the test body from running, so a machine without the font
        // reports a skip instead of a row of failed metrics.
        if (std::find(families.begin(), families.end(), plat::kFaceMsGothic) == families.end())
            GTEST_SKIP() << "no Japanese Gothic font installed (fonts-ipafont-gothic)";
    }
    // The width passed is that of a half cell, half the height: height 24 gives 12, so a
    // full-width character advances 24 and a half-width one 12.
    std::unique_ptr<plat::Font> Make(int height, const char* face = plat::kFaceMsGothic) {
        return glyphs_->CreateFont({face, height, height / 2, 400});
    }

    plat::GlyphRasteriser* glyphs_ = nullptr;
};

struct CharCase {
    const char* what;
    uint16_t code;
    int advance;  // in half cells of a 24-pixel font
    bool ink;
};

}  // namespace

TEST_F(GlyphTest, RendersJapaneseAndAsciiCharactersInTheirCells) {
    auto font = Make(24);
    ASSERT_TRUE(font);
    const plat::FontMetrics& fm = font->Metrics();
    const CharCase cases[] = {
        {"hiragana a", 0x82A0, 2, true},
        {"katakana so, trail byte 5C", 0x835C, 2, true},
        {"wave dash 81 60", 0x8160, 2, true},
        {"half-width katakana a", 0xB1, 1, true},
        {"ASCII A", 0x41, 1, true},
        {"ASCII space", 0x20, 1, false},
        {"ideographic space", 0x8140, 2, false},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        plat::GlyphBitmap g;
        ASSERT_TRUE(font->Render(c.code, &g));
        // One half cell is 12 pixels here, so hiragana with advance 2 must step 24 and ASCII with
        // advance 1 must step 12.
        EXPECT_EQ(g.metrics.cellIncX, c.advance * 12);
        // A blank character still renders successfully and advances, but has an empty box and no
        // bits. The loop moves on because the maximum below needs at least one byte.
        if (!c.ink) {
            EXPECT_EQ(g.metrics.blackBoxX, 0);
            EXPECT_TRUE(g.bits.empty());
            continue;
        }
        ASSERT_GT(g.metrics.blackBoxX, 0);
        EXPECT_EQ(g.pitch % 4, 0);
        // There is one byte per pixel, with rows padded to a multiple of four: a box 21 wide needs
        // a pitch of at least 24.
        EXPECT_GE(g.pitch, g.metrics.blackBoxX);
        ASSERT_EQ(g.bits.size(), size_t(g.pitch) * size_t(g.metrics.blackBoxY));
        EXPECT_EQ(*std::max_element(g.bits.begin(), g.bits.end()), 64);  // full coverage somewhere, 65 levels
        // Inside the cell: not above the ascent, not below the descent.
        EXPECT_LE(g.metrics.originY, fm.ascent);
        // originY counts upwards from the baseline to the top of the box, so the difference is the
        // part below it: a box 22 high with originY 20 reaches 2 below.
        EXPECT_LE(g.metrics.blackBoxY - g.metrics.originY, fm.descent);
        EXPECT_GE(g.metrics.originX, 0);
        EXPECT_LE(g.metrics.originX + g.metrics.blackBoxX, g.metrics.cellIncX + 1);
        // Measuring without drawing has to agree with Render, or text laid out by one would not
        // fit the glyphs of the other.
        plat::GlyphMetrics measured;
        ASSERT_TRUE(font->Measure(c.code, &measured));
        EXPECT_EQ(measured.blackBoxX, g.metrics.blackBoxX);
        EXPECT_EQ(measured.originY, g.metrics.originY);
    }
    // ソ is its own glyph, not the ASCII backslash its trail byte spells.
    plat::GlyphBitmap so, backslash;
    ASSERT_TRUE(font->Render(0x835C, &so));
    ASSERT_TRUE(font->Render(0x5C, &backslash));
    EXPECT_NE(so.bits, backslash.bits);
}

TEST_F(GlyphTest, MetricsFollowTheRequestedCellHeight) {
    for (int height : {12, 16, 24, 32, 48}) {
        SCOPED_TRACE(height);
        auto font = Make(height);
        ASSERT_TRUE(font);
        const plat::FontMetrics& m = font->Metrics();
        EXPECT_EQ(m.height, height);
        EXPECT_EQ(m.ascent + m.descent, height);
        EXPECT_GT(m.ascent, m.descent);
        EXPECT_GT(m.descent, 0);
        EXPECT_EQ(m.averageCharWidth, height / 2);
        plat::GlyphMetrics a;
        ASSERT_TRUE(font->Measure(0x82A0, &a));
        // A full-width advance is two half cells, which is the height again; one pixel is left for
        // rounding.
        EXPECT_NEAR(a.cellIncX, height, 1);
        EXPECT_LE(a.blackBoxY, height);
    }
    // Twice the width doubles the advance: the face is stretched, not re-chosen.
    auto wide = glyphs_->CreateFont({plat::kFaceMsGothic, 24, 24, 400});
    plat::GlyphMetrics a;
    ASSERT_TRUE(wide->Measure(0x82A0, &a));
    // The width given is 24 instead of the usual 12 while the height stays 24, so two half cells
    // make 48.
    EXPECT_NEAR(a.cellIncX, 48, 1);
}

TEST_F(GlyphTest, MissingFacesResolveToTheInstalledGothicAndBadCodesAreRefused) {
    const auto families = glyphs_->FontFamilies();
    // This face is listed among the families, yet the loop below shows that it draws the same bits
    // as IPAGothic.
    EXPECT_NE(std::find(families.begin(), families.end(), plat::kFaceDfRoundGothic), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
    plat::GlyphBitmap reference;
    ASSERT_TRUE(Make(24, "IPAGothic")->Render(0x82A0, &reference));
    for (const char* face : {plat::kFaceMsGothic, plat::kFaceDfRoundGothic, ""}) {
        plat::GlyphBitmap g;
        ASSERT_TRUE(Make(24, face)->Render(0x82A0, &g));
        EXPECT_EQ(g.bits, reference.bits);
    }
    auto font = Make(24);
    plat::GlyphMetrics m;
    // In CP932 terms: a lead byte alone, a first byte 41 that leads no pair, a trail byte 20 below
    // the range, and a trail byte FF above it.
    for (uint16_t bad : {uint16_t(0x81), uint16_t(0x4141), uint16_t(0x8120), uint16_t(0xFCFF)})
        EXPECT_FALSE(font->Measure(bad, &m)) << std::hex << bad;
}

TEST_F(GlyphTest, FacesFoundInTheBackgroundAnswerAsThoseFoundOnDemand) {
    // This list and bitmap a come from the first rasteriser without Prepare, as the reference for
    // the one prepared below.
    const auto onDemand = glyphs_->FontFamilies();
    plat::GlyphBitmap a, b;
    ASSERT_TRUE(Make(24)->Render(0x82A0, &a));
    plat::UseReal();  // a rasteriser of its own
    plat::Glyphs().Prepare();
    plat::Glyphs().Prepare();  // a second start changes nothing
    // The question follows Prepare at once, so the answer must be complete whether or not the
    // background search has finished.
    EXPECT_EQ(plat::Glyphs().FontFamilies(), onDemand);
    ASSERT_TRUE(plat::Glyphs().CreateFont({plat::kFaceMsGothic, 24, 12, 400})->Render(0x82A0, &b));
    EXPECT_EQ(a.bits, b.bits);
    // Started and never asked: its end waits for the search and frees it.
    plat::UseReal();
    plat::Glyphs().Prepare();
    plat::UseReal();
}
