// Streams through the mixer: what the ring plays, read back in play order,
// is the data; loops join, single plays end, fades follow their curve.
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "media/GMediaObjectStream.h"

using namespace mediatest;

namespace {

// Plays streams through the mixer and compares the output sample by sample with the source data. A
// stream has a ring buffer that Update keeps filled, so Run alternates rendering, moving the clock
// and updating, as a timer would. Fades depend on the clock and Update alone, so those tests
// render nothing. Most tests open a file with Open, start it by handle, and read the left channel
// back from Run.
constexpr size_t kTick = 2646;  // 60 ms of output: one timer message

class Stream : public MediaTest {
protected:
    SoundHandle Open(const std::string& name, const std::string& bytes) {
        return sound_.CreateInstance(sound_.LoadStream(Write(name, bytes).c_str()));
    }
    // The cast is unchecked: the handle must come from LoadStream, as those from Open do.
    GMediaObjectStream& Of(SoundHandle h) { return *static_cast<GMediaObjectStream*>(sound_.Entry(h)); }
    // Plays `seconds` with an update after every tick; the left channel.
    std::vector<int16_t> Run(SoundHandle h, double seconds) {
        std::vector<int16_t> out;
        // Whole ticks only, rounded up: one second gives 17 ticks, or 44982 frames, so the output
        // can be longer than asked.
        for (size_t n = 0; n < seconds * 44100 / kTick; ++n) {
            auto part = RenderLeft(kTick);
            out.insert(out.end(), part.begin(), part.end());
            Clock().Advance(60);
            // Update comes after the clock has moved. At 60 ms a tick it runs about four times per
            // 250 ms chunk of the ring.
            sound_.Update(h);
        }
        return out;
    }
};

std::vector<int16_t> Left(const std::vector<uint8_t>& pcm, int channels) {
    std::vector<int16_t> out;
    // Steps one frame at a time and joins the low byte with the high one: 0x34, 0x12 becomes
    // 0x1234. Empty data gives an empty result.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2 * channels) out.push_back(static_cast<int16_t>(pcm[i] | pcm[i + 1] << 8));
    return out;
}

TEST_F(Stream, TheRingHoldsFourSecondsInSixteenChunks) {
    const SoundHandle h = Open("a.wav", Wave16(2, 44100, std::vector<int16_t>(2000)));
    // 4 s x 44100 frames x 2 channels x 2 bytes, and a sixteenth of that for a chunk. The file has
    // only 1000 frames, so the size follows the format and not the data.
    EXPECT_EQ(Of(h).GetBufferSize(), 705600u);
    EXPECT_EQ(Of(h).GetChunkSize(), 44100u);
    EXPECT_EQ(h & 0xFFFF, 0u);
}

// Loops shorter and longer than the ring play the data again and again,
// frame for frame.
TEST_F(Stream, AWaveLoopPlaysContinuously) {
    // Twelve seconds are 529200 frames, over ten passes of the first and more than two of the
    // second. A mono chunk is 11025 frames, so neither length ends on a chunk boundary and the
    // join falls inside a chunk.
    for (uint32_t frames : {50000u, 5 * 44100u + 17}) {
        const auto ramp = Ramp(frames);
        const SoundHandle h = Open("ramp.wav", Wave16(1, 44100, ramp));
        sound_.PlayLoop(h, 0);
        const auto heard = Run(h, 12);
        for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], ramp[i % frames]) << frames << " at " << i;
        sound_.Free(h);
    }
}

TEST_F(Stream, AWavePlayedOncePlaysItsDataThenStops) {
    const uint32_t frames = 48510;  // 1.1 s
    const auto ramp = Ramp(frames);
    const SoundHandle h = Open("once.wav", Wave16(1, 44100, ramp));
    sound_.Play(h);
    const auto heard = Run(h, 4);
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(heard[i], ramp[i]) << i;
    for (size_t i = frames; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
    EXPECT_TRUE(sound_.IsPlaying(h));  // on through the silence of the ring
    // The stop is seen only between about 4 and 6.5 seconds, well after the 1.1 s of data.
    Run(h, 2.5);
    EXPECT_FALSE(sound_.IsPlaying(h));
}

TEST_F(Stream, ALoopingOggPlaysTheSamePassAgain) {
    for (uint32_t frames : {66150u, 5 * 44100u + 1000}) {
        const std::string ogg = Ogg(Chord(44100, frames, 2), 2, 44100);
        // Vorbis is lossy, so the reference is the decoded file and not the chord that was
        // encoded.
        GMediaObjectBase whole;
        ASSERT_TRUE(whole.LoadVorbisBytes(reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()));
        const auto pass = Left(whole.GetPcm(), 2);
        ASSERT_EQ(pass.size(), frames);
        const SoundHandle h = Open("loop.eog", Tagged(ogg, frames * 4));
        sound_.PlayLoop(h, 0);
        // 2.2 passes and half a second more, so that two full passes are there to compare.
        const auto heard = Run(h, 2.2 * frames / 44100 + 0.5);
        for (size_t i = 0; i < 2 * size_t{frames}; ++i) ASSERT_EQ(heard[i], pass[i % frames]) << frames << " at " << i;
        sound_.Free(h);
    }
}

TEST_F(Stream, AOneSecondOggPlayedOnceCompletes) {
    const std::string ogg = Ogg(Chord(22050, 22050, 1), 1, 22050);
    const SoundHandle h = Open("one.eog", ogg);  // untagged: it still has a length
    EXPECT_EQ(sound_.GetLength(h), 1000u);
    sound_.Play(h);
    const auto heard = Run(h, 1);
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 5000);
    Run(h, 5.5);
    EXPECT_FALSE(sound_.IsPlaying(h));
    EXPECT_EQ(sound_.GetStreamState(h), 0);
}

// Start volume 0, three seconds: the cosine's values at whole degrees.
TEST_F(Stream, AFadeFollowsItsCurveAndStopsAt89Degrees) {
    const SoundHandle h = Open("fade.wav", Wave16(1, 44100, Chord(44100, 44100 * 5, 1)));
    sound_.PlayLoop(h, 0);
    sound_.FadeOutChecked(h, 3);
    EXPECT_EQ(sound_.GetStreamState(h), 2);
    // Three seconds over 90 degrees make 33 ms a degree. The volume is close to 10000 x (cos d -
    // 1): at 60 degrees -4998, slightly off the exact -5000.
    const std::pair<uint32_t, int32_t> checkpoints[] = {{33 * 30, -1339}, {33 * 60, -4998}, {33 * 88, -9648}};
    uint32_t at = 0;
    for (auto [ms, volume] : checkpoints) {
        // Checkpoints count from the start of the fade, so the clock moves by the difference only.
        Clock().Advance(ms - at);
        at = ms;
        sound_.Update(h);
        EXPECT_EQ(sound_.GetVolume(h), volume) << ms;
        EXPECT_TRUE(sound_.IsPlaying(h)) << ms;
    }
    Clock().Advance(33 * 89 - at);
    sound_.Update(h);
    EXPECT_FALSE(sound_.IsPlaying(h));
    EXPECT_EQ(sound_.GetStreamState(h), 0);
    // Fading what does not play, or fading again, changes nothing.
    sound_.FadeOutChecked(h, 3);
    EXPECT_EQ(sound_.GetStreamState(h), 0);
}

TEST_F(Stream, AFadeOfNoSecondsEndsAtOnce) {
    const SoundHandle h = Open("fade.wav", Wave16(1, 44100, Chord(44100, 44100, 1)));
    sound_.PlayLoop(h, 0);
    // No clock step or Update follows: the call itself has to stop the stream.
    sound_.FadeOutChecked(h, 0);
    EXPECT_FALSE(sound_.IsPlaying(h));
    EXPECT_EQ(sound_.GetStreamState(h), 0);
}

TEST_F(Stream, SilencingALoopRewindsItOrStartsTheQueuedFile) {
    const SoundHandle h = Open("first.wav", Wave16(1, 44100, Ramp(44100 * 5)));
    sound_.PlayLoop(h, 0);
    Run(h, 1);
    sound_.SetVolume(h, -10000);
    // For a loop, Update takes the lowest volume as the end of playing. With no file queued it
    // stops and rewinds.
    sound_.Update(h);
    EXPECT_FALSE(sound_.IsPlaying(h));
    sound_.PlayLoop(h, 0);
    const auto again = Run(h, 0.5);
    EXPECT_EQ(again[100], 100);  // from its start

    const std::string next = Write("next.wav", Wave16(1, 44100, std::vector<int16_t>(44100, 1234)));
    sound_.SetNextStream(h, next.c_str(), -500, 1);
    sound_.SetVolume(h, -10000);
    // With a file queued, the same handle goes on with that file at the volume given for it.
    sound_.Update(h);
    EXPECT_TRUE(sound_.IsPlaying(h));
    EXPECT_EQ(sound_.GetVolume(h), -500);
    // Back to full volume, or -500 (5 dB down) would scale the 1234 looked for below.
    sound_.SetVolume(h, 0);
    const auto queued = Run(h, 0.5);
    EXPECT_EQ(queued[1000], 1234);
}

TEST_F(Stream, PauseAndResumeLoseNothing) {
    const auto ramp = Ramp(44100 * 6);
    const SoundHandle h = Open("ramp.wav", Wave16(1, 44100, ramp));
    sound_.PlayLoop(h, 0);
    auto heard = Run(h, 2);
    sound_.Pause(h);
    // Output during the pause is dropped, and the updates go on. If they moved the stream, the
    // joined halves would not match the ramp.
    Run(h, 1);
    sound_.Resume(h, 0);
    auto more = Run(h, 5);
    heard.insert(heard.end(), more.begin(), more.end());
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], ramp[i % ramp.size()]) << i;
}

TEST_F(Stream, LoopStartsByTheRate) {
    // The start in bytes is ms x rate x channels x 2 / 1000: 500 ms at 11025 stereo is 22050.
    // 32000 Hz gives 0 even for a start inside the two seconds of data, as do negative and too
    // late starts.
    const std::tuple<uint32_t, uint16_t, int32_t, uint32_t> cases[] = {
        {44100, 2, 1000, 176400}, {22050, 1, 1000, 44100}, {11025, 2, 500, 22050}, {32000, 2, 1000, 0},
        {44100, 2, -5, 0}, {44100, 2, 60000, 0},  // not below the data's length
    };
    for (auto [rate, channels, ms, bytes] : cases) {
        const SoundHandle h = Open("l.wav", Wave16(channels, rate, std::vector<int16_t>(rate * 2 * channels)));
        Of(h).SetLoopStartMs(ms);
        EXPECT_EQ(Of(h).GetLoopStart(), bytes) << rate << " " << ms;
        sound_.Free(h);
    }
}

}  // namespace
