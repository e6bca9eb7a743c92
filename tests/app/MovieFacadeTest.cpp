// The application's movie facade and the scenario's movie instructions on
// the fakes: the movie folder, display modes, the volume rule, the names a
// movie may have, the save record, and the frame loop's poll.
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/LayerNumbers.h"
#include "media/GDShow.h"
#include "platform/fake/FakeMovieService.h"
#include "platform/fake/FakeSoundSystem.h"
#include "scenario/SceMovieCalls.h"

namespace {

// Gives each test a ten-frame movie with sound in the movie folder, and puts the display mode back
// afterwards.
class MovieFacade : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before Path is used, which builds names from the folder located here.
        g_SysMain.LocateMovieFolder();
        plat::FakeMovie movie;
        movie.hasAudio = true;
        movie.frames = 10;
        Movies().Add(Path("op.mpg"), movie);
    }
    void TearDown() override {
        g_Movie.Stop(0);
        // The display mode is kept after a movie stops, so a short play in mode 0 is what resets
        // it for the next test. The Stop after it ends that movie before the fakes are torn down.
        g_SysMain.PlayMovie(Path("op.mpg").c_str(), 0, 0);  // back to the normal display mode
        g_Movie.Stop(0);
        EngineTest::TearDown();
    }

    static plat::FakeMovieService& Movies() { return static_cast<plat::FakeMovieService&>(plat::Movies()); }
    static std::string Path(const std::string& name) { return g_SysMain.GetMovieFolder() + name; }
    static SceMovie Movie(const char* name, bool loop, bool scan = false) {
        SceMovie m;
        m.at.scan = scan;
        m.name = name;
        m.loop = loop;
        return m;
    }
    // The level the movie's sound reaches the mixer at (the fake's 1000).
    static int Heard() {
        // The movie is polled before the mixer renders, and the last sample of the 441 stands for
        // the level. The fake movie's sound is a constant 1000, so the sample reads directly as
        // thousandths of full volume.
        g_Movie.Poll();
        auto mixer = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
        const std::vector<int16_t> mix = mixer->Render(441);
        return mix.back();
    }
};

TEST_F(MovieFacade, TheMovieFolderIsTheDataFoldersMovieFolder) {
    EXPECT_EQ(g_SysMain.GetMovieFolder(), g_SysMain.GetDataFolder() + "movie\\");
}

TEST_F(MovieFacade, DisplayModeOneLaysTheMovieAboveThePictures) {
    g_SysMain.PlayMovie(Path("op.mpg").c_str(), 0, 1);
    EXPECT_FALSE(g_Layers.GetLayer(kMovieLayer).inUse);
    const LayerRecord& above = g_Layers.GetLayer(kMovieAboveLayer);
    EXPECT_TRUE(above.inUse);
    EXPECT_NE(above.texture, nullptr);
    EXPECT_EQ(gralink::MovieLayerNumber(), kMovieAboveLayer);
    EXPECT_TRUE(gralink::MoviePlaying());

    // Mode -1 asks for no change, so the 1 from the play before must still be stored.
    g_SysMain.PlayMovie(Path("op.mpg").c_str(), 0, -1);  // keeps the stored mode
    EXPECT_EQ(g_SysMain.GetMovieDisplayMode(), 1);
    g_SysMain.PlayMovie(Path("op.mpg").c_str(), 0, 0);
    EXPECT_TRUE(g_Layers.GetLayer(kMovieLayer).inUse);
    EXPECT_FALSE(g_Layers.GetLayer(kMovieAboveLayer).inUse);
    EXPECT_EQ(gralink::MovieLayerNumber(), kMovieLayer);
    g_Movie.Stop(0);
    EXPECT_FALSE(gralink::MoviePlaying());
}

TEST_F(MovieFacade, TheVolumeFollowsTheMasterAndTheMusicMutes) {
    SystemRecord* r = g_Config.GetData();
    // Master and movie percent are multiplied: 90 of 80 is 72, and each percent missing from 100
    // costs 50 hundredths of a decibel, so 28 * 50 gives -1400, a factor of about 0.2. At 50
    // percent it is -2500, about 0.056. Zero goes straight to -9999, and either mute silences the
    // movie whatever the percent.
    struct Case {
        int master, masterMute, musicMute, percent;
        int heard;  // of 1000
    } cases[] = {
        {100, 0, 0, 100, 1000},
        {90, 0, 0, 80, 200},  // 72 percent: -1400
        {100, 0, 0, 50, 56},  // -2500
        {100, 0, 0, 0, 0},    // -9999
        {100, 1, 0, 100, 0},
        {100, 0, 1, 100, 0},
    };
    g_SysMain.PlayMovie(Path("op.mpg").c_str(), 1, 0);
    for (const Case& c : cases) {
        r->volume[0] = uint8_t(c.master);
        r->mute[0] = uint8_t(c.masterMute);
        r->mute[1] = uint8_t(c.musicMute);
        g_SysMain.SetMovieVolume(c.percent);
        // The first block after the change is thrown away, and the level is measured on the
        // second.
        Heard();
        EXPECT_NEAR(Heard(), c.heard, 2) << c.master << " " << c.percent;
    }
    // The configuration is global, so the mutes are taken off again for later tests.
    r->mute[0] = r->mute[1] = 0;
}

TEST_F(MovieFacade, TheScriptsMoviePlaysFromTheMovieFolderAndIsNoted) {
    // The movie has to play and be noted in the same way with either value of the scan flag.
    for (bool scan : {false, true}) {
        sce::PlayMovie(Movie("op.mpg", true, scan));
        EXPECT_TRUE(g_Movie.HasGraph()) << scan;
        EXPECT_STREQ(g_Movie.GetFileName(), Path("op.mpg").c_str());
        EXPECT_EQ(g_Movie.GetLoopFlag(), 1);
        const PlayStateRecord* r = g_Save.GetData();
        // The record holds the full path, not the bare name from the script, and StopMovie empties
        // it again.
        EXPECT_STREQ(r->movie, Path("op.mpg").c_str());
        EXPECT_EQ(r->movieLoop, 1);
        EXPECT_EQ(r->movieMode, 0);
        sce::StopMovie();
        EXPECT_FALSE(g_Movie.HasGraph());
        EXPECT_STREQ(r->movie, "");
    }
}

TEST_F(MovieFacade, NamesThatWouldLeaveTheMovieFolderPlayNothing) {
    // Puts a real movie one folder up, so that the names below are refused for where they lead and
    // not because nothing is there.
    Movies().Add(g_SysMain.GetDataFolder() + "op.mpg", plat::FakeMovie{});
    // Covers both slashes, a drive prefix, an empty name, and a path that goes down one folder
    // before climbing two.
    for (const char* name : {"..\\op.mpg", "../op.mpg", "c:op.mpg", "", "sub\\..\\..\\op.mpg"}) {
        testing::internal::CaptureStderr();
        sce::PlayMovie(Movie(name, false));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << name;
        EXPECT_FALSE(g_Movie.HasGraph()) << name;
        EXPECT_STREQ(g_Save.GetData()->movie, "") << name;
    }
    testing::internal::CaptureStderr();
    // The facade gets the outside file by its full path, without the script call in between, and
    // must refuse it as well.
    g_SysMain.PlayMovie((g_SysMain.GetDataFolder() + "op.mpg").c_str(), 0, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g_Movie.HasGraph());
    // Shows that the refusal comes before the movie service is asked to open anything.
    EXPECT_EQ(Movies().Opened(), 0);
}

TEST_F(MovieFacade, TheFrameLoopPollsTheMovieToItsEnd) {
    g_SysMain.PlayMovie(Path("op.mpg").c_str(), 0, 0);
    auto mixer = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
    int frames = 0;
    // The bound of 100 turns a movie that never ends into a failed check instead of a hang.
    while (g_Movie.HasGraph() && frames++ < 100) {
        // Two blocks of 441 samples are 20 ms at 44.1 kHz, the same step as the clock below, so
        // sound and time advance together.
        mixer->Render(441 * 2);
        Clock().Advance(20);
        g_SysMain.RunFrame();
    }
    EXPECT_NEAR(frames, 20, 2);  // 400 ms of movie in 20 ms frames
}

}  // namespace
