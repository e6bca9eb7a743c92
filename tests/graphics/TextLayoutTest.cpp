// Laying out and setting text layers with the fixed-metric fake rasteriser:
// a 12 x 24 font gives double-byte cells 23 wide with an origin of 1, and
// the opening bracket's advance, the indent, is 24.
#include <filesystem>
#include <string>

#include "GraphicsFixture.h"
#include "app/TUSysConfig.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUSysAnime.h"
#include "lib/TempDataFolder.h"
#include "platform/PngCodec.h"
#include "scenario/SceneTestSupport.h"
#include "scenario/TUSceSystem.h"

namespace {

const std::string kA = "\x82\xa0";      // あ
const std::string kStop = "\x81\x42";   // 。
const std::string kSpace = "\x81\x40";  // full-width space
const std::string kName = "\x82\x60\x82\x61";  // ＡＢ

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

class TextLayout : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_Config.GetData()->textSpeed = 30;
        g_Font.ClearText(0);
        g_Font.ClearText(1);
    }

    struct Options {
        float x = 20;
        uint32_t mode = 0;
        int wrap = 792;
        uint8_t plain = 0;
        uint8_t noHanging = 0;
        int lineLimit = 0;
        float topClip = 0;
        uint8_t shadow = 1;
        uint8_t cursor = 1;
    };

    // As the message window draws: white on a black shadow at (x, 535),
    // 24-pixel glyphs, line spacing 14, first layer 3500, group 0.
    int32_t Draw(const std::string& markup, const Options& o) {
        TUFontControl::MakeTextRequest(request_, {1, 1, 1, 1}, {0, 0, 0, 1}, o.shadow, o.x, 535,
                                       1024, 100, 0, 14, 24, 24, o.mode);
        g_Font.LayoutText(markup.c_str(), codes_, plain_, o.plain, 24);
        return g_Font.DrawText(request_, codes_, 0, plain_, infos_, o.wrap, 3500, 12, 24, nullptr,
                               o.cursor, o.lineLimit, o.topClip, 0, o.plain, 0, o.noHanging);
    }
    int32_t Draw(const std::string& markup) { return Draw(markup, Options()); }

    // The character layer of plain-text character k (shadows interleaved).
    static const LayerRecord& Char(uint32_t k, bool shadow = true) {
        return Slot(shadow ? 3500 + 2 * k + 1 : 3500 + k);
    }
    static int CountLayers(int32_t group) {
        int n = 0;
        for (uint32_t i = 0; i < TU2DLayerControl::kLayerCount; ++i) {
            n += Slot(i).inUse && Slot(i).group == group;
        }
        return n;
    }

    TextRequest request_;
    uint16_t codes_[kMaxTextChars];
    char plain_[TUFontControl::kPlainSize];
    GlyphInfo infos_[kMaxTextChars];
};

TEST_F(TextLayout, SpeakerNameIsCentredAndTheTextWrapsToTheIndent) {
    EXPECT_EQ(Draw("@a" + kName + "@m" + Repeat(kA, 40)), 0);
    // The name: W = 2 x (23 + 1) = 48, x = (292 - 48) / 2 = 122.
    EXPECT_FLOAT_EQ(Char(0).x, 20 + 122 + 1);
    EXPECT_FLOAT_EQ(Char(0).y, 535 - 24);
    EXPECT_FLOAT_EQ(Slot(3500).x, Char(0).x + 1);  // its shadow, one pixel right and down
    EXPECT_FLOAT_EQ(Slot(3500).y, Char(0).y + 1);
    // The text: one line and 25 pixels lower, at x 0.
    EXPECT_FLOAT_EQ(Char(2).x, 21);
    EXPECT_FLOAT_EQ(Char(2).y, 535 + 24 + 14 + 25 - 24);
    // 33 characters fill 792 pixels; the 34th starts the next line at the indent.
    EXPECT_FLOAT_EQ(Char(2 + 32).x, 20 + 32 * 24 + 1);
    EXPECT_FLOAT_EQ(Char(2 + 33).x, 20 + 24 + 1);
    EXPECT_FLOAT_EQ(Char(2 + 33).y, Char(2).y + 24 + 14);
    // Each character's cell: its glyph's texture rectangle.
    const LayerRecord& c = Char(3);
    EXPECT_EQ(c.width, 23u);
    EXPECT_EQ(c.height, 24u);
    EXPECT_EQ(c.srcX, uint32_t(infos_[3].x));
    EXPECT_EQ(c.srcHeight, 24u);
    EXPECT_EQ(request_.lastLayer, 3500u + 2 * 41 + 1);
    EXPECT_EQ(CountLayers(0), 2 * 42);
}

TEST_F(TextLayout, NarrationStartsAtMinusTheIndent) {
    Options o;
    o.x = 60;
    Draw(kSpace + "@k" + Repeat(kA, 40), o);
    EXPECT_FLOAT_EQ(Char(0).x, 60);  // the space, on the first line
    EXPECT_FLOAT_EQ(Char(1).x, 60 - 24 + 1);
    EXPECT_FLOAT_EQ(Char(1).y, 535 + 63 - 24);
    // Without a name, wrapped lines start at minus the indent too.
    int k = 1;
    while (Char(k + 1).y == Char(1).y) ++k;
    EXPECT_FLOAT_EQ(Char(k + 1).x, 60 - 24 + 1);
}

TEST_F(TextLayout, HangingPunctuationOnlyInPlainLayoutAndOnceInARow) {
    struct Case {
        const char* what;
        uint8_t plain, noHanging;
        bool hangs;
    };
    const Case cases[] = {
        {"backlog: the stop stays on the full line", 1, 0, true},
        {"message window: it starts the next line", 0, 0, false},
        {"no hanging asked", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Font.ClearText(0);
        Options o;
        o.wrap = 120;  // five 24-pixel glyphs
        o.plain = c.plain;
        o.noHanging = c.noHanging;
        o.shadow = 0;
        Draw(Repeat(kA, 5) + kStop + kStop + kA, o);
        EXPECT_EQ(Char(5, false).y == Char(0, false).y, c.hangs);
        EXPECT_NE(Char(6, false).y, Char(0, false).y);  // a second stop never hangs
    }
}

TEST_F(TextLayout, LineLimitAndTopClip) {
    Options o;
    o.wrap = 120;
    o.plain = 1;
    o.shadow = 0;
    o.lineLimit = 1;
    Draw(Repeat(kA, 12), o);
    EXPECT_EQ(CountLayers(0), 5);  // drawing stops at the first wrap

    g_Font.ClearText(0);
    o.lineLimit = 0;
    o.topClip = 535 - 24 + 1;  // the first line's top lies above the clip
    Draw(Repeat(kA, 12), o);
    EXPECT_EQ(CountLayers(0), 7);
    EXPECT_FALSE(Char(4, false).inUse);
    EXPECT_FLOAT_EQ(Char(5, false).x, 21);  // the skipped ones still advanced the pen
}

TEST_F(TextLayout, FadeInDelaysFollowTheTextSpeed) {
    Options o;
    o.mode = 2;
    o.shadow = 0;
    const uint32_t now = Clock().TimeGetTime();
    Draw(Repeat(kA, 4), o);
    for (uint32_t k = 0; k < 4; ++k) {
        const LayerRecord& c = Char(k, false);
        EXPECT_EQ(c.animFlags, uint32_t(AnimAlpha | AnimDelayed | AnimFadeIn));
        EXPECT_EQ(c.delay - now, 25 * k);  // (30 - 5) x k
        EXPECT_EQ(c.endTime, 200u);
        EXPECT_FALSE(c.visible);
    }
    g_Font.ClearText(0);
    g_Config.GetData()->textSpeed = 3;
    Draw(Repeat(kA, 4), o);
    EXPECT_EQ(Char(3, false).delay - now, 0u);
    EXPECT_EQ(Char(3, false).endTime, 10u);
    Frame(16);
    Frame(16);
    EXPECT_TRUE(Char(3, false).visible);
    EXPECT_EQ(Char(3, false).animFlags, 0u);
    EXPECT_FALSE(g_Layers.IsGroupBusy(0));
}

TEST_F(TextLayout, ColourCodesAndReset) {
    Options o;
    o.shadow = 0;
    Draw("@cFF0000FF" + kA + "@r" + kA + "@c80FF0000" + kA, o);
    EXPECT_EQ(Char(0, false).vertices[0].diffuse, 0xFF0000FFu);  // blue
    EXPECT_EQ(Char(1, false).vertices[0].diffuse, 0xFFFFFFFFu);  // the request's white
    EXPECT_EQ(Char(2, false).vertices[0].diffuse, 0x80FF0000u);
    g_Font.ClearText(0);
    o.mode = 2;  // fading: the code's alpha gives way to the fade
    Draw("@cFF0000FF" + kA, o);
    EXPECT_EQ(Char(0, false).vertices[0].diffuse, 0x000000FFu);
}

TEST_F(TextLayout, LayersHoldTheTextTextureUntilTheirGroupIsCleared) {
    Draw(Repeat(kA, 3));
    TUTexture* texture = Char(0).texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(g_Textures.RefCount(texture), 6);  // three characters, three shadows
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_TRUE(g_Anime.HasPending());  // the click-wait cursor
    g_Font.ClearText(0);
    EXPECT_EQ(g_Textures.RefCount(texture), 0);
    EXPECT_TRUE(g_Textures.GetSlot(0).IsFree());
}

TEST_F(TextLayout, TheClickWaitCursorIsDrawnOnceTheTextHasShown) {
    // The request alone shows nothing: the frame's animation step draws the
    // cursor at (840, 685), 32 x 32, once the text's layers have stopped
    // fading in.
    TempDataFolder data;
    std::filesystem::create_directories(data.Host("cg"));
    ASSERT_TRUE(plat::SavePngFile(data.Host("cg/pAnimeCursor.png"), plat::Image(102, 34, 0xFFFFFFFFu)));
    scetest::LoadScanner(g_SceSystem.SourceScanner(), "SA CursorAnime1 0 pAnimeCursor 0 0 32 32 0 0 60 1 3 2 1 0\n");
    ASSERT_TRUE(g_SceSystem.CompileDefine() && g_SceSystem.ParseDefine());
    const uint32_t layer = 3000 + TUSysAnime::kCursorSlot;
    for (uint8_t cursor : {0, 1}) {
        SCOPED_TRACE(int(cursor));
        g_Anime.StopAll();
        Options o;
        o.cursor = cursor;
        Draw(Repeat(kA, 3), o);
        bool drawn = false;
        for (int i = 0; i < 200 && !drawn; ++i) {
            Frame(16);
            g_Anime.Update();
            for (const int32_t* n = g_Layers.GetDrawList(); *n >= 0; ++n) drawn = drawn || uint32_t(*n) == layer;
        }
        EXPECT_EQ(drawn, cursor == 1);
        if (!cursor) continue;
        const LayerRecord& c = Slot(layer);
        EXPECT_EQ(c.vertices[0].x, 839.5f);
        EXPECT_EQ(c.vertices[2].y, 685 - 0.5f + 32);
        EXPECT_FALSE(g_Layers.IsGroupBusy(0));
        g_Font.ClearText(0);
    }
    g_Anime.StopAll();
}

TEST_F(TextLayout, RubyIsCentredOverItsBaseAndFollowsAWrappedBase) {
    // 漢字 with かんじ: B = 48 = 12 x 4, three ruby characters: x + 6.
    const std::string ruby = "@[\x8a\xbf\x8e\x9a:\x82\xa9\x82\xf1\x82\xb6]";
    Draw(ruby);
    EXPECT_EQ(CountLayers(1), 6);
    // The ruby font is 6 x 12: cells 11 wide with an origin of 1.
    EXPECT_FLOAT_EQ(Slot(4401).x, 20 + 6 + 1);
    EXPECT_FLOAT_EQ(Slot(4401).y, 535 - 24 - 12);
    EXPECT_FLOAT_EQ(Slot(4403).x, 20 + 6 + 12 + 1);
    EXPECT_EQ(Slot(4401).group, 1);

    g_Font.ClearText(0);
    g_Font.ClearText(1);
    Options o;
    o.wrap = 120;
    o.plain = 1;
    o.shadow = 0;
    Draw(Repeat(kA, 5) + ruby, o);
    // The base wraps: its ruby goes to the start of the next line.
    EXPECT_FLOAT_EQ(Char(5, false).x, 20 + 1);
    EXPECT_FLOAT_EQ(Slot(4401).x, 20 + 6 + 1);
    EXPECT_FLOAT_EQ(Slot(4401).y, 535 + 24 + 14 - 24 - 12);
}

TEST_F(TextLayout, MeasuringGivesTheBoxAndTheLinesWithoutLayers) {
    TUFontControl::MakeTextRequest(request_, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, 100, 200, 0, 0, 0, 10,
                                   24, 24, 0);
    g_Font.LayoutText((Repeat(kA, 7) + "@n" + kA).c_str(), codes_, plain_, 1, 24);
    float box[4];
    EXPECT_EQ(g_Font.DrawTextB(request_, codes_, 70, plain_, infos_, 120, 3500, 12, 24, nullptr, 0,
                               0, 0, box),
              3);  // a wrap and a break: two lines passed, plus one
    EXPECT_EQ(CountLayers(70), 0);
    EXPECT_FLOAT_EQ(box[0], 101);
    EXPECT_FLOAT_EQ(box[1], 200 - 24);
    EXPECT_FLOAT_EQ(box[2], 101 + 4 * 24 + 23);
    EXPECT_FLOAT_EQ(box[3], 200 + 2 * 34);
    EXPECT_EQ(g_Font.DrawText(request_, nullptr, 0, plain_, infos_, 0, 0, 12, 24, nullptr, 0, 0,
                              0, 0, 0, 0, 0),
              -1);
}

TEST_F(TextLayout, TextLongerThanTheTextureRowsKeepsItsLayout) {
    // 60-pixel glyphs: 8 cells a texture row, 8 rows; the screen layout
    // does not depend on the packing, and cells past the texture get no layer.
    TUFontControl::MakeTextRequest(request_, {1, 1, 1, 1}, {0, 0, 0, 1}, 0, 0, 100, 0, 0, 0, 0,
                                   60, 60, 0);
    g_Font.LayoutText(Repeat(kA, 80).c_str(), codes_, plain_, 0, 60);
    g_Font.DrawText(request_, codes_, 5, plain_, infos_, 100000, 3500, 30, 60, nullptr, 0, 0, 0,
                    0, 1, 0, 0);
    EXPECT_EQ(infos_[8].y, 60);  // the 9th cell starts the second texture row
    EXPECT_EQ(infos_[8].x, 0);
    EXPECT_FLOAT_EQ(Slot(3509).x, Slot(3508).x + 60);
    EXPECT_EQ(CountLayers(5), 64);
    for (int k = 0; k < 80; ++k) {
        EXPECT_LE(infos_[k].clipped ? 0 : infos_[k].y + infos_[k].rowHeight, 512) << k;
    }
}
