// The sound device's table, handles, guards and clamps, and loaded sounds
// played through the mixer.
#include <gtest/gtest.h>

#include "MediaFixture.h"

using namespace mediatest;

namespace {

// Drives the sound device through handles whose high 16 bits are a table index and low 16 bits a
// buffer number. The usual path is Load, which claims an index for a file and a buffer count, then
// CreateInstance, which turns the index into a handle, then Play and the queries on that handle.
// Fixed channels skip those steps and use constant handles such as 0x50000. Loads take indices
// from 27 up, and the mute flag acts on the whole device, so the order of SetMute and the other
// calls matters.
class SoundDevice : public MediaTest {
protected:
    std::string Beep(uint32_t rate = 22050, uint32_t frames = 2205) {
        return Write("beep.wav", Wave16(1, rate, Chord(rate, frames, 1)));
    }
};

TEST_F(SoundDevice, HandlesSplitIntoUnsigned16BitHalves) {
    const std::tuple<SoundHandle, uint32_t, uint32_t> cases[] = {
        {0x30000, 3, 0}, {0xFFFF0000u, 65535, 0}, {0x1B0002, 27, 2}, {0xFFFFFFFFu, 65535, 65535}};
    for (auto [h, index, buffer] : cases) {
        uint32_t i = 0, b = 0;
        GDSound::SplitHandle(h, &i, &b);
        EXPECT_EQ(i, index);
        EXPECT_EQ(b, buffer);
    }
    // Outside the table: nothing happens and nothing plays.
    sound_.Play(0xFFFF0000u);
    sound_.SetVolume(0xFFFF0000u, 0);
    // Index 65535 is beyond the 100 entries, so each query gives its neutral answer. 0x500000 is
    // index 80, inside the table but empty, and reads the same lowest volume.
    EXPECT_FALSE(sound_.IsPlaying(0xFFFF0000u));
    EXPECT_EQ(sound_.GetVolume(0xFFFF0000u), -10000);
    EXPECT_EQ(sound_.GetLength(0xFFFF0000u), 0u);
    EXPECT_EQ(sound_.GetVolume(0x500000), -10000);  // an empty entry
}

TEST_F(SoundDevice, TheTableRunsOutAfterIndex99) {
    // A failed read still uses up an entry, so 73 loads of a missing file fill 27 to 99. Streams
    // draw on the same entries, and a freed one is handed out again.
    for (int32_t i = 27; i < 100; ++i) ASSERT_EQ(sound_.Load("missing.wav", 1), i);
    EXPECT_EQ(sound_.Load("missing.wav", 1), -1);
    EXPECT_EQ(sound_.LoadStream("missing.eog"), -1);
    sound_.Free(MakeSoundHandle(50, 0));
    EXPECT_EQ(sound_.Load("missing.wav", 1), 50);
}

TEST_F(SoundDevice, BufferCountsUpToTenLoad) {
    const std::string beep = Beep();
    // Eleven buffers are refused before an index is claimed: 27 is still the next free one.
    EXPECT_EQ(sound_.Load(beep.c_str(), 11), -1);
    EXPECT_EQ(sound_.FindFreeIndex(), 27);
    const int32_t index = sound_.Load(beep.c_str(), 10);
    EXPECT_EQ(index, 27);
    for (uint32_t b = 0; b < 10; ++b) EXPECT_EQ(sound_.CreateInstance(index), MakeSoundHandle(27, b));
}

TEST_F(SoundDevice, AMissingFileStillTakesAnIndex) {
    const int32_t index = sound_.Load("nowhere.wav", 1);
    ASSERT_EQ(index, 27);
    // The failed read first shows here: the high half is 27 (0x1B) as usual, but there is no
    // buffer to name.
    const SoundHandle h = sound_.CreateInstance(index);
    EXPECT_EQ(h, 0x1BFFFFu);  // buffer -1 in 16 bits
    sound_.Play(h);
    EXPECT_FALSE(sound_.IsPlaying(h));
}

TEST_F(SoundDevice, BuffersAreHandedOutRoundRobinAndRewound) {
    const int32_t index = sound_.Load(Beep().c_str(), 3);
    std::vector<uint32_t> got;
    for (int i = 0; i < 3; ++i) got.push_back(sound_.CreateInstance(index) & 0xFFFF);
    const SoundHandle first = MakeSoundHandle(index, 0);
    sound_.SetVolume(first, -3000);
    sound_.Play(first);
    // 500 output frames are about 11 ms of the 100 ms beep, so buffer 0 is midway when its turn
    // comes round again. Handing it out must reset both its volume and its position.
    mixer_->Render(500);
    got.push_back(sound_.CreateInstance(index) & 0xFFFF);
    got.push_back(sound_.CreateInstance(index) & 0xFFFF);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(sound_.GetVolume(first), 0);
    EXPECT_EQ(sound_.Entry(first)->UpdatePosition(0), 0u);
}

TEST_F(SoundDevice, VolumesAndPansAreClamped) {
    const SoundHandle h = sound_.CreateInstance(sound_.Load(Beep().c_str(), 1));
    // The range is -10000 to 0, in hundredths of a decibel: 300 is cut to 0 and -20000 raised to
    // -10000.
    const std::pair<int32_t, int32_t> volumes[] = {{300, 0}, {-20000, -10000}, {-1234, -1234}, {-10000, -10000}};
    for (auto [set, got] : volumes) {
        sound_.SetVolume(h, set);
        EXPECT_EQ(sound_.GetVolume(h), got) << set;
    }
    sound_.SetVolume(h, -100);
    sound_.AddVolume(h, -50);
    EXPECT_EQ(sound_.GetVolume(h), -150);
}

TEST_F(SoundDevice, FixedChannelsHoldOneSoundAndIgnoreTheMute) {
    const std::string a = Write("a.wav", Wave16(1, 22050, std::vector<int16_t>(100, 5)));
    const std::string b = Write("b.wav", Wave16(1, 22050, std::vector<int16_t>(30, 5)));
    EXPECT_TRUE(sound_.LoadFixed(0x50000, a.c_str()));
    EXPECT_TRUE(sound_.LoadFixed(0x50000, b.c_str()));
    // 30 samples of 2 bytes: the second load replaced the 200 bytes of the first.
    EXPECT_EQ(sound_.GetDataBytes(0x50000), 60u);
    EXPECT_FALSE(sound_.LoadFixed(0x50000, "missing.wav"));
    EXPECT_FALSE(sound_.LoadFixedIndex(27, a.c_str()));  // not a fixed channel
    sound_.SetMute(1);
    // The load reports success under the mute, yet the byte count below reads 0, so the result
    // alone does not tell that there is data to query.
    EXPECT_TRUE(sound_.LoadFixedSE(a.c_str()));
    EXPECT_EQ(sound_.GetDataBytes(0x30000), 0u);
}

TEST_F(SoundDevice, SetMuteStopsEverythingEitherWay) {
    for (int32_t flag : {0, 1}) {
        ASSERT_TRUE(sound_.LoadFixed(0x10000, Beep().c_str()));
        // SetMute(0) stops sounds too, so it has to come before PlayLoop.
        sound_.SetMute(0);
        sound_.PlayLoop(0x10000, 0);
        ASSERT_TRUE(sound_.IsPlaying(0x10000));
        sound_.SetMute(flag);
        EXPECT_FALSE(sound_.IsPlaying(0x10000)) << flag;
    }
    // Muted, the guarded operations do nothing.
    EXPECT_EQ(sound_.Load(Beep().c_str(), 1), -1);
    // The last pass left the device muted. CreateInstance then gives 0, not a handle with buffer
    // -1.
    EXPECT_EQ(sound_.CreateInstance(27), 0u);
}

TEST_F(SoundDevice, InitTwiceChangesNothingAndAFailedDeviceIsSilent) {
    // The second call succeeds but its table size of 5 is ignored.
    EXPECT_EQ(sound_.Init(2, nullptr, 0, 5, plat::DSSCL_PRIORITY, 2, 44100, 16), plat::DS_OK);
    EXPECT_EQ(sound_.GetTableLength(), 100);

    static_cast<plat::FakeSoundSystem&>(plat::Sound()).FailWith(plat::DSERR_NODRIVER);
    // The failure is set after sound_ was initialised, so it takes a second device to meet it.
    GDSound silent;
    EXPECT_EQ(silent.Init(1, nullptr, 0, 100, plat::DSSCL_PRIORITY, 2, 44100, 16), plat::DSERR_NODRIVER);
    EXPECT_FALSE(silent.IsInitialised());
    EXPECT_EQ(silent.Load(Beep().c_str(), 1), -1);
    EXPECT_TRUE(silent.LoadFixedSE(Beep().c_str()));
    EXPECT_FALSE(silent.IsPlaying(0x30000));
}

// A loaded sound at another rate plays once through the mixer and ends.
TEST_F(SoundDevice, ALoadedSoundPlaysOnceAndEnds) {
    for (uint32_t rate : {22050u, 44100u, 48000u}) {
        // A tenth of a second at each rate, hence the length of 100 ms below whatever the rate.
        const SoundHandle h = sound_.CreateInstance(sound_.Load(Beep(rate, rate / 10).c_str(), 1));
        sound_.Play(h);
        EXPECT_TRUE(sound_.IsPlaying(h));
        auto heard = RenderLeft(4410);
        EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 5000) << rate;
        // 4410 output frames match the sound's length; the extra 1000 let the mixer run past its
        // last frame.
        mixer_->Render(1000);
        EXPECT_FALSE(sound_.IsPlaying(h)) << rate;
        EXPECT_EQ(sound_.GetLength(h), 100u);
        sound_.Free(h);
    }
}

}  // namespace
