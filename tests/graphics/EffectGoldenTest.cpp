// Screen transitions and the zoomed scene on the real GL device (the
// offscreen driver) with a fake clock, so that a frame part-way through an
// effect is the same every run: compared with committed pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GoldenPicture.h"
#include "app/PlayStateRecord.h"
#include "app/TUSysSave.h"
#include "foundation/GRandom.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "lib/TempDataFolder.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"

namespace {

// The engine objects used here are globals that outlive a test, so each test starts by resetting
// them and writing its source pictures, and ends by handing the fakes back to whatever runs next.
class EffectGolden : public ::testing::Test {
protected:
    void SetUp() override {
        // UseReal comes first and the clock is swapped after it, so that the fake one stays in
        // place while the device is real.
        plat::UseReal();
        plat::Current().clock = std::make_unique<plat::FakeClock>();
        ASSERT_TRUE(golden::OpenRealDevice(data_.Host("cg")));
        g_Save.ResetState();
        Picture("gOld", golden::Gradient(1024, 768, 0x2A4A7A, 0x0A1A30));
        Picture("gNew", golden::Gradient(1024, 768, 0xE0A050, 0x603020));
        Picture("gLeft", golden::Gradient(240, 480, 0xF0E0C0, 0x805030, true));
        Picture("gRight", golden::Gradient(300, 600, 0x90C0F0, 0x304870, true));
        Picture("gSmall", golden::Gradient(160, 320, 0xC0F0A0, 0x306020, true));
        // The frames are counted from here, so time spent on set-up does not enter the first step
        // of an effect.
        g_GraSystem.RestartTicks();
        g_GraSystem.EndFrame();
    }
    // Effects and textures are let go while the device still exists; the platform is switched back
    // last.
    void TearDown() override {
        g_DrawEffect.Clear();
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        plat::UseFakes();
    }
    // The file name without .png is the name the ShowFullCg and ShowMidCg calls ask for.
    void Picture(const char* name, const plat::Image& image) {
        ASSERT_TRUE(plat::SavePngFile(data_.Host("cg/") + name + ".png", image));
    }
    // Time goes by in whole frames of 16 ms, so other values are rounded up: 400 gives 25 frames,
    // 390 would too. Each step draws, since an effect moves on frame by frame.
    static void Advance(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) {
            static_cast<plat::FakeClock&>(plat::Time()).Advance(16);
            golden::Capture();
        }
    }
    // The old scene with a character, then the new one with another, and
    // the effect run for `partMs` of its time.
    static plat::Image MidTransition(int32_t kind, int32_t duration, uint32_t partMs) {
        g_DrawEffect.ShowFullCg("gOld", false, nullptr);
        g_DrawEffect.ShowMidCg("gLeft", 1, false, nullptr);
        // The default effect gets 16 frames to bring the old scene up before the new one is
        // prepared over it.
        EffectRecord quick;
        g_DrawEffect.RunEffect(quick);
        Advance(256);
        g_DrawEffect.ShowFullCg("gNew", false, nullptr);
        g_DrawEffect.ShowMidCg("gRight", 3, false, nullptr);
        EffectRecord e;
        e.kind = kind;
        e.duration = duration;
        // Seeded directly before the effect starts, so that random choices such as the order of
        // tiles come out the same in each run.
        GRandom::Seed(20261219);
        g_DrawEffect.RunEffect(e);
        Advance(partMs);
        // EndFrame counts the ticks that the next update applies, so this further frame, with the
        // clock standing still, is the one that shows the last 16 ms.
        return golden::Capture();
    }

    TempDataFolder data_;
};

}  // namespace

TEST_F(EffectGolden, SlideHalfway) { golden::ExpectMatches(MidTransition(kEffectSlideRight, 800, 400), "slide"); }

TEST_F(EffectGolden, RandomTilesHalfway) {
    golden::ExpectMatches(MidTransition(kEffectRandomTiles, 1280, 640), "random_tiles");
}

TEST_F(EffectGolden, SpiralHalfway) { golden::ExpectMatches(MidTransition(kEffectSpiral, 2560, 1280), "spiral"); }

TEST_F(EffectGolden, MiddlePicturesZoomed) {
    g_DrawEffect.ShowFullCg("gNew", false, nullptr);
    g_DrawEffect.ShowMidCg("gLeft", 1, false, nullptr);
    g_DrawEffect.ShowMidCg("gRight", 2, false, nullptr);
    g_DrawEffect.ShowMidCg("gSmall", 3, false, nullptr);
    g_DrawEffect.RunEffect(EffectRecord{});
    Advance(256);
    g_DrawEffect.ZoomAll(1.5f, 320);
    // 25 frames, 80 ms more than the 320 given to the zoom, so the picture shows its end and not a
    // step on the way.
    Advance(400);
    golden::ExpectMatches(golden::Capture(), "zoom");
}
