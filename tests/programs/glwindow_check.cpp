// The real device in a real window on an X server (glwindow.test.sh runs it
// under Xvfb): what the server shows in the window
// after whole presents, small changes put straight into it and larger ones
// swapped, read back from the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "platform/gl/GlWindow.h"

// Last: Xlib's macros would clash with the test framework's names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using plat::DeviceParams;
using plat::DeviceStats;
using plat::GraphicsDevice;
using plat::Graphics;
using plat::Image;
using plat::LockedRect;
using plat::Texture;
using plat::Vertex;
using plat::Win;

namespace {

class NoProc : public plat::WindowProc {
public:
    plat::LRESULT OnMessage(uint32_t m, plat::WPARAM w, plat::LPARAM l) override { return Win().DefWindowProc(m, w, l); }
};

constexpr int kWidth = 1024, kHeight = 768;

Image Pattern(int w, int h, uint32_t seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = 0xFF000000u | (uint32_t(x * 5 + seed) % 256) << 16 | (uint32_t(y * 3) % 256) << 8 | seed;
    return image;
}

void DrawRect(GraphicsDevice& d, Texture* t, float x, float y, float w, float h) {
    const float l = x - 0.5f, r = x - 0.5f + w, top = y - 0.5f, b = y - 0.5f + h;
    const Vertex v[4] = {{l, top, 0, 1, 0xFFFFFFFF, 0, 0},
                         {r, top, 0, 1, 0xFFFFFFFF, 1, 0},
                         {r, b, 0, 1, 0xFFFFFFFF, 1, 1},
                         {l, b, 0, 1, 0xFFFFFFFF, 0, 1}};
    d.DrawQuad(v, t);
}

class GlDeviceOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(driver && std::strcmp(driver, "x11") == 0) << "runs on the x11 driver (glwindow.test.sh)";
        plat::UseReal();
        ASSERT_TRUE(Win().Create("window put test", kWidth, kHeight, &proc_));
        Win().Show();
        ASSERT_TRUE(Graphics().Create(DeviceParams{.width = kWidth, .height = kHeight, .waitForRefresh = false}));
    }
    void TearDown() override {
        Graphics().Release();
        Win().Destroy();
        plat::UseFakes();
    }

    // What the server holds in the window, as 0xFFRRGGBB.
    static Image Shown() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        Image out;
        if (!SDL_GetWindowWMInfo(plat::gl::GameGlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return out;
        XImage* x = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!x) return out;
        out = Image(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int c = 0; c < kWidth; ++c) out.At(c, y) = 0xFF000000u | uint32_t(XGetPixel(x, c, y));
        XDestroyImage(x);
        return out;
    }
    static Image BackBuffer() {
        LockedRect rect;
        int w = 0, h = 0;
        Image out;
        if (!Graphics().LockBackBuffer(&rect, &w, &h)) return out;
        out = Image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.At(x, y) = rect.Row(y)[x];
        Graphics().UnlockBackBuffer();
        return out;
    }

    NoProc proc_;
};

// A background, a small square and a large panel; each step moves one of
// them. The panel's change is too large to put and is swapped: the swap must
// show what the puts before it showed too.
TEST_F(GlDeviceOnX11, TheWindowShowsEachFrameWhetherPutOrSwapped) {
    GraphicsDevice& d = Graphics();
    auto background = d.CreateTexture(Pattern(kWidth, kHeight, 7));
    auto square = d.CreateTexture(Pattern(36, 36, 200));
    auto panel = d.CreateTexture(Pattern(600, 300, 90));
    struct Step {
        float squareX, panelY;
        bool put;
    };
    const Step steps[] = {{900, 400, false}, {950, 400, true}, {100, 400, true}, {100, 420, false}, {500, 420, true}};
    for (const Step& step : steps) {
        const DeviceStats before = d.Stats();
        d.BeginScene();
        d.Clear(plat::kClearColour | plat::kClearDepth | plat::kClearStencil, 0xFF000000, 1, 0);
        DrawRect(d, background.get(), 0, 0, kWidth, kHeight);
        DrawRect(d, panel.get(), 200, step.panelY, 600, 300);
        DrawRect(d, square.get(), step.squareX, 700, 36, 36);
        d.EndScene();
        d.Present();
        const DeviceStats after = d.Stats();
        EXPECT_EQ(after.presentsShown, before.presentsShown + 1) << "square at " << step.squareX;
        EXPECT_EQ(after.presentsPut - before.presentsPut, step.put ? 1 : 0) << "square at " << step.squareX;
        const Image shown = Shown(), drawn = BackBuffer();
        ASSERT_EQ(shown.width, kWidth);
        EXPECT_TRUE(shown.argb == drawn.argb) << "square at " << step.squareX << ", panel at " << step.panelY;
    }
}

}  // namespace
