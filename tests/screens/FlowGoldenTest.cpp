// The flow chart on the real GL device with the installed Japanese font and
// the demo's own pictures and scene records, a scene selected, compared
// with a committed picture (BRAMBLE_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppGlobals.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "graphics/GoldenPicture.h"
#include "graphics/TUTextureControl.h"
#include "lib/TempDataFolder.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeClock.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceSystem.h"
#include "screens/StageTable.h"
#include "screens/TUStageFlow.h"

namespace fs = std::filesystem;

namespace {

// Tests run in build/tests; the demo's pictures are in build/game/cg.
const fs::path kDemoPictures = "../game/cg";

class FlowGolden : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseReal();
        plat::Current().clock = std::make_unique<plat::FakeClock>();
        if (!golden::HasGothicFace()) GTEST_SKIP() << "no Japanese Gothic font installed (fonts-ipafont-gothic)";
        ASSERT_TRUE(golden::OpenRealDevice(data_.Host("cg")));
        for (const auto& entry : fs::directory_iterator(kDemoPictures)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pSceneJump", 0) == 0 || name.rfind("p_ssl", 0) == 0)
                fs::copy_file(entry.path(), data_.Host("cg/" + name));
        }
        g_Ui.Clear();
        g_Input.ClearHitAreas();
        g_Config.SetDefaults();
        g_Save.ResetState();
    }
    void TearDown() override {
        g_Ui.Clear();
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        g_SysMain.ReplaceStage(kStageFlow, nullptr);
        g_SysMain.SetStage(kStageLogo);
        plat::UseFakes();
    }
    // The demo's definition file, with more lines after it.
    void UseDemoDefinitions(const std::string& more = "") {
        std::ifstream in(std::string(std::getenv("BRAMBLE_SOURCE_DIR")) + "/demo/src/brw_define.txt");
        std::string text;
        for (std::string line; std::getline(in, line);) text += line + "\r\n";
        text += more;  // UTF-8 like the file
        std::ofstream(data_.Host("brw_define.txt"), std::ios::binary) << plat::Cp932FromUtf8(text);
        ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
    }
    static void Advance(uint32_t ms) { static_cast<plat::FakeClock&>(*plat::Current().clock).Advance(ms); }
    // Every scene up to `scenes` seen, `selected` the last one entered; the
    // picture once the cover has faded.
    static plat::Image OpenWith(int scenes, int selected) {
        for (int n = 1; n <= scenes; ++n) g_Config.GetData()->globalFlags[199 + n] = 1;
        g_Save.GetData()->localFlags[TUStageFlow::kLastSceneFlag] = 199 + selected;
        g_SysMain.ReplaceStage(kStageFlow, CreateStage(kStageFlow));
        TUStage& flow = *g_SysMain.GetStageObject(kStageFlow);
        flow.Init();
        g_SysMain.SetStage(kStageFlow);
        flow.Run();  // opens under the black cover
        plat::Image back;
        for (int frame = 0; frame < 30; ++frame) {  // the cover fades out
            Advance(16);
            flow.Run();  // the selected row's highlight
            back = golden::Capture();
        }
        return back;
    }

    TempDataFolder data_;
};

}  // namespace

TEST_F(FlowGolden, EverySceneSeenWithTheFifthSelected) {
    ASSERT_TRUE(fs::exists(kDemoPictures / "pSceneJumpButton01.png")) << "build the demo first";
    UseDemoDefinitions();
    const plat::Image back = OpenWith(8, 5);
    ASSERT_EQ(back.width, 1024);
    golden::ExpectMatches(back, "flow_selected");
}

TEST_F(FlowGolden, ALongerListWithItsScrollBar) {
    ASSERT_TRUE(fs::exists(kDemoPictures / "pSceneJumpButton01.png")) << "build the demo first";
    std::string more;
    for (int n = 9; n <= 16; ++n) {
        more += "SceneSet " + std::to_string(n) + " 2 0 0 0 1 0 0 0 0 0 0 0 0 追加の場面" + std::to_string(n) +
                " 茨の道の先の、もうひとつの場面。\n";
    }
    UseDemoDefinitions(more);
    const plat::Image back = OpenWith(16, 13);
    ASSERT_EQ(back.width, 1024);
    golden::ExpectMatches(back, "flow_scroll");
}
