/*
 * Checks how the stage manager moves between screens. Stages write entries to log_ when they are
 * reset, entered and run, and the tests compare positions in that log to prove order. ChangeStage
 * takes the next stage, a from code and an immediate flag: with true the switch is done when the
 * call returns, with false a fade comes first and frames must run. The later tests put a slot
 * number in place before the change and check that leaving the screen consumes it.
 */
#include <algorithm>

#include "AppTestSupport.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "scenario/TUSysMessage.h"
#include "graphics/TU2DLayerControl.h"

namespace {

class StageSwitchTest : public EngineTest {
protected:
    bool FadeInUse() { return g_Layers.GetLayer(5299).inUse != 0; }
    // A current record that a restore can run from.
    void ResumableRecord() {
        // The scenario has to exist before a restore can continue in it. The offset is written
        // after ResetState, so the reset cannot overwrite it.
        UseScenario("Label start\nはじまり。\n");
        g_Save.ResetState();
        g_Save.GetData()->resumeOffset = 8;
    }
    // Gives the position of the first exact match, or log_.size() when the entry is absent. A
    // missing entry therefore sorts after every real one.
    size_t Find(const std::string& entry) {
        return static_cast<size_t>(std::find(log_.begin(), log_.end(), entry) - log_.begin());
    }
};

}  // namespace

TEST_F(StageSwitchTest, RemappedFromCodes) {
    // A from code names both the screen being left and where that screen was opened from. Codes 7,
    // 8 and 9 all leave the save screen, for example, but the next stage is told 7, 6 and 23.
    const int expected[24] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 23, 10, 6, 23, 6, 6, 1, 6, 6, 1, 19, 20, 21, 22, 23};
    for (int from = 0; from < 24; ++from) EXPECT_EQ(TUSysMain::RemapFrom(from), expected[from]) << from;
}

TEST_F(StageSwitchTest, EveryFromCodeResetsTheStageLeftAndEntersWithItsRemap) {
    struct Case {
        int from, next;
        const char* left;  // what the stage being left receives
        // Code 6 appears twice because what play receives depends on the target: mode 0 on the way
        // to the title, mode 3 on the way to the save screen.
        int remapped;
    } cases[] = {
        {0, 1, "logo state 0", 0},     {1, 6, "title state 0", 1},    {3, 1, "art state 1", 3},
        {6, 1, "play mode 0", 6},      {6, 7, "play mode 3", 6},      {7, 6, "save state 0", 7},
        {8, 10, "save state 0", 6},    {9, 10, "save state 0", 23},   {10, 1, "load state 0", 10},
        {11, 7, "load state 0", 6},    {12, 7, "load state 0", 23},   {13, 6, "config state 0", 6},
        {14, 16, "config state 0", 6}, {15, 16, "config state 0", 1}, {16, 6, "sound state 1", 6},
        {17, 13, "sound state 1", 6},  {18, 13, "sound state 1", 1},  {19, 1, "flow state 0", 19},
        {20, 6, "flow state 0", 20},   {21, 1, "flow state 0", 21},
    };
    // Indexed by stage number; the empty names belong to numbers that no case uses as its target.
    const char* names[] = {"logo", "title", "", "art", "", "", "play", "save", "", "", "load", "",
                           "", "config", "", "", "sound", "", "", "flow"};
    for (const Case& c : cases) {
        // Cases repeat the same entries, so old ones must go or they could satisfy the order
        // checks.
        log_.clear();
        g_SysMain.ChangeStage(c.next, c.from, true);
        EXPECT_EQ(g_SysMain.GetStage(), c.next) << c.from;
        const std::string entered = std::string(names[c.next]) + " prev " + std::to_string(c.remapped);
        // If the reset is missing, its position is log_.size() and this check fails. A missing
        // entry of the new stage would pass here, which is why the next check is needed.
        EXPECT_LT(Find(c.left), Find(entered)) << c.from << " -> " << c.next;
        EXPECT_LT(Find(entered), log_.size()) << c.from << " -> " << c.next;
        EXPECT_EQ(Stage(c.next).GetPrevStage(), uint32_t(c.remapped));
    }
}

TEST_F(StageSwitchTest, FadeThenTheThreeStepsThenTheNewStageRunsInTheSameFrame) {
    g_SysMain.RunFrame();
    // A key left pending must not reach the new stage; it is expected to read 0 after the switch.
    g_Input.SetKey('A');
    g_SysMain.ChangeStage(1, 0, false);
    EXPECT_TRUE(FadeInUse());
    EXPECT_EQ(g_Layers.GetLayer(5299).group, 109);
    // The logo keeps running while the fade covers the screen.
    const uint32_t waited = FramesUntilStageChanges(1000);
    // The fade lasts at least 200, and the steps after it may take up to three frames of 16, so
    // the switch falls between 200 and 248.
    EXPECT_GE(waited, 200u);
    EXPECT_LE(waited, 200u + 3 * 16);
    EXPECT_EQ(g_SysMain.GetStage(), 1);
    EXPECT_FALSE(FadeInUse());
    const size_t reset = Find("logo state 0"), entered = Find("title prev 0"), ran = Find("title run");
    EXPECT_LT(reset, entered);
    EXPECT_LT(entered, ran);
    EXPECT_LT(ran, log_.size());
    EXPECT_EQ(log_.back(), "title run");  // the new stage ran before the frame returned
    EXPECT_EQ(g_Input.GetKey(), 0u);
    // A wait of 200 at 16 a frame is about 12 frames, so more than ten runs show that the old
    // stage was not paused.
    EXPECT_GT(Stage(0).runs, 10);
}

TEST_F(StageSwitchTest, ALaterRequestDuringTheFadeWins) {
    g_SysMain.ChangeStage(1, 0, false);
    // Half of the shortest fade, so the first request is still waiting when the second replaces
    // its target.
    FramesUntilStageChanges(100);
    g_SysMain.ChangeStage(3, 0, false);
    FramesUntilStageChanges(1000);
    EXPECT_EQ(g_SysMain.GetStage(), 3);
}

TEST_F(StageSwitchTest, ImmediateChangeCancelsAPendingFade) {
    g_SysMain.ChangeStage(3, 0, false);
    g_SysMain.ChangeStage(6, 0, true);
    EXPECT_EQ(g_SysMain.GetStage(), 6);
    EXPECT_FALSE(FadeInUse());
    // The limit of 500 is well past the 248 a fade can take, so a request left pending would have
    // fired by then.
    EXPECT_GE(FramesUntilStageChanges(500), 500u);  // nothing switches later
    EXPECT_EQ(g_SysMain.GetStage(), 6);
}

TEST_F(StageSwitchTest, QuitFromInsideAFrame) {
    // The stage asks to quit while its own run is on the call stack, so the frame has to finish
    // without a current stage, and a later frame must cope with that too.
    Stage(0).onRun = [] { g_SysMain.ChangeStage(kStageQuit, 0, true); };
    EXPECT_FALSE(g_SysMain.RunFrame());
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
    EXPECT_EQ(g_SysMain.GetCurrentStage(), nullptr);
    EXPECT_FALSE(g_SysMain.RunFrame());
}

TEST_F(StageSwitchTest, LeavingTheLoadScreenRestoresAUsedPendingSlotOnly) {
    ResumableRecord();
    g_Save.GetData()->localFlags[2] = 42;
    ASSERT_TRUE(g_Save.SaveSlot(4));
    // Memory now differs from the slot, so reading 42 later proves that the slot was loaded.
    g_Save.GetData()->localFlags[2] = 0;

    g_SysMain.SetStage(kStageLoad);
    // Must come before ChangeStage, which acts on the pending slot and sets it back to -1.
    g_SysMain.SetPendingLoad(4);
    g_SysMain.ChangeStage(kStageTitle, 10, true);
    EXPECT_EQ(g_SysMain.GetStage(), kStagePlay);  // play resumes from the slot
    EXPECT_LT(Find("play mode 7"), log_.size());
    EXPECT_EQ(g_Save.GetData()->localFlags[2], 42);
    EXPECT_EQ(g_SysMain.GetPendingLoad(), -1);

    log_.clear();
    g_SysMain.SetStage(kStageLoad);
    g_SysMain.SetPendingLoad(5);  // never saved: no game to load
    g_SysMain.ChangeStage(kStageTitle, 10, true);
    EXPECT_EQ(g_SysMain.GetStage(), kStageTitle);
    EXPECT_EQ(Find("play mode 7"), log_.size());
}

TEST_F(StageSwitchTest, FlowChartRestoreRunsWithFullTransitions) {
    ResumableRecord();
    ASSERT_TRUE(g_Save.SaveSlot(100));
    g_Config.GetData()->transition = 2;
    g_SysMain.SetStage(kStageFlow);
    g_SysMain.SetPendingLoad(100);
    g_SysMain.ChangeStage(kStageTitle, 21, true);
    EXPECT_EQ(g_SysMain.GetStage(), kStagePlay);
    // Whatever the restore does in between, the player's own setting has to read 2 afterwards.
    EXPECT_EQ(g_Config.GetData()->transition, 2);
}

TEST_F(StageSwitchTest, AScreenEnteredFromPlayKeepsNoneOfThePlayButtons) {
    g_Message.CreateWindowLayers(0, 0);
    for (int next : {kStageSave, kStageConfig, kStageSound, kStageFlow}) {
        g_SysMain.ChangeStage(kStagePlay, kStageTitle, true);
        g_Message.SetWindowVisible(true);
        // Without elements the loop below would check nothing and pass.
        ASSERT_GT(g_Ui.GetCount(), 0);
        g_SysMain.ChangeStage(next, kStagePlay, true);
        for (int i = 0; i < g_Ui.GetCount(); ++i) EXPECT_FALSE(g_Ui.GetElement(i).inUse) << next;
        // Hit rectangles are a separate table from the elements, so one left active could still
        // catch the mouse after its button is gone.
        for (int i = 0; i < kHitRectCount; ++i) EXPECT_FALSE(g_Input.GetHitRect(i).active) << next;
    }
}
