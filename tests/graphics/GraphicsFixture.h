#pragma once
// Shared set-up of the graphics tests: every platform service faked (a
// clock that moves only when told, the recording device, fixed-metric
// glyphs), the engine's layer table and texture store emptied, and frames
// that advance the clock by a given number of milliseconds.
#include <gtest/gtest.h>

#include "app/EngineReset.h"
#include "app/Globals.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingDevice.h"

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseFakes();
        ASSERT_EQ(g_GraSystem.CreateDevice(nullptr, 0, 1024, 768), 0);
        ResetEngineForTest();
        g_GraSystem.RestartTicks();
        g_GraSystem.EndFrame();  // the first frame counts 0 ticks
    }

    void TearDown() override {
        g_Movie.Stop(0);
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
    }

    static plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(plat::Time()); }
    static plat::RecordingDevice& Device() {
        return static_cast<plat::RecordingDevice&>(plat::Graphics());
    }

    // One frame of `ms` milliseconds: its ticks apply to the update after it.
    static void Frame(uint32_t ms) {
        Clock().Advance(ms);
        g_GraSystem.EndFrame();
        g_Layers.UpdateLayers();
    }
    // A whole frame on the device: begin, update and draw, end.
    static void DrawFrame() {
        g_GraSystem.BeginFrame();
        g_Layers.UpdateAndDraw();
    }

    // A layer of the given number and size at (x, y), white and opaque.
    static LayerRecord Layer(uint32_t number, float x, float y, uint32_t w = 100, uint32_t h = 50) {
        LayerRecord r;
        r.number = number;
        r.group = 7;
        r.visible = 1;
        r.alpha = 1;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        r.colour = {255, 255, 255, 255};
        return r;
    }
    static LayerRecord& Slot(uint32_t number) { return g_Layers.GetLayer(number); }
    // The movie player holds a graph (as while a movie plays) or none.
    static void HoldMovieGraph(bool hold) {
        if (!hold) {
            g_Movie.Stop(0);
            return;
        }
        if (!plat::Win().Exists()) plat::Win().Create("movie", 1024, 768, nullptr);
        g_Movie.Init(&plat::Win());
    }
};
