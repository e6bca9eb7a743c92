// The picture, effect and animation instructions, compiled from source and
// run by the interpreter on the real picture display, transitions,
// particles and animations (fake platform, real PNG pictures).
#include <cstring>

#include "graphics/PictureFixture.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/ScePictureCalls.h"
#include "scenario/SceneTestSupport.h"

namespace {

constexpr int kDrawWait = 7;
constexpr int kSkipping = 12;

// The game's host with the play stage's sub-state kept here.
class PictureHost : public SceDefaultHost {
public:
    int subState = 0;
    std::vector<int> requests;
    int systemSaves = 0;

    int GetSubState() override { return subState; }
    // The new state takes effect at once, while the list keeps the request even after subState has
    // been set back.
    void RequestSubState(int state) override {
        requests.push_back(state);
        subState = state;
    }
    void SaveSystemFile() override { ++systemSaves; }
};

// Sources are compiled against compiler_ but run by g_SceMain against host_, so they reach the
// real display. Layers and the play record carry over from one RunScript to the next within a
// test, and later scripts build on them.
class PictureCalls : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        std::memset(g_Config.GetData(), 0, sizeof(SystemRecord));
        g_Save.ResetState();
        // The table tests call SetUp again for each row on the same fixture, so the host's state
        // has to be cleared by hand.
        host_.subState = host_.systemSaves = 0;
        host_.requests.clear();
        compiler_.folder = data_.Path() + "/";
        compiler_.pictures = {"bgA", "bgB", "ch300", "ch200", "cut"};
        g_SceMain.SetHost(&host_);
    }
    void TearDown() override {
        // g_SceMain is global and outlives the fixture, so it must let go of host_ before that is
        // destroyed.
        g_SceMain.SetHost(nullptr);
        PictureTest::TearDown();
    }
    // Compiles, loads and runs the source from its start to its end, as
    // the play stage would once each drawing it waits for has ended.
    void RunScript(const std::string& utf8) {
        scetest::SceFolder folder;
        scetest::Compiled c = scetest::CompileText(utf8, compiler_, folder);
        // A failing ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(c.ok) << c.log;
        ASSERT_TRUE(g_SceMain.LoadImage(c.image.data(), uint32_t(c.image.size())));
        // Kept so that a script started while skipping goes on skipping after a drawing wait
        // instead of dropping to normal play.
        const int running = host_.subState;
        // The loop ends with the first run that does not stop for a drawing; the cap guards
        // against a script that waits for drawings without end.
        for (int runs = 0; runs < 20; ++runs) {
            g_SceMain.Run(0);
            if (host_.subState != kDrawWait) break;
            host_.subState = running;
        }
    }
    bool Waited() const {
        // Searches the history, since RunScript has already replaced the sub-state by the time a
        // test asks.
        for (int r : host_.requests) {
            if (r == kDrawWait) return true;
        }
        return false;
    }

    PictureHost host_;
    scetest::RecordingHost compiler_;
};

}  // namespace

TEST_F(PictureCalls, ShortenedAndSkippedTransitionsBecomeAQuickFade) {
    struct Case {
        const char* what;
        uint8_t setting;
        int subState;
        const char* effect;
        float outTargetX;    // where the old scene slides (0: it does not)
        uint32_t shakeTime;  // the stored shake's duration (0: none)
    };
    const Case cases[] = {
        {"a slide as written", 0, 0, "Effect 5 1000", -1024, 0},
        {"shortened: kind 0", 2, 0, "Effect 5 1000", 0, 0},
        {"skipping: kind 0", 0, kSkipping, "Effect 5 1000", 0, 0},
        {"a shake keeps its kind for 10", 2, 0, "Effect 71 300 2 8 4 1", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g_Config.GetData()->transition = c.setting;
        host_.subState = c.subState;
        // Effect 0 0 brings bgA on screen first, so that the tested effect has an old scene to
        // move out.
        RunScript(std::string("CgFull bgA\nEffect 0 0\nCgFull bgB\n") + c.effect + "\n");
        // -1024 is one screen width to the left. Kind 0 does not slide, so the old scene's target
        // stays 0.
        EXPECT_EQ(Slot(kBackgroundOutLayer).targetX, c.outTargetX);
        // The play record holds the shake under another type, so it is viewed as an EffectRecord.
        // The checks below match the operands 2 8 4 1 in the order A, X, Y, B, while the duration
        // drops from 300 to 10.
        const EffectRecord& shake = reinterpret_cast<const EffectRecord&>(Play().shake);
        EXPECT_EQ(uint32_t(shake.duration), c.shakeTime);
        if (c.shakeTime) {
            EXPECT_EQ(shake.kind, kEffectShake);
            EXPECT_EQ(shake.shakeA, 2);
            EXPECT_EQ(shake.shakeX, 8);
            EXPECT_EQ(shake.shakeY, 4);
            EXPECT_EQ(shake.shakeB, 1);
        }
        EXPECT_TRUE(Waited());
        TearDown();
    }
}

TEST_F(PictureCalls, WhichInstructionsWaitForTheDrawing) {
    struct Case {
        const char* source;
        int subState;
        bool waits;
    };
    const Case cases[] = {
        {"CgFull bgA\nEffectNowait 1 100\n", 0, false},
        {"CgFull bgA\nEffect 1 100\n", 0, true},
        {"CgMidAuto 0 ch300\n", 0, false},
        {"CgMidAuto 0 ch300\n", kSkipping, true},
        {"CgMidShow\n", 0, true},
        {"CgFull bgA\nZoom 1500 100\n", 0, true},
        {"CgFull bgA\nMoveAll 0 0 1500 100\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        SetUp();
        // Has to follow SetUp, which sets the sub-state to 0. The same CgMidAuto line appears
        // twice in the table because it waits while skipping but not in normal play.
        host_.subState = c.subState;
        RunScript(c.source);
        EXPECT_EQ(Waited(), c.waits);
        TearDown();
    }
}

TEST_F(PictureCalls, PicturesMovesAndZoomsReachTheDisplayAndTheRecord) {
    RunScript(
        "CgFull bgA\nEffect 0 0\n"
        "CgMidAuto 5 ch300\nCgMidMove 5 500 10 1 0\n"
        "CgMidReplace 2 ch200\nCgFullMove 0 -8 -4 1 0\n"
        "ZoomIn 512 384 2000 500\n");
    EXPECT_EQ(Play().fullCg, std::string("bgA"));
    EXPECT_EQ(Play().fullCgX, -8);
    EXPECT_EQ(Play().midCgX[5], 500);
    EXPECT_EQ(Play().midCgY[5], 10);
    // The record keeps the script's 500, while the layer stands at 350, so the two positions are
    // not interchangeable.
    EXPECT_EQ(Slot(kMidLayer).x, 350);
    // A replacement into an empty slot shows at the slot's own position
    // and is recorded under the slot.
    EXPECT_EQ(Play().midCg[2], std::string("ch200"));
    EXPECT_EQ(Slot(kMidLayer + 4 * 8).x, 512 - 100);
    // ZoomIn 512 384 2000 500: k 2, W 1024, H 768, px -512, py -384.
    EXPECT_EQ(Play().zoomActive, 1);
    // The zoom holds its centre in place: 2000 is a scale of 2, and 512 - 2 x 512 = -512. Likewise
    // 384 - 2 x 384 = -384.
    EXPECT_EQ(Play().zoomX, -512);
    EXPECT_EQ(Play().zoomY, -384);
    EXPECT_EQ(Play().zoomScale, 2000);
    EXPECT_EQ(Play().zoomDuration, 500);
    EXPECT_EQ(Slot(kBackgroundLayer).targetScale, 2);
    // The picture's own offset of -8 from CgFullMove is scaled before the zoom's shift is added: 2
    // x -8 - 512 = -528.
    EXPECT_EQ(Slot(kBackgroundLayer).targetX, 2 * -8 - 512);
    RunScript("MoveAllEnd 0 0 1000 0\n");
    EXPECT_EQ(Play().zoomActive, 0);
    EXPECT_EQ(Play().zoomScale, 0);
}

TEST_F(PictureCalls, CutInsSoftFocusAndTheirRecords) {
    RunScript("CutIn 3 128 96 0 300 200 300 0 1 cut\n");
    // A reference into the live layer table, so the checks after CutOut see the new state of the
    // same slot.
    const LayerRecord& cut = Slot(kCutInLayer + 3);
    ASSERT_TRUE(cut.inUse);
    EXPECT_EQ(cut.tickLimit, 1);  // a duration of 0 moves over 8 ms
    EXPECT_TRUE(cut.Has(AnimFadeIn));
    EXPECT_EQ(cut.alpha, 0);
    RunScript("CutOut 3 600 300 80 1\n");
    EXPECT_TRUE(cut.Has(AnimFadeOut));
    EXPECT_EQ(cut.endTime - cut.startTime, 80u);

    RunScript("CgFull bgA\nCgMidBokashi 1 ch200 90 50 10 100 200 300 0 25\n");
    BlurRecord blur;
    // The play record stores the blur as raw bytes; copying them out avoids reading them through a
    // pointer of the wrong type.
    std::memcpy(&blur, Play().blurRecord[1], sizeof blur);
    // 90 degrees become pi / 2 and the strength 50 becomes 50 / 100 = 0.5. At this angle the
    // offsets fall on the x axis: 10 x 0.5 = 5 for the first and three times that, 15, for the
    // third.
    EXPECT_NEAR(blur.angle, 1.5707963, 1e-6);
    EXPECT_FLOAT_EQ(blur.strength, 0.5f);
    EXPECT_NEAR(blur.offsets[0][0], 5, 1e-6);
    EXPECT_NEAR(blur.offsets[2][0], 15, 1e-6);
    EXPECT_EQ(blur.p2, 200);
    EXPECT_FLOAT_EQ(blur.p5, 0.25f);
    EXPECT_EQ(Play().blurCg[1], std::string("ch200"));
    const uint32_t copy = kMidLayer + 4 * 5 + 1;
    EXPECT_EQ(Slot(copy).group, kGroupSoftFocus);
    EXPECT_FLOAT_EQ(Slot(copy).targetScale, 1.02f);
    Run(128);
    // The blurred copy has to fade out before its layer is freed, so the check waits until 128
    // have passed for a fade of 100.
    RunScript("EffectBokashi 100 100 100\n");
    Run(128);
    EXPECT_FALSE(Slot(copy).inUse);
}

TEST_F(PictureCalls, AnimationsAndParticlesKeepTheirRecords) {
    // The scripts below start eyes by name, so its definition must be compiled and parsed first.
    // The lambda lets one ASSERT cover both steps.
    ASSERT_TRUE([] {
        scetest::LoadScanner(g_SceSystem.SourceScanner(), "SA eyes 0 cut 0 0 32 32 100 0 50 -1 2 0 1\n");
        return g_SceSystem.CompileDefine() && g_SceSystem.ParseDefine();
    }());
    RunScript("AnimeStart eyes 3 100 200 32 32\n");
    EXPECT_TRUE(g_Anime.IsRunning(3));
    EXPECT_EQ(Play().anime[3], std::string("eyes"));
    EXPECT_EQ(Play().animeX[3], 100);
    EXPECT_EQ(Play().animeArg6[3], 32);
    RunScript("AnimeStartBack eyes 2 0 0 32 32\nAnimeStop 3\n");
    EXPECT_EQ(g_Anime.GetSlot(2).layerNumber, 503u + 2);
    EXPECT_EQ(Play().animeBack, 1);
    EXPECT_FALSE(g_Anime.IsRunning(3));
    // Stopping also empties the recorded name, so the record no longer lists slot 3.
    EXPECT_EQ(Play().anime[3][0], 0);
    g_Anime.StopAll();

    Picture("pMaru", 128, 128);
    RunScript("EFENV 1\n");
    EXPECT_EQ(Play().particleMode, 1);
    g_Particles.StartParticlesA();
    // Both stop commands leave particleMode at 0. They differ on the layers: after this one a
    // particle is still in use, after EFENVSTOP none is.
    RunScript("EFENVSTOPNOREMOVE\n");
    EXPECT_EQ(Play().particleMode, 0);
    Frame(0);
    int running = 0;
    for (uint32_t n = 515; n < 1106; ++n) running += Slot(n).inUse;
    EXPECT_EQ(running, 1);  // left to end by itself
    RunScript("EFENVSTOP\n");
    Frame(0);
    running = 0;
    for (uint32_t n = 515; n < 1106; ++n) running += Slot(n).inUse;
    EXPECT_EQ(running, 0);
}

TEST_F(PictureCalls, ScanModeMovesButShowsAndWaitsForNothing) {
    RunScript("CgFull bgA\nEffect 0 0\n");
    host_.requests.clear();
    // The third member marks scan mode. The calls go straight to the sce functions, without a
    // script or the interpreter.
    const SceAt scan{0, 0, true};
    sce::MoveCgFull(SceCgMove{scan, 0, 30, 40, 1, 0});
    EXPECT_EQ(Slot(kBackgroundLayer).x, 30);
    SceCutIn cut{scan};
    cut.number = 6;
    cut.name = "cut";
    sce::StartCutIn(cut);
    EXPECT_TRUE(Slot(kCutInLayer + 6).inUse);
    // Unlike the move and the cut-in above, the new picture and the effect are ignored in a scan,
    // so bgA stays recorded and no old scene slides out.
    sce::ShowCgFull(SceCg{scan, 0, "bgB"});
    SceEffect effect{SceAt{sce::kOpEffect, 0, true}};
    effect.kind = 5;
    effect.duration = 100;
    sce::RunScreenEffect(effect);
    sce::WaitCgMid(scan);
    EXPECT_EQ(Play().fullCg, std::string("bgA"));
    EXPECT_FALSE(Slot(kBackgroundOutLayer).inUse);
    EXPECT_TRUE(host_.requests.empty());
}

TEST_F(PictureCalls, ARestoredFullPictureIsMarkedSeenOnce) {
    ASSERT_TRUE([] {
        scetest::LoadScanner(g_SceSystem.SourceScanner(), "FlagCGNameSet other\nFlagCGNameSet BGA\n");
        return g_SceSystem.CompileDefine() && g_SceSystem.ParseDefine();
    }());
    EXPECT_TRUE(g_SceMain.ShowCgFull("bgA"));
    // BGA is the second defined name, hence index 1, and matches bgA in spite of its case.
    EXPECT_EQ(g_Config.GetData()->cgSeen[1], 1);
    EXPECT_EQ(host_.systemSaves, 1);
    EXPECT_NE(g_DrawEffect.Background(), nullptr);
    g_SceMain.ShowCgFull("bgA");
    // The picture is already marked as seen, so showing it again does not save the system file a
    // second time.
    EXPECT_EQ(host_.systemSaves, 1);
}
