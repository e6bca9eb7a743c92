// The FFmpeg movie decoder on movies made by the ffmpeg command: frames in
// order with their colours and times, the tone at its pitch, seeking, and
// files that are not movies.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "lib/MovieFiles.h"
#include "platform/PngCodec.h"
#include "platform/ffmpeg/FfMovieService.h"
#include "platform/ffmpeg/FfMovieStream.h"

namespace {

using plat::kMovieTicksPerSecond;

// Polls about once a millisecond and returns false once the limit has passed. The condition runs
// at least once and may do work of its own, as DrainAll's does.
template <typename Done>
bool WaitFor(Done done, int ms = 10000) {
    // The steady clock keeps the limit right even if the system time is changed during a test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Every frame and all the sound up to the end.
struct Drained {
    std::vector<plat::MovieFrame> frames;
    // Left and right samples alternate, so two entries make one moment of sound and size() / 2 is
    // the length in sample pairs.
    std::vector<int16_t> sound;
};

// Each pass empties the waiting frames, then the waiting sound, and only then asks for the end.
// Both are taken in turn so that neither is left standing while the other is read. On a timeout
// the check fails, but what was gathered is still returned.
Drained DrainAll(plat::MovieStream& stream) {
    Drained d;
    // ReadAudio counts in stereo pairs: 1024 pairs fill these 2048 samples, which is why n * 2
    // values are appended.
    int16_t chunk[2048];
    EXPECT_TRUE(WaitFor([&] {
        plat::MovieFrame f;
        while (stream.TakeFrame(&f)) d.frames.push_back(std::move(f));
        while (size_t n = stream.ReadAudio(chunk, 1024)) d.sound.insert(d.sound.end(), chunk, chunk + n * 2);
        return stream.AtEnd();
    }));
    return d;
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue: 0xFF00C800 with shift 8 gives 200.
int Channel(uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }

// Rising zero crossings of the left channel per second.
double Pitch(const std::vector<int16_t>& sound) {
    int crossings = 0;
    // Steps of two stay on the left channel, and starting at 2 leaves a sample before the first to
    // compare with. Going from -3 to 0 counts, from 0 to 5 does not, so each wave counts once.
    for (size_t i = 2; i < sound.size(); i += 2) crossings += sound[i - 2] < 0 && sound[i] >= 0;
    return crossings / (double(sound.size() / 2) / plat::kMovieAudioRate);
}

// The colour movie is made once for the whole suite because running the encoder is slow next to a
// test. Tests add further files to the shared folder under names of their own and leave
// colours.mpg as it is.
class MovieDecoder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        ASSERT_TRUE(moviefiles::Make(folder_->Host("colours.mpg"), moviefiles::kColourMovie));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Returns null when the file is refused. The reason is handed on only if the caller asked for
    // it, and it replaces whatever the string held.
    std::unique_ptr<plat::MovieStream> Open(const std::string& name, std::string* error = nullptr) {
        std::string reason;
        auto stream = service_.Open(folder_->Engine(name), &reason);
        if (error) *error = reason;
        return stream;
    }

    static TempFolder* folder_;
    // Each test has its own service. Streams are locals of the test body, so they are gone before
    // the service is.
    plat::ffmpeg::FfMovieService service_;
};

TempFolder* MovieDecoder::folder_ = nullptr;

TEST_F(MovieDecoder, FramesArriveInOrderWithTheirColoursAndTimes) {
    auto stream = Open("colours.mpg");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Info().width, 160);
    EXPECT_EQ(stream->Info().height, 120);
    EXPECT_EQ(stream->Info().frameDuration, kMovieTicksPerSecond / 25);
    EXPECT_TRUE(stream->Info().hasAudio);
    const Drained d = DrainAll(*stream);
    ASSERT_EQ(int(d.frames.size()), moviefiles::kColourFrames);
    // The pictures may start a little after the sound, which starts the movie.
    const int64_t first = d.frames.front().time;
    EXPECT_LT(first, kMovieTicksPerSecond / 50);
    for (int i = 0; i < moviefiles::kColourFrames; ++i) {
        const plat::MovieFrame& f = d.frames[size_t(i)];
        ASSERT_EQ(f.argb.size(), size_t(160 * 120));
        // Times are compared from the first frame on, and the multiplication comes before the
        // division so that rounding does not add up over the frames.
        EXPECT_EQ(f.time - first, int64_t(i) * kMovieTicksPerSecond / 25) << i;
        // The middle of the picture, row 60 and column 80, lies away from the edges.
        const uint32_t c = f.argb[60 * 160 + 80];
        // The colour's number 0, 1 or 2 becomes the shift 16, 8 or 0 that Channel takes.
        const int want = 16 - 8 * (i / moviefiles::kFramesPerColour);  // red, green, blue
        EXPECT_EQ(Channel(c, 24), 255);
        // The bounds of 200 and 50 leave room for lossy coding and colour conversion, yet still
        // tell the three colours apart.
        EXPECT_GT(Channel(c, want), 200) << "frame " << i << " " << std::hex << c;
        for (int other : {0, 8, 16}) {
            if (other == want) continue;
            EXPECT_LT(Channel(c, other), 50) << "frame " << i << " " << std::hex << c;
        }
    }
}

TEST_F(MovieDecoder, SoundIsTheToneAtItsPitchAndLength) {
    auto stream = Open("colours.mpg");
    ASSERT_TRUE(stream);
    const Drained d = DrainAll(*stream);
    EXPECT_NEAR(double(d.sound.size() / 2) / plat::kMovieAudioRate, moviefiles::kSeconds, 0.05);
    EXPECT_NEAR(Pitch(d.sound), moviefiles::kToneHz, moviefiles::kToneHz * 0.01);
    EXPECT_TRUE(stream->Problems().empty()) << stream->Problems();
}

TEST_F(MovieDecoder, SeekingRestartsFramesFromAKeyFrameAndSoundExactly) {
    auto stream = Open("colours.mpg");
    ASSERT_TRUE(stream);
    // Playing to the end first means that the seek must also bring a finished stream back to life,
    // which the AtEnd check below confirms.
    DrainAll(*stream);
    const int64_t target = kMovieTicksPerSecond * 6 / 10;
    stream->Seek(target);
    EXPECT_FALSE(stream->AtEnd());
    const Drained d = DrainAll(*stream);
    ASSERT_FALSE(d.frames.empty());
    // Decoding can only resume at a key frame, so frames from before the target may come first; a
    // caller has to expect them.
    EXPECT_LE(d.frames.front().time, target);
    // Frame number 29, counted from 0, is due at 29 / 25 = 1.16 seconds; half a frame is allowed
    // for a late start.
    EXPECT_NEAR(double(d.frames.back().time), 29.0 * kMovieTicksPerSecond / 25, kMovieTicksPerSecond / 50);
    // Unlike the frames, the sound starts at the target itself, so exactly 0.6 seconds are
    // missing, within 0.03.
    EXPECT_NEAR(double(d.sound.size() / 2) / plat::kMovieAudioRate, moviefiles::kSeconds - 0.6, 0.03);
    // The shorter stretch holds fewer waves, so one crossing more or less weighs more and the
    // tolerance is doubled.
    EXPECT_NEAR(Pitch(d.sound), moviefiles::kToneHz, moviefiles::kToneHz * 0.02);
}

TEST_F(MovieDecoder, ASeekBeforeTheFirstFramesRestartsAtTheStart) {
    auto stream = Open("colours.mpg");
    ASSERT_TRUE(stream);
    plat::MovieFrame f;
    ASSERT_TRUE(WaitFor([&] { return stream->TakeFrame(&f); }));
    stream->Seek(0);
    const Drained d = DrainAll(*stream);
    // The exact count shows that the frame already taken comes again and that none decoded before
    // the seek is left over.
    ASSERT_EQ(int(d.frames.size()), moviefiles::kColourFrames);
    EXPECT_LT(d.frames.front().time, kMovieTicksPerSecond / 50);
}

TEST_F(MovieDecoder, FilesThatAreNotMoviesAreRefusedWithAReason) {
    folder_->Put("empty.mpg", "");
    folder_->Put("noise.mpg", std::string(5000, '\x5a'));
    plat::Image red(8, 8, 0xFFFF0000u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(plat::EncodePng(red, &png));
    // A valid picture under a movie's name: FFmpeg can decode PNG, so it must be refused for not
    // being a movie, not for being damaged.
    folder_->Put("picture.mpg", std::string(png.begin(), png.end()));
    // A playlist would open other files: the demuxer never reads it.
    folder_->Put("list.mpg", "#EXTM3U\n#EXTINF:1,\ncolours.mpg\n#EXT-X-ENDLIST\n");
    // Both lists name colours.mpg, which exists in the same folder, so a refusal cannot come from
    // a missing target.
    folder_->Put("concat.mpg", "ffconcat version 1.0\nfile colours.mpg\n");
    for (const char* name : {"missing.mpg", "empty.mpg", "noise.mpg", "picture.mpg", "list.mpg", "concat.mpg"}) {
        std::string error;
        EXPECT_FALSE(Open(name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(MovieDecoder, ATruncatedMovieEndsWhereItsDataEndsAndTellsOfTheDamage) {
    const std::string whole = folder_->Get("colours.mpg");
    // The first eighth keeps the start of the file, so opening still succeeds and the damage shows
    // only while decoding.
    folder_->Put("cut.mpg", whole.substr(0, whole.size() / 8));
    auto stream = Open("cut.mpg");
    ASSERT_TRUE(stream);
    const Drained d = DrainAll(*stream);
    EXPECT_LT(int(d.frames.size()), moviefiles::kColourFrames);
    EXPECT_FALSE(stream->Problems().empty());
}

TEST_F(MovieDecoder, LargeAndOddSizedPicturesComeAtTheFrameSize) {
    // The picture is wider than the 2048 expected below, so it is scaled down in proportion: 101 *
    // 2048 / 3001 is 68.9, cut to 68. At 10 frames a second, 0.3 seconds make 3 frames.
    ASSERT_TRUE(moviefiles::Make(folder_->Host("wide.mkv"),
                                 "-f lavfi -i color=c=white:s=3001x101:r=10:d=0.3 -c:v ffv1 -f matroska"));
    ASSERT_TRUE(moviefiles::Make(folder_->Host("odd.mkv"),
                                 "-f lavfi -i color=c=white:s=160x120:r=10:d=0.3,format=bgr0,scale=161:121 -c:v ffv1 -f matroska"));
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {{"wide.mkv", 2048, 68}, {"odd.mkv", 161, 121}};
    for (const Case& c : cases) {
        auto stream = Open(c.name);
        ASSERT_TRUE(stream) << c.name;
        EXPECT_EQ(stream->Info().width, c.width);
        EXPECT_EQ(stream->Info().height, c.height);
        EXPECT_FALSE(stream->Info().hasAudio);
        const Drained d = DrainAll(*stream);
        ASSERT_EQ(d.frames.size(), 3u) << c.name;
        for (const auto& f : d.frames) {
            EXPECT_EQ(f.width, c.width);
            EXPECT_EQ(f.argb.size(), size_t(c.width) * size_t(c.height));
            // The last texel is the bottom right corner; white there shows that conversion filled
            // the picture to its final row and column.
            EXPECT_GT(Channel(f.argb.back(), 0), 240);
        }
    }
}

TEST_F(MovieDecoder, ClosingAtAnyPointReturnsPromptly) {
    // The different waits let the close meet the decoder at different stages, and the wait of 5
    // also closes right after a seek.
    for (int wait : {0, 1, 5, 20}) {
        auto stream = Open("colours.mpg");
        ASSERT_TRUE(stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        if (wait == 5) stream->Seek(kMovieTicksPerSecond / 2);
        // Only the destruction of the stream is timed, not the wait or the seek before it.
        const auto start = std::chrono::steady_clock::now();
        stream.reset();
        // Well inside the bound after which a stuck thread is let go.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(plat::ffmpeg::FfMovieStream::kStopWaitMs / 2));
    }
}

}  // namespace
