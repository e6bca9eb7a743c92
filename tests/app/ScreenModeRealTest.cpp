// The screen-mode switches on the real window and GL device: every texture
// keeps its texels through the device resets, the wide mode draws the
// picture 128 pixels right between the side bars, and the window mode
// draws what it drew before. Runs on the driver the environment names; the
// screen-mode shell test runs it under an X server that offers 1280x768
// and sets BRAMBLE_EXPECT_WIDE=1, so that the wide mode must be there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "app/StageIds.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "graphics/GoldenPicture.h"
#include "graphics/LayerNumbers.h"
#include "graphics/PictureLayer.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/PngCodec.h"

namespace {

constexpr int kBar = 128;

class RealScreenModeTest : public EngineTest {
protected:
    void SetUp() override {
        realPlatform_ = true;
        EngineTest::SetUp();
        g_ScreenMode.CheckDisplayResolution();
        g_SysMain.SetStage(kStageTitle);
    }
    void TearDown() override {
        g_Movie.Stop(0);
        EngineTest::TearDown();
        plat::UseFakes();
    }

    static plat::GraphicsDevice& Device() { return *g_GraSystem.GetDevice(); }
    static plat::Image Texels(plat::Texture* texture) {
        plat::Image out;
        EXPECT_TRUE(plat::ReadTexture(*texture, &out));
        return out;
    }
    void Picture(const char* name, const plat::Image& image) {
        ASSERT_TRUE(plat::SavePngFile(PathOf(std::string("cg/") + name + ".png"), image));
    }
    // The layers a screen is made of: the backdrop and the side bars as the
    // game lays them, a disc with soft edges over them.
    void LayScreen() {
        std::filesystem::create_directories(PathOf("cg"));
        Picture("bgb", golden::Gradient(1024, 768, 0xFF204080u, 0xFF806020u));
        Picture("pWall", golden::Gradient(kBar, kBar, 0xFF402050u, 0xFF90A0B0u));
        Picture("disc", golden::Gradient(300, 300, 0xFFE0C040u, 0xFF30A060u, true));
        struct Layer {
            uint32_t number;
            const char* name;
            float x, y;
            uint32_t width, height, srcSize, repeatY;
        } layers[] = {
            {kBackdropLayer, "bgb", 0, 0, 1024, 768, 0, 0},
            {kSideBarLayers[0], "pWall", -kWideShift, 0, kBar, 768, kBar, 6},
            {kSideBarLayers[1], "pWall", 1024, 0, kBar, 768, kBar, 6},
            {1000, "disc", 700, 420, 300, 300, 0, 0},
        };
        for (const Layer& l : layers) {
            TUTexture* t = g_Textures.LoadTexture(nullptr, l.name, 0, 1);
            ASSERT_NE(t, nullptr) << l.name;
            textures_.push_back(t);
            SetPictureLayer({.number = l.number, .group = kGroupBase, .x = l.x, .y = l.y, .width = l.width,
                             .height = l.height, .srcWidth = l.srcSize ? l.srcSize : l.width,
                             .srcHeight = l.srcSize ? l.srcSize : l.height, .repeatY = l.repeatY, .texture = t,
                             .textureName = l.name});
        }
    }
    // A texture the GPU drew into, as the movie's frames are.
    void DrawRenderTarget() {
        target_ = Device().CreateTexture(256, 256, plat::TextureUsage::RenderTarget);
        ASSERT_NE(target_, nullptr);
        plat::Vertex v[4];
        const float corners[4][2] = {{0, 0}, {256, 0}, {256, 256}, {0, 256}};
        for (int i = 0; i < 4; ++i) {
            v[i].x = corners[i][0] - 0.5f;
            v[i].y = corners[i][1] - 0.5f;
            v[i].u = corners[i][0] / 256;
            v[i].v = corners[i][1] / 256;
        }
        Device().BeginScene();
        ASSERT_TRUE(Device().SetRenderTarget(target_.get()));
        Device().DrawQuad(v, textures_.back());
        Device().SetRenderTarget(nullptr);
        Device().EndScene();
    }
    std::vector<plat::Image> AllTexels() {
        std::vector<plat::Image> all;
        for (TUTexture* t : textures_) all.push_back(Texels(t));
        all.push_back(Texels(target_.get()));
        return all;
    }

    std::vector<TUTexture*> textures_;
    std::unique_ptr<plat::Texture> target_;
};

// Whether two pictures agree within 2 per channel over a w x h area taken
// at (ax, ay) in a and (bx, by) in b; the first differing pixel reported.
::testing::AssertionResult SameArea(const plat::Image& a, int ax, int ay, const plat::Image& b, int bx, int by,
                                    int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = a.At(ax + x, ay + y), q = b.At(bx + x, by + y);
            for (int shift : {0, 8, 16}) {
                if (std::abs(golden::Channel(p, shift) - golden::Channel(q, shift)) > 2) {
                    return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << ::testing::PrintToString(p)
                                                         << " vs " << ::testing::PrintToString(q);
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

bool WideExpected() { return std::getenv("BRAMBLE_EXPECT_WIDE") != nullptr; }

}  // namespace

TEST_F(RealScreenModeTest, TexturesSurviveEverySwitchAndTheWideModeShiftsThePictureBetweenTheBars) {
    LayScreen();
    DrawRenderTarget();
    const std::vector<plat::Image> texels = AllTexels();
    const plat::Image window = golden::Capture();
    ASSERT_EQ(window.width, 1024);

    g_SysMain.SetFullScreen();
    EXPECT_TRUE(plat::Win().IsFullScreen());
    const plat::Image full = golden::Capture();
    ASSERT_EQ(full.width, 1024);
    EXPECT_TRUE(SameArea(full, 0, 0, window, 0, 0, 1024, 768));

    g_SysMain.SetWideFullScreen();
    if (!g_ScreenMode.IsWideAvailable()) {
        EXPECT_FALSE(WideExpected()) << "the display offers no 1280x768 mode";
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kFull);
    } else {
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWide);
        EXPECT_TRUE(plat::Win().IsFullScreen());
        const plat::Image wide = golden::Capture();
        ASSERT_EQ(wide.width, TUScreenMode::kWideWidth);
        ASSERT_EQ(wide.height, 768);
        EXPECT_TRUE(SameArea(wide, kBar, 0, window, 0, 0, 1024, 768));
        // Each bar is the wall picture repeated down the screen.
        const plat::Image& wall = texels[1];
        for (int x0 : {0, kBar + 1024}) {
            for (int tile = 0; tile < 6; ++tile) {
                EXPECT_TRUE(SameArea(wide, x0, tile * kBar, wall, 0, 0, kBar, kBar)) << x0 << " tile " << tile;
            }
        }
    }

    g_SysMain.SetWindowed();
    EXPECT_FALSE(plat::Win().IsFullScreen());
    EXPECT_EQ(plat::Win().BackBufferSize(), (plat::Size{1024, 768}));
    const plat::Image back = golden::Capture();
    ASSERT_EQ(back.width, 1024);
    EXPECT_TRUE(SameArea(back, 0, 0, window, 0, 0, 1024, 768));
    const std::vector<plat::Image> after = AllTexels();
    ASSERT_EQ(after.size(), texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
        EXPECT_EQ(after[i].width, texels[i].width) << i;
        EXPECT_TRUE(after[i].argb == texels[i].argb) << "texture " << i << " changed";
    }
}
