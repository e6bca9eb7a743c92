#pragma once
// The picture display on the fake platform with real PNG pictures in a
// temporary data folder: backgrounds, characters of a few widths, and a
// run-time log of its own.
#include <cstring>
#include <filesystem>
#include <string>

#include "GraphicsFixture.h"
#include "app/PlayStateRecord.h"
#include "app/TUSysSave.h"
#include "graphics/PictureLayers.h"
#include "graphics/TUSysDrawEffect.h"
#include "lib/TempDataFolder.h"
#include "platform/PngCodec.h"
#include "scenario/TUSceMain.h"

class PictureTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        std::memset(g_Save.GetData(), 0, sizeof(PlayStateRecord));
        std::filesystem::create_directories(data_.Host("cg"));
        savedLog_ = g_SceMain.Log().Path();
        g_SceMain.Log().SetPath(data_.Host("compile.log"));
        g_SceMain.Log().Restart();
        Picture("bgA", 1024, 768);
        Picture("bgB", 1024, 768);
        Picture("ch300", 300, 600);
        Picture("ch200", 200, 500);
        Picture("ch400", 400, 640);
        Picture("cut", 128, 96);
    }
    void TearDown() override {
        g_DrawEffect.Clear();
        g_SceMain.Log().SetPath(savedLog_);
        g_SceMain.Log().Restart();
        GraphicsTest::TearDown();
    }

    void Picture(const char* name, int w, int h) {
        ASSERT_TRUE(plat::SavePngFile(data_.Host("cg/") + name + ".png", plat::Image(w, h, 0xFF808080u)));
    }
    // The run-time log's text (empty when nothing was written).
    std::string LogText() const { return data_.Get("compile.log"); }
    // Frames of 16 ms until `ms` have passed.
    static void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) Frame(16);
    }
    static PlayStateRecord& Play() { return *g_Save.GetData(); }
    // Users of the store's textures, all slots together.
    static int StoreUsers() {
        int n = 0;
        for (int i = 0; i < TUTextureControl::kSlotCount; ++i) n += g_Textures.GetSlot(i).refCount;
        return n;
    }
    static uint32_t MidLayerOfSlot(int slot) {
        return kMidLayer + kMidLayerStep * uint32_t(TUSysDrawEffect::GetMidCgOrder(slot));
    }

    TempDataFolder data_;
    std::string savedLog_;
};
