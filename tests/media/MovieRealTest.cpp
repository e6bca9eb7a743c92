// The movie player on the real platform: a movie made by the ffmpeg command
// decoded by FFmpeg, its frames drawn on layer 502 by the GL device and read
// back, its tone rendered by the mixer as the movie's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MovieTestSupport.h"
#include "TempFolder.h"
#include "lib/MovieFiles.h"

namespace {

int Channel(uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }

// 0 red, 1 green, 2 blue, -1 anything else.
int ColourIndex(uint32_t argb) {
    for (int i = 0; i < 3; ++i) {
        const int want = 16 - 8 * i;
        bool match = Channel(argb, want) > 200;
        for (int other : {0, 8, 16}) match = match && (other == want || Channel(argb, other) < 50);
        if (match) return i;
    }
    return -1;
}

class MovieOnTheRealDevice : public MovieTestBase {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        made_ = moviefiles::Make(folder_->Host("colours.mpg"), moviefiles::kColourMovie);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_);
        plat::UseReal();
        SetUpPlayer();
    }

    // One frame of the game: the clock and the sound move on by `ms`, the
    // player is polled, the layers drawn; the centre texel read back.
    static uint32_t Frame(uint32_t ms, std::vector<int16_t>* sound) {
        const std::vector<int16_t> heard = Hear(ms);
        sound->insert(sound->end(), heard.begin(), heard.end());
        Clock().Advance(ms);
        g_Movie.Poll();
        g_GraSystem.BeginFrame();
        g_Layers.UpdateAndDraw();
        g_GraSystem.EndFrame();
        plat::LockedRect rect;
        int w = 0, h = 0;
        if (!g_GraSystem.GetDevice()->LockBackBuffer(&rect, &w, &h)) return 0;
        const uint32_t centre = rect.Row(h / 2)[w / 2];
        g_GraSystem.GetDevice()->UnlockBackBuffer();
        return centre;
    }

    static TempFolder* folder_;
    static bool made_;
};

TempFolder* MovieOnTheRealDevice::folder_ = nullptr;
bool MovieOnTheRealDevice::made_ = false;

TEST_F(MovieOnTheRealDevice, FramesShowInOrderAtTheirTimesAndTheToneReachesTheMixer) {
    ASSERT_EQ(g_Movie.Init(&plat::Win()), 0);
    g_Movie.Play(folder_->Engine("colours.mpg").c_str(), 0);
    std::vector<int> colours;
    std::vector<int16_t> sound;
    int frames = 0, waited = 0;
    while (g_Movie.HasGraph() && frames + waited < 300) {
        const int c = ColourIndex(Frame(20, &sound));
        // Black until the first frame is decoded.
        if (colours.empty() && c < 0) {
            ++waited;
            continue;
        }
        ++frames;
        if (g_Movie.HasGraph() && (colours.empty() || colours.back() != c)) colours.push_back(c);
    }
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2}));
    // 1.2 s of movie in 20 ms frames.
    EXPECT_NEAR(frames, 60, 3);
    EXPECT_EQ(g_Movie.Poll(), 0);
    EXPECT_FALSE(g_Layers.GetLayer(502).inUse);

    int crossings = 0, loud = 0, peak = 0;
    for (size_t i = 2; i < sound.size(); i += 2) {
        crossings += sound[i - 2] < 0 && sound[i] >= 0;
        loud += sound[i] > 2000;  // the tone peaks near an eighth of full scale
        peak = std::max(peak, int(sound[i]));
    }
    const double seconds = double(sound.size() / 2) / plat::kMovieAudioRate;
    EXPECT_NEAR(crossings / seconds, moviefiles::kToneHz, moviefiles::kToneHz * 0.05);
    EXPECT_GT(loud, int(sound.size()) / 20) << peak;
}

TEST_F(MovieOnTheRealDevice, StopResumeAndLoopKeepTheirPlaceInTheMovie) {
    ASSERT_EQ(g_Movie.Init(&plat::Win()), 0);
    const std::string path = folder_->Engine("colours.mpg");
    g_Movie.Play(path.c_str(), 1);
    std::vector<int16_t> sound;
    for (int i = 0; i < 25; ++i) Frame(20, &sound);  // 0.5 s: green
    const int64_t stopped = g_Movie.GetPosition();
    g_Movie.Stop(1);
    EXPECT_EQ(g_Movie.GetSavedPosition(), stopped);
    EXPECT_GT(stopped, plat::kMovieTicksPerSecond * 4 / 10);  // within the green frames

    ASSERT_EQ(g_Movie.Init(&plat::Win()), 0);
    g_Movie.Play(g_Movie.GetFileName(), 1);
    EXPECT_EQ(g_Movie.GetPosition(), stopped);
    uint32_t shown = 0;
    for (int i = 0; i < 10 && ColourIndex(shown) < 0; ++i) shown = Frame(1, &sound);
    EXPECT_EQ(ColourIndex(shown), 1);

    // Looping: past the end the movie is red again and still playing.
    for (int i = 0; i < 40; ++i) Frame(20, &sound);
    EXPECT_TRUE(g_Movie.HasGraph());
    EXPECT_LT(g_Movie.GetPosition(), plat::kMovieTicksPerSecond / 2);
    EXPECT_EQ(ColourIndex(Frame(20, &sound)), 0);
}

TEST_F(MovieOnTheRealDevice, DamagedFilesAndPicturesEndAtOnceWithALogLine) {
    const std::string whole = folder_->Get("colours.mpg");
    folder_->Put("cut.mpg", whole.substr(0, 200));
    std::string damaged = whole;
    for (size_t i = 3000; i < damaged.size(); i += 97) damaged[i] = char(damaged[i] ^ 0x5A);
    folder_->Put("damaged.mpg", damaged);
    ASSERT_TRUE(moviefiles::Make(folder_->Host("picture.mpg"), "-f lavfi -i color=c=red:s=64x64:d=0.04 -frames:v 1 -f image2 -c:v png"));
    for (const char* name : {"cut.mpg", "damaged.mpg", "picture.mpg"}) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(g_Movie.Init(&plat::Win()), 0);
        g_Movie.Play(folder_->Engine(name).c_str(), 0);
        std::vector<int16_t> sound;
        int frames = 0;
        while (g_Movie.HasGraph() && frames++ < 100) Frame(20, &sound);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(g_Movie.HasGraph()) << name;
        EXPECT_NE(log.find(name), std::string::npos) << name << ": " << log;
    }
}

}  // namespace
