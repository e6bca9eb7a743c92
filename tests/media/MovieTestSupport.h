#pragma once
// Shared set-up of the movie player's tests: a window for the presenter, a
// graphics device, the sound system without output (the test renders its
// mixer, which is the movie's clock), a clock that moves when told, and an
// empty layer table.
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSoundSystem.h"

class NullProc : public plat::WindowProc {
public:
    plat::LRESULT OnMessage(uint32_t message, plat::WPARAM w, plat::LPARAM l) override {
        return plat::Win().DefWindowProc(message, w, l);
    }
};

class MovieTestBase : public ::testing::Test {
protected:
    // Builds on the current services: the device, the window and the
    // movies stay as they are; sound and clock become fakes.
    void SetUpPlayer() {
        auto& s = plat::Current();
        s.clock = std::make_unique<plat::FakeClock>();
        s.sound = std::make_unique<plat::FakeSoundSystem>();
        ASSERT_TRUE(plat::Win().Exists() || plat::Win().Create("movie test", 1024, 768, &proc_));
        ASSERT_EQ(g_GraSystem.CreateDevice(&plat::Win(), 0, 1024, 768), 0) << g_GraSystem.GetDeviceError();
        for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
        g_Textures.ReleaseAll();
    }
    void TearDown() override {
        g_Movie.Stop(0);
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        plat::Win().Destroy();
        plat::UseFakes();
    }

    static plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(plat::Time()); }
    static plat::FakeSoundSystem& Sound() { return static_cast<plat::FakeSoundSystem&>(plat::Sound()); }
    // The movie's sound device plays `ms` milliseconds; returns the mix.
    static std::vector<int16_t> Hear(uint32_t ms) {
        auto mixer = Sound().LastMixer();
        return mixer ? mixer->Render(size_t(plat::kMovieAudioRate) * ms / 1000) : std::vector<int16_t>();
    }

    NullProc proc_;
};
