// Named animations from definitions compiled by the real definition
// compiler: frame timing on a fake clock, repeats, the pending start behind
// the message text and the click-wait cursor.
#include "PictureFixture.h"
#include "graphics/TUSysAnime.h"
#include "scenario/SceneTestSupport.h"
#include "scenario/TUSceSystem.h"

namespace {

class NamedAnimation : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Picture("sheet", 256, 128);
        // Frames 32 x 32 in rows with 2-texel gaps: 7 to a row of 256.
        ASSERT_TRUE(Define("SetAnime eyes 0 sheet 0 0 32 32 1000 0 100 -1 3 0 1 7\n"
                           "SA twice 0 sheet 0 0 32 32 50 0 50 2 2 0 1\n"
                           "SA never 0 sheet 0 0 32 32 50 0 50 0 2 0 1\n"
                           "SA once 0 sheet 0 0 32 32 50 0 50 500 2 0 1\n"
                           "SA slide 1 sheet 4 8 16 16 50 0 50 -1 3 24\n"
                           "SA down 2 sheet 4 8 16 16 50 0 50 -1 3 0 1 2\n"
                           "SA CursorAnime1 0 sheet 0 0 32 32 0 0 50 1 2 0 1\n"
                           "SA CursorAnime 0 sheet 0 64 32 32 0 0 80 -1 2 0 1\n"
                           "SA lost 0 nosuchsheet 0 0 32 32 0 0 50 -1 1 0\n"));
    }
    void TearDown() override {
        g_Anime.StopAll();
        PictureTest::TearDown();
    }
    static bool Define(const std::string& source) {
        scetest::LoadScanner(g_SceSystem.SourceScanner(), source);
        return g_SceSystem.CompileDefine() && g_SceSystem.ParseDefine();
    }
    static void Start(const char* name, int slot, bool back = false) {
        g_Anime.Start(name, 100, 200, 32, 32, slot, back, 1.0);
    }
    // Advances the clock and runs one animation step.
    static void Step(uint32_t ms) {
        Clock().Advance(ms);
        g_Anime.Update();
    }
    static const LayerRecord& LayerOf(int slot) { return Slot(g_Anime.GetSlot(slot).layerNumber); }
};

}  // namespace

TEST_F(NamedAnimation, FramesChangeOnTheirWaitsAndTheLoopWaitsBetweenPasses) {
    Start("eyes", 3);
    const LayerRecord& layer = LayerOf(3);
    ASSERT_EQ(g_Anime.GetSlot(3).layerNumber, 2203u);
    EXPECT_TRUE(layer.inUse);
    EXPECT_EQ(layer.group, kGroupAnime);
    EXPECT_EQ(layer.srcX, 0u);
    EXPECT_EQ(layer.width, 32u);
    // Frame 0 for 1000 ms, frames 1 and 7 for 100 ms each, then frame 0.
    struct Tick {
        uint32_t ms;
        uint32_t srcX, srcY;
    };
    const Tick ticks[] = {{1000, 0, 0}, {1, 34, 0}, {99, 34, 0}, {1, 0, 34}, {99, 0, 34},
                          {1, 0, 0},    {999, 0, 0}, {1, 34, 0}};
    for (const Tick& t : ticks) {
        Step(t.ms);
        EXPECT_EQ(layer.srcX, t.srcX) << Clock().TimeGetTime();
        EXPECT_EQ(layer.srcY, t.srcY) << Clock().TimeGetTime();
    }
    EXPECT_FLOAT_EQ(layer.vertices[0].u, 34.0f / 256);
    EXPECT_FLOAT_EQ(layer.vertices[1].u, 34.0f / 256 + 32.0f / 257);
    // A late frame shortens the next wait, so the rhythm holds.
    Step(130);
    EXPECT_EQ(layer.srcY, 34u);
    Step(71);
    EXPECT_EQ(layer.srcX, 0u);
    EXPECT_EQ(layer.srcY, 0u);
}

TEST_F(NamedAnimation, OffsetAndDownwardModesAndTheBackLayers) {
    Start("slide", 0, true);
    EXPECT_EQ(g_Anime.GetSlot(0).layerNumber, 503u);
    Step(51);
    EXPECT_EQ(LayerOf(0).srcX, 4u + 24);
    EXPECT_EQ(LayerOf(0).srcY, 8u);
    Start("down", 95);
    EXPECT_EQ(g_Anime.GetSlot(95).layerNumber, 3095u);
    Step(51);
    EXPECT_EQ(LayerOf(95).srcX, 4u);
    EXPECT_EQ(LayerOf(95).srcY, 8u + 16);
    Start("down", 89);
    EXPECT_EQ(g_Anime.GetSlot(89).layerNumber, 2289u);
}

TEST_F(NamedAnimation, RepeatCountsDecideWhenTheSlotStops) {
    struct Case {
        const char* name;
        int changes;  // frame changes after which the slot has stopped (0: never)
    };
    // Two frames a pass: a change to frame 1, then the wrap back to 0.
    const Case cases[] = {{"never", 1}, {"once", 2}, {"twice", 4}, {"eyes", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.name, 5);
        int changes = 0;
        while (g_Anime.IsRunning(5) && changes < 20) {
            Step(1001);
            ++changes;
        }
        if (c.changes == 0) {
            EXPECT_TRUE(g_Anime.IsRunning(5));
            EXPECT_TRUE(LayerOf(5).inUse);
        } else {
            EXPECT_EQ(changes, c.changes);
            EXPECT_FALSE(LayerOf(5).inUse);
        }
        g_Anime.StopSlot(5);
    }
    EXPECT_EQ(StoreUsers(), 0);
}

TEST_F(NamedAnimation, UnknownNamesBadSlotsAndMissingSheetsStartNothing) {
    Start("eyes", 4);
    Start("nothing by this name", 4);
    EXPECT_TRUE(g_Anime.IsRunning(4));
    Start("lost", 6);
    EXPECT_FALSE(g_Anime.IsRunning(6));
    Start("eyes", 100);
    g_Anime.StopSlot(-1);
    const std::string log = LogText();
    EXPECT_NE(log.find("AnimeStart: animation slot 100"), std::string::npos) << log;
    EXPECT_NE(log.find("AnimeStop: animation slot -1"), std::string::npos) << log;
    // Deleting the animations' group and then stopping the slot gives each
    // reference back once.
    g_Layers.DeleteGroup(kGroupAnime);
    g_Anime.StopSlot(4);
    EXPECT_EQ(StoreUsers(), 0);
}

TEST_F(NamedAnimation, TheCursorWaitsForTheTextAndThenLoops) {
    LayerRecord text = Layer(3500, 0, 0);
    text.group = kGroupText;
    text.alpha = 0;
    text.targetAlpha = 1;
    text.animFlags = AnimAlpha | AnimFadeIn;
    text.endTime = 80;
    g_Layers.SetLayer(text);
    g_Anime.SetPending("CursorAnime1", 840, 685, 32, 32, TUSysAnime::kCursorSlot, false);
    Step(16);
    EXPECT_FALSE(g_Anime.IsRunning(91));
    Run(96);
    Step(0);
    ASSERT_TRUE(g_Anime.IsRunning(91));
    EXPECT_FALSE(g_Anime.HasPending());
    EXPECT_EQ(LayerOf(91).x, 840);
    // One pass of the opening, then the loop at the corner of the window.
    Step(51);
    Step(51);
    ASSERT_TRUE(g_Anime.IsRunning(91));
    EXPECT_EQ(LayerOf(91).x, 987);
    EXPECT_EQ(LayerOf(91).y, 731);
    EXPECT_EQ(LayerOf(91).srcY, 64u);
    for (int i = 0; i < 10; ++i) Step(81);
    EXPECT_TRUE(g_Anime.IsRunning(91));
    // A click stops it.
    g_Anime.StopSlot(91);
    g_Anime.CancelPending();
    EXPECT_FALSE(LayerOf(91).inUse);
}

// The frame loop sleeps until the next step: it must wake in time for it.
TEST_F(NamedAnimation, TheNextStepIsDueWhenTheClockPassesItsTime) {
    const uint32_t now = Clock().TimeGetTime();
    EXPECT_EQ(g_Anime.MsToNextStep(now), TUSysAnime::kNever);
    Start("eyes", 3);
    EXPECT_EQ(g_Anime.MsToNextStep(now), 1001u);
    Step(1000);
    EXPECT_FALSE(g_Anime.SteppedLastUpdate());
    EXPECT_EQ(g_Anime.MsToNextStep(Clock().TimeGetTime()), 1u);
    Step(1);
    EXPECT_TRUE(g_Anime.SteppedLastUpdate());
    // 100 ms on from when it was due, not from when it came.
    EXPECT_EQ(g_Anime.MsToNextStep(Clock().TimeGetTime()), 100u);
    // Overdue, and a start waiting behind the text: at once.
    EXPECT_EQ(g_Anime.MsToNextStep(Clock().TimeGetTime() + 500), 0u);
    g_Anime.SetPending("eyes", 0, 0, 32, 32, 4, false);
    EXPECT_EQ(g_Anime.MsToNextStep(Clock().TimeGetTime()), 0u);
}
