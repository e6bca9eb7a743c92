// The engine on the real platform: the GL device on the offscreen driver
// and the installed Japanese font. A composed scene is compared with a
// committed picture (BRAMBLE_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "GoldenPicture.h"
#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "lib/TempDataFolder.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"

namespace fs = std::filesystem;

namespace {

using golden::Channel;
using golden::Gradient;

class RealDevice : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseReal();
        if (!golden::HasGothicFace()) GTEST_SKIP() << "no Japanese Gothic font installed (fonts-ipafont-gothic)";
        ASSERT_TRUE(golden::OpenRealDevice(data_.Host("cg")));
        g_Font.ClearText(0);
        g_Font.ClearText(1);
        std::strcpy(g_Config.GetData()->fontFace, plat::kFaceMsGothic);
    }
    void TearDown() override {
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        plat::UseFakes();
    }

    void Picture(const char* name, const plat::Image& image) {
        ASSERT_TRUE(plat::SavePngFile(data_.Host("cg/") + name + ".png", image));
    }
    static void Put(uint32_t number, const char* name, float x, float y, int32_t group = 100) {
        LayerRecord r;
        r.number = number;
        r.group = group;
        r.visible = 1;
        r.alpha = 1;
        r.colour = {255, 255, 255, 255};
        r.x = x;
        r.y = y;
        r.texture = g_Textures.LoadTexture(nullptr, name, 0, 1);
        ASSERT_NE(r.texture, nullptr) << name;
        r.width = r.srcWidth = uint32_t(r.texture->Width());
        r.height = r.srcHeight = uint32_t(r.texture->Height());
        r.SetTextureName(name);
        g_Layers.SetLayer(r);
    }
    // One message line as the message window draws it, shown at once.
    static void Message(const std::string& markup, float x) {
        TextRequest request;
        TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, x, 535, 1024, 100,
                                       0, 14, 24, 24, 0);
        static uint16_t codes[kMaxTextChars];
        static char plain[TUFontControl::kPlainSize];
        static GlyphInfo infos[kMaxTextChars];
        g_Font.LayoutText(markup.c_str(), codes, plain, 0, 24);
        g_Font.DrawText(request, codes, 0, plain, infos, 792, 3500, 12, 24, g_Config.GetData()->fontFace,
                        0, 0, 0, 0, 0, 0, 0);
    }
    static plat::Image Frame() { return golden::Capture(); }
    // Pixels of a layer's quad on screen that are brighter than `floor`.
    static int BrightPixels(const plat::Image& back, const LayerRecord& layer, int floor) {
        int n = 0;
        for (int y = int(layer.y); y < int(layer.y + float(layer.height)); ++y)
            for (int x = int(layer.x); x < int(layer.x + float(layer.width)); ++x)
                n += Channel(back.At(x, y), 8) > floor;
        return n;
    }

    TempDataFolder data_;
};

// 漢字 with the ruby かんじ, then です。
const std::string kRubyLine = "\x81\x40@k@[\x8a\xbf\x8e\x9a:\x82\xa9\x82\xf1\x82\xb6]\x82\xc5\x82\xb7\x81\x42";

}  // namespace

TEST_F(RealDevice, RendersALineWithRubyIntoItsCells) {
    Picture("pBlack", plat::Image(1024, 768, 0xFF000000u));
    Put(500, "pBlack", 0, 0, 105);
    Message(kRubyLine, 60);
    const plat::Image back = Frame();
    ASSERT_EQ(back.width, 1024);

    // Every character of the text and of its ruby drew ink inside its own
    // cell, both in the text texture and on screen.
    int characters = 0, ruby = 0;
    for (uint32_t n = 3500; n < 4500; ++n) {
        const LayerRecord& r = g_Layers.GetLayer(n);
        if (!r.inUse || (n % 2 == 0) || r.width == 0) continue;  // shadows lie on even numbers
        const bool isRuby = r.group == 1;
        (isRuby ? ruby : characters)++;
        plat::LockedRect cell;
        ASSERT_TRUE(r.texture->Lock(&cell, true));
        int ink = 0;
        for (uint32_t y = r.srcY; y < r.srcY + r.srcHeight; ++y)
            for (uint32_t x = r.srcX; x < r.srcX + r.srcWidth; ++x) ink += (cell.Row(int(y))[x] >> 24) > 128;
        r.texture->Unlock();
        if (n == 3501) {
            EXPECT_EQ(ink, 0);  // the full-width space
            continue;
        }
        EXPECT_GT(ink, 4) << "layer " << n;
        EXPECT_GT(BrightPixels(back, r, 160), 4) << "layer " << n;
    }
    EXPECT_EQ(characters, 6);
    EXPECT_EQ(ruby, 3);
    // The ruby lies above its base and centred over it.
    const LayerRecord& base = g_Layers.GetLayer(3503);
    const LayerRecord& over = g_Layers.GetLayer(4401);
    EXPECT_LT(over.y + float(over.height), base.y + 2);
    EXPECT_GT(over.x, base.x);
}

TEST_F(RealDevice, ComposedSceneMatchesTheCommittedPicture) {
    const plat::Image backdrop = Gradient(1024, 768, 0x102040, 0x406080);
    const plat::Image scene = Gradient(800, 560, 0x806040, 0x304020);
    const plat::Image left = Gradient(200, 200, 0xE0E040, 0xE04040, true);
    const plat::Image right = Gradient(160, 240, 0x40E0E0, 0x4040E0);
    Picture("pBackdrop", backdrop);
    Picture("pScene", scene);
    Picture("pLeft", left);
    Picture("pRight", right);
    Picture("pMask", Gradient(240, 240, 0xFFFFFF, 0xFFFFFF, true));
    Picture("pBar", Gradient(64, 64, 0xC03030, 0xC03030));

    Put(500, "pBackdrop", 0, 0, 105);
    Put(501, "pScene", 112, 40);
    Put(639, "pLeft", 180, 120);
    Put(643, "pRight", 640, 100);
    // A stencil writer and a reader: the bar is cut where the disc drew.
    Put(150, "pMask", 420, 180, 52);
    Put(1001, "pBar", 0, 260, 101);
    LayerRecord wide = g_Layers.GetLayer(1001);
    wide.width = 1024;
    wide.height = 80;
    g_Layers.SetLayer(wide);
    // A faded layer at half alpha.
    Put(2197, "pRight", 40, 420, 106);
    g_Layers.SetGroupAlpha(106, 0.5f);
    Message("@a\x8d\xb2\x93\xa1@m\x81u\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45\x81\x42\x81v", 20);

    const plat::Image back = Frame();
    ASSERT_EQ(back.width, 1024);

    // Values worked out from the layer rules and the pictures themselves,
    // whatever the committed picture holds: 1:1 layers show their texels,
    // a transparent texel shows what lies below, the bar is cut where the
    // disc wrote the stencil (the disc itself lies under the backdrop), and
    // the half-alpha layer blends 127/255 of itself over the backdrop.
    struct Point {
        const char* what;
        int x, y;
        uint32_t expected;
    };
    const auto blend = [](uint32_t src, uint32_t dst) {
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            const float a = 127.0f / 255;
            out |= uint32_t(std::lround(float(Channel(src, shift)) * a + float(Channel(dst, shift)) * (1 - a)))
                   << shift;
        }
        return out;
    };
    const Point points[] = {
        {"backdrop", 5, 5, backdrop.At(5, 5)},
        {"scene over the backdrop", 122, 50, scene.At(10, 10)},
        {"middle picture", 280, 220, left.At(100, 100)},
        {"its transparent corner", 181, 121, scene.At(181 - 112, 121 - 40)},
        {"bar outside the disc", 10, 270, 0xFFC03030u},
        {"bar cut inside the disc", 540, 300, scene.At(540 - 112, 300 - 40)},
        {"half alpha", 60, 450, blend(right.At(20, 30), backdrop.At(60, 450))},
    };
    for (const Point& p : points) {
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(Channel(back.At(p.x, p.y), shift), Channel(p.expected, shift), 1)
                << p.what << std::hex << " got " << back.At(p.x, p.y) << " want " << p.expected;
    }

    golden::ExpectMatches(back, "scene");
}
