/*
 * Brings the engine up on the chosen platform for each test and takes it down again, and writes
 * the pictures and scenarios tests need. The engine objects are globals that outlive a fixture, so
 * SetUp and TearDown have to mirror each other.
 */
#include "AppTestSupport.h"

#include "app/EngineReset.h"
#include "app/GameWindowProc.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUInputControl.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUTextureControl.h"
#include "platform/PngCodec.h"
#include "platform/TextCodec.h"
#include "scenario/TUSceMain.h"
#include "app/TUSysSave.h"

namespace {

GameWindowProc g_testProc;

}  // namespace

void DataFolderTest::WritePicture(const std::string& name, int width, int height) {
    std::filesystem::create_directories(PathOf("cg"));
    plat::Image image(width, height, 0xFF336699u);
    ASSERT_TRUE(plat::SavePngFile(PathOf("cg/" + name + ".png"), image));
}

void DataFolderTest::UseScenario(const std::string& utf8Lines) {
    std::string text;
    // Ends each line with CR LF, the last one too: "a\nb" becomes "a\r\nb\r\n". Without a final
    // newline, end - at is a huge count, which substr cuts to the rest of the text.
    for (size_t at = 0; at < utf8Lines.size();) {
        const size_t end = utf8Lines.find('\n', at);
        text += utf8Lines.substr(at, end - at) + "\r\n";
        at = end == std::string::npos ? utf8Lines.size() : end + 1;
    }
    const std::string cp932 = plat::Cp932FromUtf8(text);
    WriteBytes("brw_sce.txt", std::vector<char>(cp932.begin(), cp932.end()));
    ASSERT_TRUE(g_SceMain.Load("brw_sce", 3));
    g_Save.SetCodeLimit(g_SceMain.CodeEnd() + 1);
}

void EngineTest::SetUp() {
    DataFolderTest::SetUp();
    g_SysMain.Init("");
    g_SysMain.SetDataFolder(folder_ + "/");
    const char* names[] = {"logo", "title", "", "art", "", "", "play", "save", "", "",
                           "load", "", "", "config", "", "", "sound", "", "", "flow"};
    // The index is the stage id, so a run of stage 13 is logged as "config run". Ids without a
    // stage object stay empty.
    for (int id = 0; id < 20; ++id) {
        if (g_SysMain.GetStageObject(id)) g_SysMain.ReplaceStage(id, std::make_unique<ProbeStage>(names[id], &log_));
    }
    ASSERT_TRUE(plat::Win().Create(g_SysMain.GetTitle(), 1024, 768, &g_testProc));
    plat::Win().Show();
    plat::Win().Focus();
    ASSERT_EQ(g_GraSystem.CreateDevice(&plat::Win(), 0, 1024, 768), 0);
    ResetEngineForTest();
}

// UI, layers and textures go before the device is released. The probe stages point into log_, so
// they are deleted while the fixture still exists.
void EngineTest::TearDown() {
    g_Ui.Clear();
    g_Layers.RemoveAllLayers();
    g_Textures.ReleaseAll();
    g_SysMain.DeleteStages();
    g_SysMain.SetStage(kStageLogo);
    g_SysMain.SetPendingLoad(-1);
    g_GraSystem.ReleaseDevice();
    plat::Win().Destroy();
    gralink::SetScreenMode(0);
}

uint32_t EngineTest::FramesUntilStageChanges(uint32_t limitMs) {
    const int start = g_SysMain.GetStage();
    uint32_t waited = 0;
    // Time moves before each frame, so the result is a multiple of 16 and can pass the limit: 100
    // gives up at 112. A limit of 0 runs no frame.
    while (waited < limitMs && g_SysMain.GetStage() == start) {
        Clock().Advance(16);
        waited += 16;
        g_SysMain.RunFrame();
    }
    return waited;
}
