// The movie player on made-up movies: building the graph, playing to the
// end or looping, stopping with and without the position, the sound as the
// clock, and files that cannot play.
#include <gtest/gtest.h>

#include <string>

#include "MovieTestSupport.h"
#include "graphics/LayerRecord.h"
#include "graphics/LayerNumbers.h"
#include "media/CAllocator.h"
#include "platform/fake/FakeMovieService.h"
#include "platform/fake/FakeTexture.h"

namespace {

// Drives the global player through Init, Play, Poll and Stop against a fake movie service, then
// checks the layer record, the position and the mixed sound that result. Time has two sources: Run
// advances the fake clock, which carries the silent movie, while Hear renders the mixer, which
// carries the voiced one. Poll does the work of a frame: it returns 1 while a movie runs, 1 once
// more on the call that takes the graph down, and 0 after that. The fake movies cycle red, green,
// blue at 40 ms a frame, so the texel shown tells which frame is up.
constexpr int64_t kTicksPerMs = plat::kMovieTicksPerSecond / 1000;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

class MoviePlayer : public MovieTestBase {
protected:
    // UseFakes comes first because Movies() casts the current service to the fake one. voiced_ is
    // copied after the frame count is set, so both movies last 400 ms and differ in their sound
    // alone.
    void SetUp() override {
        plat::UseFakes();
        SetUpPlayer();
        silent_.frames = 10;  // 400 ms
        voiced_ = silent_;
        voiced_.hasAudio = true;
        Movies().Add("movie\\silent.mpg", silent_);
        Movies().Add("movie\\voiced.mpg", voiced_);
    }

    static plat::FakeMovieService& Movies() { return static_cast<plat::FakeMovieService&>(plat::Movies()); }

    // Returns void because ASSERT_EQ needs it; a failed Init leaves this helper but not the test
    // that called it. Init is repeated for each movie since an ended or stopped one has lost its
    // graph.
    static void Start(const char* name, int loop) {
        ASSERT_EQ(g_Movie.Init(&plat::Win()), 0);
        g_Movie.Play(name, loop);
    }
    // `ms` of wall time in frames of 10 ms, polled as the frame loop does;
    // the last poll's result.
    static int32_t Run(uint32_t ms) {
        // The poll before the loop makes Run(0) a single poll with no time passing.
        int32_t result = g_Movie.Poll();
        for (uint32_t t = 0; t < ms; t += 10) {
            Clock().Advance(10);
            result = g_Movie.Poll();
        }
        return result;
    }
    // The texel the movie layer shows.
    static uint32_t Shown() {
        // 0 stands for no picture and cannot be mistaken for a colour, as all three have an alpha
        // of FF.
        const LayerRecord& r = g_Layers.GetLayer(kMovieLayer);
        if (!r.inUse || !r.texture) return 0;
        return static_cast<plat::FakeTexture*>(r.texture)->Pixels().At(0, 0);
    }

    plat::FakeMovie silent_, voiced_;
};

TEST_F(MoviePlayer, InitBuildsOneGraphOnlyForAWindow) {
    plat::Win().Destroy();
    EXPECT_NE(g_Movie.Init(&plat::Win()), 0);
    EXPECT_FALSE(g_Movie.IsReady());
    EXPECT_EQ(g_Movie.Poll(), 0);
    ASSERT_TRUE(plat::Win().Create("movie test", 1024, 768, &proc_));
    EXPECT_EQ(g_Movie.Init(&plat::Win()), 0);
    EXPECT_EQ(g_Movie.Init(&plat::Win()), 0);
    EXPECT_TRUE(g_Movie.HasGraph());
    EXPECT_EQ(Sound().DevicesCreated(), 1);
}

TEST_F(MoviePlayer, AMovieShowsOnItsLayerAndEndsOnceAtItsEnd) {
    Start("movie\\silent.mpg", 0);
    EXPECT_STREQ(g_Movie.GetFileName(), "movie\\silent.mpg");
    EXPECT_EQ(g_Movie.GetLoopFlag(), 0);
    const LayerRecord& r = g_Layers.GetLayer(kMovieLayer);
    EXPECT_EQ(Run(0), 1);
    EXPECT_TRUE(r.inUse && r.visible);
    EXPECT_EQ(r.group, kGroupAnime);
    EXPECT_EQ(r.srcWidth, 64u);
    EXPECT_EQ(r.srcHeight, 48u);
    EXPECT_EQ(r.vertices[2].x, 1024 - 0.5f);
    EXPECT_EQ(Shown(), kRed);
    // 50 ms / 40 ms is frame 1, green. The next 340 ms reach 390 ms, still inside frame 9, the
    // last one.
    EXPECT_EQ(Run(50), 1);
    EXPECT_EQ(Shown(), kGreen);
    EXPECT_EQ(Run(340), 1);
    EXPECT_TRUE(g_Movie.HasGraph());
    EXPECT_EQ(Run(10), 1);  // the end is taken: the graph goes
    EXPECT_FALSE(g_Movie.HasGraph());
    EXPECT_FALSE(r.inUse);
    EXPECT_STREQ(g_Movie.GetFileName(), "");
    EXPECT_EQ(g_Movie.Poll(), 0);
}

TEST_F(MoviePlayer, ALoopingMovieRestartsAtItsStartAndTheNextMovieEnds) {
    Start("movie\\silent.mpg", 1);
    EXPECT_EQ(Run(390), 1);
    // The end is taken at 400 ms, so at 420 ms the restarted movie stands near 20 ms; 10 ms later
    // it is still in frame 0, red.
    EXPECT_EQ(Run(30), 1);
    EXPECT_TRUE(g_Movie.HasGraph());
    EXPECT_LT(g_Movie.GetPosition(), 30 * kTicksPerMs);
    EXPECT_EQ(Run(10), 1);
    EXPECT_EQ(Shown(), kRed);
    Start("movie\\voiced.mpg", 0);
    EXPECT_EQ(g_Movie.GetLoopFlag(), 0);
    // Sound and wall time move together here, as the voiced movie needs the mixer to play. The
    // limit of 50 rounds, 500 ms for a 400 ms movie, keeps a movie that never ends from hanging
    // the test.
    for (int i = 0; i < 50 && g_Movie.HasGraph(); ++i) {
        Hear(10);
        Run(10);
    }
    EXPECT_FALSE(g_Movie.HasGraph());
}

TEST_F(MoviePlayer, StopKeepingThePositionResumesThereAndStopZeroForgetsIt) {
    Start("movie\\silent.mpg", 0);
    Run(210);
    g_Movie.Stop(1);
    EXPECT_FALSE(g_Movie.HasGraph());
    // The position is kept to the tick, not rounded to the start of frame 5 at 200 ms.
    EXPECT_EQ(g_Movie.GetSavedPosition(), 210 * kTicksPerMs);
    EXPECT_STREQ(g_Movie.GetFileName(), "movie\\silent.mpg");
    EXPECT_FALSE(g_Layers.GetLayer(kMovieLayer).inUse);

    Start(g_Movie.GetFileName(), 0);
    // Play uses the saved position up, so a later start does not resume from it again.
    EXPECT_EQ(g_Movie.GetSavedPosition(), 0);
    EXPECT_EQ(g_Movie.GetPosition(), 210 * kTicksPerMs);
    Run(0);
    EXPECT_EQ(Shown(), kBlue);  // frame 5
    g_Movie.Stop(0);
    EXPECT_EQ(g_Movie.GetSavedPosition(), 0);
    EXPECT_STREQ(g_Movie.GetFileName(), "");
}

TEST_F(MoviePlayer, StopsWithoutAMovieAndASecondPlayAreSafe) {
    g_Movie.Stop(0);
    g_Movie.Stop(1);
    EXPECT_EQ(g_Movie.GetSavedPosition(), 0);
    Start("movie\\silent.mpg", 0);
    Run(200);
    g_Movie.Play("movie\\voiced.mpg", 0);  // replaces the one that runs
    EXPECT_EQ(Movies().Opened(), 2);
    // Replacing a movie saves no position: the new one starts at 0, not at 200 ms.
    EXPECT_EQ(g_Movie.GetPosition(), 0);
    EXPECT_EQ(Run(0), 1);
    EXPECT_EQ(Shown(), kRed);
}

TEST_F(MoviePlayer, TheSoundPlayedIsTheClock) {
    Start("movie\\voiced.mpg", 0);
    Run(500);  // the mixer has not played: the movie waits
    EXPECT_TRUE(g_Movie.HasGraph());
    // 500 ms would have ended the movie had wall time counted.
    EXPECT_LE(g_Movie.GetPosition(), 50 * kTicksPerMs);
    EXPECT_NE(Shown(), kBlue);
    const std::vector<int16_t> heard = Hear(200);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[heard.size() / 2], voiced_.level);
    EXPECT_EQ(g_Movie.Poll(), 1);
    EXPECT_NEAR(double(g_Movie.GetPosition()), 200.0 * kTicksPerMs, 5.0 * kTicksPerMs);
    EXPECT_EQ(Shown(), kBlue);  // frame 5 of red, green, blue
}

TEST_F(MoviePlayer, TheVolumeTakesOnlyTheDeviceRange) {
    Start("movie\\voiced.mpg", 0);
    g_Movie.Poll();
    struct Case {
        int32_t volume;
        bool taken;
        int16_t heard;  // of the level 1000
    } cases[] = {{-10001, false, 1000}, {1, false, 1000}, {-10000, true, 0}, {0, true, 1000}, {-2000, true, 100}};
    for (const Case& c : cases) {
        // Volumes are hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, so 1000 is heard
        // as 100. The refused values come first and must leave full volume in force. Hear runs
        // before Poll, so a change has to reach the mixer without one.
        EXPECT_EQ(g_Movie.SetVolume(c.volume), c.taken) << c.volume;
        const std::vector<int16_t> heard = Hear(20);
        g_Movie.Poll();
        ASSERT_FALSE(heard.empty());
        EXPECT_NEAR(heard.back(), c.heard, 2) << c.volume;
    }
}

TEST_F(MoviePlayer, AFileThatCannotPlayEndsAtOnceWithALogLineEvenWhenLooping) {
    testing::internal::CaptureStderr();
    Start("movie\\missing.mpg", 1);
    EXPECT_EQ(g_Movie.Poll(), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("movie\\missing.mpg"), std::string::npos) << log;
    EXPECT_FALSE(g_Movie.HasGraph());
    EXPECT_EQ(g_Movie.Poll(), 0);
}

TEST_F(MoviePlayer, ThePresenterHidesBothMovieLayersWhenItGoes) {
    Start("movie\\silent.mpg", 0);
    g_Movie.Poll();
    // The copied record carries the same texture pointer, so Stop has to clear both slots.
    LayerRecord above = g_Layers.GetLayer(kMovieLayer);
    above.number = kMovieAboveLayer;
    g_Layers.SetLayer(above);
    g_Movie.Stop(0);
    for (uint32_t n : {kMovieLayer, kMovieAboveLayer}) {
        EXPECT_FALSE(g_Layers.GetLayer(n).inUse) << n;
        EXPECT_EQ(g_Layers.GetLayer(n).texture, nullptr) << n;
    }
}

}  // namespace
