// What the mixer makes of playing buffers, rendered without any output.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using SoundMixerTest = SoundTest;

TEST_F(SoundMixerTest, VolumeAndPanBecomeChannelGains) {
    // The gain is 10 to the power of hundredths of a decibel over 2000: -600 gives 0.5012 and so
    // 5012 out of 10000. Pan adds its attenuation to the volume on one side only, so volume -600
    // with pan 600 leaves the left at -1200, or 2512, and the right at 5012.
    struct Case {
        int32_t volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 10000, 10000},
        {-10000, 0, 0, 0},
        {-600, 0, 5012, 5012},        // -6 dB: about half
        {-2000, 0, 1000, 1000},       // -20 dB: a tenth
        {0, -10000, 10000, 0},        // negative pans attenuate the right
        {0, 10000, 0, 10000},
        {0, -600, 10000, 5012},
        {-600, 600, 2512, 5012},
    };
    // At the output's rate and at rates that go through the resampler; a
    // resampled level is read once its filter has filled, within 1 %.
    for (uint32_t rate : {44100u, 22050u, 48000u}) {
        auto buffer = Make16(1, rate, std::vector<int16_t>(4410, 10000));
        const size_t frame = rate == 44100 ? 9 : 1000;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, volume " << c.volume << " pan " << c.pan);
            ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
            ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
            int32_t volume = 1, pan = 1;
            buffer->GetVolume(&volume);
            buffer->GetPan(&pan);
            EXPECT_EQ(volume, c.volume);
            EXPECT_EQ(pan, c.pan);
            // Every case starts from the first frame with its gains already set, so no case
            // depends on how far the one before it played.
            buffer->SetCurrentPosition(0);
            buffer->Play(0);
            auto out = mixer_->Render(frame + 1);
            buffer->Stop();
            // At the output's own rate just a rounding error of 1 is allowed. Resampled, it is 1 %
            // of the louder channel, 100 for a level of 10000, and never less than 1.
            const double slack = rate == 44100 ? 1 : std::max(1.0, 0.01 * std::max(c.left, c.right));
            EXPECT_NEAR(out[2 * frame], c.left, slack);
            EXPECT_NEAR(out[2 * frame + 1], c.right, slack);
            if (c.left == 0) {
                EXPECT_EQ(out[2 * frame], 0);  // silence is exact, not -100 dB
            }
        }
    }
}

TEST_F(SoundMixerTest, FormatsConvertToSixteenBitStereo) {
    // An 8-bit sample is unsigned with its zero at 0x80 and is scaled by 256: 0xFF becomes 127 *
    // 256 = 32512 and 0x00 becomes -32768. Mono goes to both sides at full level.
    struct Case {
        const char* name;
        WaveFormat format;
        std::vector<uint8_t> frame;
        int16_t left, right;
    } cases[] = {
        {"8-bit mono", Pcm(1, 44100, 8), {0xC0}, 16384, 16384},
        {"8-bit stereo", Pcm(2, 44100, 8), {0x00, 0xFF}, -32768, 32512},
        {"8-bit silence", Pcm(1, 44100, 8), {0x80}, 0, 0},
        {"16-bit mono", Pcm(1, 44100, 16), Bytes16({-1234}), -1234, -1234},
        {"16-bit stereo", Pcm(2, 44100, 16), Bytes16({1000, -2000}), 1000, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 64; ++i) bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
        auto buffer = Make(c.format, bytes);
        buffer->Play(0);
        auto out = mixer_->Render(8);
        // Samples 10 and 11 are the left and right of frame 5, well inside the 64 equal frames.
        EXPECT_EQ(out[10], c.left);
        EXPECT_EQ(out[11], c.right);
    }
}

// Sines of whole periods in looping buffers: the output must be the same
// sine at 44,100 Hz, across every wrap, with its pitch kept.
TEST_F(SoundMixerTest, ResampledVoicesKeepPitchAndShape) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint32_t hz;
    } cases[] = {{22050, 1, 441}, {22050, 2, 2205}, {48000, 1, 480}, {48000, 2, 4800}, {32000, 1, 400}, {11025, 2, 441}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, " << c.hz << " Hz tone");
        // Every case divides evenly, for example 48000 / 4800 = 10 frames, so three periods join
        // without a step at the wrap. That buffer is only 30 frames long and wraps 1600 times in
        // the second rendered.
        uint32_t period = c.rate / c.hz;
        auto buffer = Make16(c.channels, c.rate, Sine(c.rate, c.hz, 3 * period, c.channels));
        buffer->Play(DSBPLAY_LOOPING);
        auto out = mixer_->Render(44100);
        for (int ch = 0; ch < 2; ++ch) {
            auto samples = Channel(out, ch);
            EXPECT_NEAR(ZeroCrossings(samples), 2.0 * c.hz, 1);
            // The ideal sine starts at output frame 0 with no allowance for delay, so a resampler
            // that came in late would fail here even with the right pitch and shape.
            double error = 0;
            for (size_t i = 0; i < samples.size(); ++i)
                error = std::max(error, std::fabs(samples[i] - 8000 * std::sin(2 * std::numbers::pi * c.hz * i / 44100)));
            EXPECT_LT(error, 80) << "more than 1 % off the ideal sine";
        }
        buffer->Stop();
    }
}

TEST_F(SoundMixerTest, LoopWrapsWithoutGapOrRepeat) {
    std::vector<int16_t> ramp;
    // The values run from -3000 to 3993 and none occurs twice, so a dropped or repeated frame at a
    // wrap would show at once.
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<int16_t>(i * 7 - 3000));
    auto buffer = Make16(1, 44100, ramp);
    buffer->Play(DSBPLAY_LOOPING);
    auto out = Channel(mixer_->Render(2700), 0);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i % 1000]) << "frame " << i;
    // 2700 frames are two full passes and 700 frames more, at 2 bytes each.
    EXPECT_EQ(PlayCursor(*buffer), 700u * 2);
    EXPECT_EQ(Status(*buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

// The looping tone's value at an output frame counted from the first Render. Later renders
// therefore have to add the frames already produced.
double Tone441(size_t frame) { return 8000 * std::sin(2 * std::numbers::pi * 441 * frame / 44100); }

// Voices of one rate share a resampler. One joining while another plays is
// summed in, heard after the group's read-ahead (which its cursor leaves
// out), and ends on its own while the other goes on unharmed.
TEST_F(SoundMixerTest, VoiceJoiningItsRateIsSummedAndEndsOnItsOwn) {
    auto tone = Make16(1, 22050, Sine(22050, 441, 150, 1));
    tone->Play(DSBPLAY_LOOPING);
    mixer_->Render(1000);
    auto level = Make16(1, 22050, std::vector<int16_t>(2205, 3000));
    level->Play(0);
    auto out = Channel(mixer_->Render(2000), 0);
    size_t onset = 0;
    while (onset < out.size() && out[onset] - Tone441(1000 + onset) < 1500) ++onset;
    uint32_t heard = PlayCursor(*level) / 2;
    EXPECT_LT(onset, 100u) << "read-ahead of about a millisecond";
    // Without a delay, 2000 output frames would use 1000 frames at 22050 Hz. What the cursor is
    // short of that is the delay in input frames, and each of those lasts two output frames.
    EXPECT_NEAR(static_cast<double>(onset), 2.0 * (1000 - heard), 2) << "the cursor trails by the same delay";
    // The first 100 frames after the onset are left out, as the resampler's filter still rings
    // from the sudden step.
    for (size_t i = onset + 100; i < out.size(); ++i)
        ASSERT_NEAR(out[i], Tone441(1000 + i) + 3000, 80) << "frame " << i;

    size_t done = 3000;
    // The level's 2205 frames last 4410 output frames, counted from frame 1000 + onset. Rendering
    // to 10 frames before that point must find it playing, and 20 more must find it ended.
    size_t lastFrame = 1000 + 4410 + onset;  // when the level's last frame is heard
    done += mixer_->Render(lastFrame - 10 - done).size() / 2;
    EXPECT_EQ(Status(*level), DSBSTATUS_PLAYING);
    done += mixer_->Render(20).size() / 2;
    EXPECT_EQ(Status(*level), 0u);
    // done is now the number of frames rendered before this call, so Tone441(done + i) follows the
    // tone on without a jump. The first 100 frames are skipped for the ringing after the level's
    // end.
    out = Channel(mixer_->Render(300), 0);
    for (size_t i = 100; i < out.size(); ++i) ASSERT_NEAR(out[i], Tone441(done + i), 80) << "frame " << i;
}

TEST_F(SoundMixerTest, OnceBufferStopsAtItsEnd) {
    for (uint32_t rate : {44100u, 22050u}) {
        SCOPED_TRACE(rate);
        auto buffer = Make16(1, rate, std::vector<int16_t>(500, 4000));
        buffer->Play(0);
        // 500 frames at 22050 Hz last 1000 output frames. The first render stops 100 frames short
        // of the end and the next goes 100 past it, so the status is read on either side.
        uint32_t playedFrames = 500 * 44100 / rate;
        auto out = Channel(mixer_->Render(playedFrames - 100), 0);
        EXPECT_EQ(Status(*buffer), DSBSTATUS_PLAYING);
        EXPECT_EQ(out[out.size() / 2], 4000);
        out = Channel(mixer_->Render(200), 0);
        EXPECT_EQ(Status(*buffer), 0u);
        EXPECT_EQ(PlayCursor(*buffer), 0u) << "an ended buffer plays again from its start";
        // The resampler's filter rings a little after the hard edges of
        // this square block.
        EXPECT_NEAR(out[199], 0, 4);
        // Played again, it starts over.
        buffer->Play(0);
        EXPECT_NEAR(Channel(mixer_->Render(50), 0)[49], 4000, 24);
        buffer->Stop();
    }
}

TEST_F(SoundMixerTest, PlayCursorCountsConsumedBytes) {
    // The expected bytes are in the buffer's own format: 1000 output frames use 500 frames at
    // 22050 Hz, which is 1000 bytes in 16-bit mono.
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
        uint32_t rendered, bytes;
    } cases[] = {
        {44100, 2, 16, 1000, 4000},
        {44100, 1, 8, 4410, 4410},
        {22050, 1, 16, 1000, 1000},
        {48000, 2, 8, 44100, 96000},  // exactly one second of input
        {11025, 2, 16, 44100, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << "x" << c.bits);
        WaveFormat format = Pcm(c.channels, c.rate, c.bits);
        // Two seconds of data, while no case plays more than one, so the looping cursor never
        // wraps and can be compared directly.
        auto buffer = Make(format, std::vector<uint8_t>(format.avgBytesPerSec * 2, 0x80));
        buffer->Play(DSBPLAY_LOOPING);
        mixer_->Render(c.rendered);
        uint32_t play = 0, write = 0;
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_EQ(play, c.bytes);
        EXPECT_GT(write, play) << "the write cursor leads while playing";
        buffer->Stop();
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_EQ(play, c.bytes) << "stop keeps the cursor";
        EXPECT_EQ(write, play);
    }
}

TEST_F(SoundMixerTest, SetPositionTakesEffectAtOnce) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<int16_t>(i));
    auto buffer = Make16(1, 44100, ramp);
    buffer->Play(DSBPLAY_LOOPING);
    mixer_->Render(100);
    ASSERT_EQ(buffer->SetCurrentPosition(601), DS_OK);  // rounds down to frame 300
    // The cursor reports the new place before any frame has been mixed from it.
    EXPECT_EQ(PlayCursor(*buffer), 600u);
    EXPECT_EQ(Channel(mixer_->Render(1), 0)[0], 300);
    buffer->Stop();
    ASSERT_EQ(buffer->SetCurrentPosition(1000), DS_OK);  // also while stopped
    buffer->Play(0);
    EXPECT_EQ(Channel(mixer_->Render(1), 0)[0], 500);
    // 1000 frames of 2 bytes make 2000 bytes, so this offset is the first one past the end.
    EXPECT_EQ(buffer->SetCurrentPosition(2000), DSERR_INVALIDPARAM);
}

TEST_F(SoundMixerTest, ManyBuffersSaturate) {
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    for (int i = 0; i < 8; ++i) {
        buffers.push_back(Make16(2, 44100, std::vector<int16_t>(200, i % 2 ? 10000 : 9000)));
        buffers.back()->Play(DSBPLAY_LOOPING);
    }
    buffers.push_back(Make16(1, 44100, std::vector<int16_t>(100, -32768)));
    buffers.back()->SetPan(10000);  // right only: the left overflows upwards
    buffers.back()->Play(DSBPLAY_LOOPING);
    auto out = mixer_->Render(4);
    // Four voices of 9000 and four of 10000 sum to 76000. On the right the last voice brings that
    // down to 43232, still too much, so both sides must clip. Clipping after each voice instead of
    // once at the end would leave the right at -1.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    for (auto& b : buffers) b->SetVolume(-10000);
    // The eight positive voices stay muted. The panned voice and the new one then add up to -65536
    // on the right, where both are heard.
    buffers.back()->SetVolume(0);
    buffers.push_back(Make16(1, 44100, std::vector<int16_t>(100, -32768)));
    buffers.back()->Play(DSBPLAY_LOOPING);
    out = mixer_->Render(4);
    EXPECT_EQ(out[1], -32768) << "two full negative voices clip at the bottom";
}

TEST_F(SoundMixerTest, FrequencyControlChangesPitch) {
    auto buffer = Make16(1, 44100, Sine(44100, 441, 100, 1), kGameFlags | DSBCAPS_CTRLFREQUENCY);
    buffer->Play(DSBPLAY_LOOPING);
    EXPECT_NEAR(ZeroCrossings(Channel(mixer_->Render(44100), 0)), 882, 1);
    // The change is made while playing. At half the rate the same 100 frames last twice as long,
    // so the tone drops an octave and a second holds 441 crossings.
    ASSERT_EQ(buffer->SetFrequency(22050), DS_OK);
    EXPECT_NEAR(ZeroCrossings(Channel(mixer_->Render(44100), 0)), 441, 1);
    uint32_t hz = 0;
    buffer->GetFrequency(&hz);
    EXPECT_EQ(hz, 22050u);
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(&hz);
    EXPECT_EQ(hz, 44100u);
}

TEST_F(SoundMixerTest, RemovedBufferIsNoLongerMixed) {
    for (uint32_t rate : {44100u, 22050u}) {
        SCOPED_TRACE(rate);
        // A silent voice at the same rate plays on, so the group still has something to mix once
        // the audible voice is gone, and any sound left over can only come from the removed one.
        auto other = Make16(1, rate, std::vector<int16_t>(100, 0));
        auto buffer = Make16(1, rate, std::vector<int16_t>(100, 5000));
        other->Play(DSBPLAY_LOOPING);
        buffer->Play(DSBPLAY_LOOPING);
        EXPECT_EQ(mixer_->Render(100)[198], 5000);
        // The buffer is destroyed while still playing, with no Stop, so its destruction alone must
        // take it out of the mix.
        buffer.reset();
        EXPECT_EQ(mixer_->Render(100)[198], 0);
    }
}

// Two mixers with the same voices, one rendered in a single call and one in
// uneven pieces, a voice joining half-way: the samples and the cursors are
// the same, so nothing is lost or read twice between two calls, loops wrap
// anywhere, and a single play ends its tail the same way.
TEST(SoundMixerPiecesTest, RenderingInPiecesMatchesOneCall) {
    // Each rig has its own system, so the two share nothing. The buffers are declared last and so
    // are destroyed before the mixer and the device.
    struct Rig {
        FakeSoundSystem system;
        std::unique_ptr<SoundDevice> device;
        std::shared_ptr<SoundMixer> mixer;
        std::vector<std::unique_ptr<SoundBuffer>> buffers;

        Rig() {
            EXPECT_EQ(system.CreateDevice(&device), DS_OK);
            mixer = system.LastMixer();
            std::vector<uint8_t> noise(1111);
            for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 97 % 251);
            Add(Pcm(2, 48000, 16), Bytes16(Sine(48000, 997, 1234, 2)), DSBPLAY_LOOPING);
            Add(Pcm(1, 32000, 8), noise, DSBPLAY_LOOPING);
            // 3000 frames at 22050 Hz last 6000 output frames, so this single play ends in the
            // second stretch, 1000 frames after the late voice has joined.
            Add(Pcm(2, 22050, 16), Bytes16(Sine(22050, 300, 3000, 2, 20000)), 0);
            Add(Pcm(1, 44100, 16), Bytes16(Sine(44100, 500, 777, 1)), DSBPLAY_LOOPING);
            Add(Pcm(1, 11025, 16), Bytes16(Sine(11025, 700, 5000, 1)), 0);
            // Stopped before anything is rendered, so the voice is still at its start when the
            // test plays it again after 5000 frames.
            buffers.back()->Stop();
        }
        void Add(const WaveFormat& format, const std::vector<uint8_t>& bytes, uint32_t play) {
            buffers.push_back(MakeBuffer(*device, format, bytes));
            buffers.back()->Play(play);
        }
        std::vector<uint32_t> Cursors() {
            std::vector<uint32_t> cursors;
            for (auto& b : buffers) {
                uint32_t play = 0;
                b->GetCurrentPosition(&play, nullptr);
                cursors.push_back(play);
            }
            return cursors;
        }
    };
    const size_t pieces[] = {1, 7, 1023, 1024, 1025, 3001, 64, 2, 555};
    auto renderInPieces = [&](SoundMixer& mixer, size_t frames) {
        std::vector<int16_t> out;
        for (size_t k = 0; out.size() < 2 * frames; ++k) {
            // The last piece is cut to what is left, so both mixers render the same number of
            // frames. The late voice must join at exactly frame 5000 in both.
            auto part = mixer.Render(std::min(pieces[k % std::size(pieces)], frames - out.size() / 2));
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    Rig whole, parts;
    auto a = whole.mixer->Render(5000);
    auto b = renderInPieces(*parts.mixer, 5000);
    whole.buffers.back()->Play(0);
    parts.buffers.back()->Play(0);
    auto rest = whole.mixer->Render(15000);
    a.insert(a.end(), rest.begin(), rest.end());
    rest = renderInPieces(*parts.mixer, 15000);
    b.insert(b.end(), rest.begin(), rest.end());
    ASSERT_EQ(a.size(), b.size());
    // Equality without tolerance: rounding or filter state that depended on how the calls were
    // divided would fail here.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
    EXPECT_EQ(whole.Cursors(), parts.Cursors());
}

}  // namespace
}  // namespace soundtest
