// Volume changes, stops and restarts take effect at the next mixed frame at
// every rate, and a voice that goes on through such a change keeps its
// place to the sample: the resampler's read-ahead holds nothing stale.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using GainTimingTest = SoundTest;

const uint32_t kRates[] = {22050, 48000, 11025, 32000, 44100, 37800};

TEST_F(GainTimingTest, SilenceAndStopStartAtTheNextFrame) {
    for (uint32_t rate : kRates) {
        SCOPED_TRACE(rate);
        auto level = Make16(1, rate, std::vector<int16_t>(rate / 2, 8000));
        level->Play(DSBPLAY_LOOPING);
        mixer_->Render(3001);
        level->SetVolume(DSBVOLUME_MIN);
        for (int16_t s : mixer_->Render(300)) ASSERT_EQ(s, 0);
        level->SetVolume(0);
        auto loud = Channel(mixer_->Render(300), 0);
        for (int16_t s : loud) ASSERT_NEAR(s, 8000, 80);
        level->SetVolume(-600);  // half the amplitude
        auto half = Channel(mixer_->Render(300), 0);
        for (int16_t s : half) ASSERT_NEAR(s, 8000 * 0.501, 60);
        level->Stop();
        for (int16_t s : mixer_->Render(300)) ASSERT_EQ(s, 0);
    }
}

// Stopped, refilled and started again without a frame mixed in between,
// a voice sounds as a new one would (its group keeps its phase, so the new
// sound may lie up to a sample later: one sample's step of the tone), with
// nothing of its old level left in the read-ahead.
TEST_F(GainTimingTest, ARestartedVoiceStartsClean) {
    for (uint32_t rate : kRates) {
        SCOPED_TRACE(rate);
        const auto tone = Sine(rate, 700, rate / 5, 1);
        auto voice = Make16(1, rate, std::vector<int16_t>(rate / 5, 9000));
        voice->Play(DSBPLAY_LOOPING);
        mixer_->Render(2000);
        voice->Stop();
        LockedRegion region;
        ASSERT_EQ(voice->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER), DS_OK);
        auto bytes = Bytes16(tone);
        std::copy(bytes.begin(), bytes.end(), region.first);
        voice->Unlock(region);
        voice->SetCurrentPosition(0);
        voice->Play(0);
        auto restarted = Channel(mixer_->Render(2000), 0);

        FakeSoundSystem other;
        std::unique_ptr<SoundDevice> device;
        ASSERT_EQ(other.CreateDevice(&device), DS_OK);
        auto fresh = MakeBuffer(*device, Pcm(1, rate, 16), bytes);
        fresh->Play(0);
        auto expected = Channel(other.LastMixer()->Render(2000), 0);
        const double step = 9000 * 2 * 3.14159 * 700 / rate + 4;
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(restarted[i], expected[i], step) << "frame " << i;
    }
}

// A voice playing on while another one in its rate group is stopped or
// changes volume is not moved, not even by a fraction of a sample.
TEST_F(GainTimingTest, NeighboursGoOnUndisturbed) {
    for (uint32_t rate : kRates) {
        SCOPED_TRACE(rate);
        const auto tone = Sine(rate, 1234.5, rate, 1);
        auto steady = Make16(1, rate, tone);
        auto other = Make16(1, rate, std::vector<int16_t>(rate / 4, 5000));
        FakeSoundSystem alone;
        std::unique_ptr<SoundDevice> device;
        ASSERT_EQ(alone.CreateDevice(&device), DS_OK);
        auto reference = MakeBuffer(*device, Pcm(1, rate, 16), Bytes16(tone));
        steady->Play(DSBPLAY_LOOPING);
        reference->Play(DSBPLAY_LOOPING);
        other->Play(DSBPLAY_LOOPING);
        mixer_->Render(1777);
        alone.LastMixer()->Render(1777);
        other->SetVolume(-10000);
        auto a = Channel(mixer_->Render(1500), 0);
        auto b = Channel(alone.LastMixer()->Render(1500), 0);
        other->Stop();
        auto c = Channel(mixer_->Render(1500), 0);
        auto d = Channel(alone.LastMixer()->Render(1500), 0);
        for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2) << "frame " << i;
        for (size_t i = 0; i < c.size(); ++i) ASSERT_NEAR(c[i], d[i], 2) << "frame " << i;
    }
}

}  // namespace
}  // namespace soundtest
