// The demo's picture and effect scenes, compiled by the build, run from
// their label on the game's own host and pictures with a fake clock: every
// wait ends, the scenes reach their end, and nothing is logged or missing.
#include <filesystem>
#include <string>

#include "app/PlayStateRecord.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "graphics/GraphicsFixture.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "platform/fake/RecordingMessageBox.h"
#include "scenario/PlaySubState.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"

namespace fs = std::filesystem;

namespace {

// The game's host with the play stage's sub-state kept here.
class TourHost : public SceDefaultHost {
public:
    int subState = PlaySub::Run;
    bool ended = false;
    int GetSubState() override { return subState; }
    void RequestSubState(int state) override { subState = state; }
    void ScenarioEnded() override { ended = true; }
    void SaveSystemFile() override {}
};

class DemoEffectScenes : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        savedFolder_ = g_SysMain.GetDataFolder();
        g_SysMain.SetDataFolder(fs::absolute("../game").string() + "/");
        savedLog_ = g_SceMain.Log().Path();
        log_ = (fs::temp_directory_path() / "bw_demo_effects.log").string();
        fs::remove(log_);
        g_SceMain.Log().SetPath(log_);
        g_SceMain.Log().Restart();
        g_SceMain.SetHost(&host_);
        g_Save.ResetState();
    }
    void TearDown() override {
        g_SceMain.SetHost(nullptr);
        g_SceMain.Log().SetPath(savedLog_);
        g_Anime.StopAll();
        g_Particles.StopAll();
        g_DrawEffect.Clear();
        g_SysMain.SetDataFolder(savedFolder_);
        fs::remove(log_);
        GraphicsTest::TearDown();
    }
    // A frame as the application runs it for these objects.
    static void GameFrame() {
        g_Particles.StartRandom(g_Save.GetData()->particleMode);
        g_Anime.Update();
        Frame(16);
    }
    static uint32_t LabelOffset(const char* name) {
        for (int i = 0; i < g_SceMain.GetLabelCount(); ++i)
            if (g_SceMain.GetLabelName(i) == name) return g_SceMain.GetLabelOffset(i);
        return 0;
    }

    TourHost host_;
    std::string savedFolder_, savedLog_, log_;
};

}  // namespace

TEST_F(DemoEffectScenes, TheLanternTourPlaysToItsEndWithNothingLoggedOrMissing) {
    ASSERT_TRUE(g_SceSystem.Load("brw_define", 0));
    ASSERT_TRUE(g_SceMain.Load("brw_sce", 0)) << "the build compiles the demo into ../game";
    const uint32_t tour = LabelOffset("tour");
    ASSERT_NE(tour, 0u);
    // Entered as the scenario's Gosub does; its Return ends at the end marker.
    PlayStateRecord& play = *g_Save.GetData();
    play.gosubDepth = 1;
    play.gosubReturn[0] = g_SceMain.CodeEnd() - 1;
    ASSERT_TRUE(g_SceMain.Jump(tour));

    auto& boxes = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
    boxes.clear();
    int runs = 0, clicks = 0, drawWaits = 0;
    bool sawTiles = false, sawParticles = false, sawAnime = false, sawCutIn = false;
    while (!host_.ended && runs++ < 2000) {
        g_SceMain.Run(0);
        if (host_.subState == PlaySub::ClickWait) ++clicks;
        if (IsDrawWait(host_.subState)) {
            ++drawWaits;
            for (int f = 0; f < 1000 && g_DrawEffect.IsBusy(); ++f) GameFrame();
            EXPECT_FALSE(g_DrawEffect.IsBusy()) << "offset " << g_SceMain.GetPosition();
        }
        // A click a second after each line: effects that do not wait run on.
        for (int f = 0; f < 60; ++f) {
            GameFrame();
            sawTiles = sawTiles || Slot(kTileLayer + 17).inUse;
            sawParticles = sawParticles || g_Save.GetData()->particleMode != 0;
            sawAnime = sawAnime || g_Anime.IsRunning(0);
            sawCutIn = sawCutIn || Slot(kCutInLayer).inUse;
        }
        host_.subState = PlaySub::Run;
    }
    EXPECT_TRUE(host_.ended);
    EXPECT_GT(clicks, 40);
    EXPECT_GT(drawWaits, 20);
    EXPECT_TRUE(sawTiles && sawParticles && sawAnime && sawCutIn);
    EXPECT_FALSE(fs::exists(log_)) << "compile.log was written";
    for (const auto& box : boxes) ADD_FAILURE() << "message box: " << box.text;
}

