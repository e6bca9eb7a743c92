#pragma once
// The real GL device for a screen's golden pictures: a clock that stands
// still (the sanitizer build is slow), empty controls, default settings,
// the screen's pictures written into a data folder of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppGlobals.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUUserInterface.h"
#include "graphics/GoldenPicture.h"
#include "lib/TempDataFolder.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "platform/fake/FakeClock.h"

class ScreenGolden : public ::testing::Test {
protected:
    // The device opened with `stage` current; false when it did not open.
    bool OpenDevice(int stage) {
        if (!golden::OpenRealDevice(data_.Host("cg"))) return false;
        g_Ui.Clear();
        g_Input.ClearHitAreas();
        g_Config.SetDefaults();
        g_SysMain.SetStage(stage);
        return true;
    }
    void SetUp() override {
        plat::UseReal();
        plat::Current().clock = std::make_unique<plat::FakeClock>();
    }
    void TearDown() override {
        g_Ui.Clear();
        g_Input.ClearHitAreas();
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        g_SysMain.SetStage(kStageLogo);
        plat::UseFakes();
    }
    void Picture(const char* name, const plat::Image& image) {
        ASSERT_TRUE(plat::SavePngFile(data_.Host("cg/") + name + ".png", image));
    }

    TempDataFolder data_;
};
