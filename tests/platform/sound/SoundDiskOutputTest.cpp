// A real run through SDL's audio output, with SDL's disk driver writing
// what the audio thread pulled from the mixer into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "SoundFixture.h"
#include "TempFolder.h"
#include "platform/sdl/SdlSoundSystem.h"

namespace soundtest {
namespace {

// Points SDL's audio at a file in a fresh folder for one test.
class DiskAudio {
public:
    DiskAudio() {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied before setenv runs, because changing the environment may invalidate the text that
        // getenv points to.
        oldDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", File().c_str(), 1);
    }
    // Without this, later tests in the same process would go on writing to this test's file.
    ~DiskAudio() {
        setenv("SDL_AUDIODRIVER", oldDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string File() const { return folder_.Host("out.raw"); }
    std::vector<int16_t> Samples() const {
        const std::string bytes = folder_.Get("out.raw");
        // Halving the byte count drops an odd last byte, so the copy below stays within both
        // blocks. The samples are taken in the machine's own byte order.
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    TempFolder folder_;
    std::string oldDriver_;
};

TEST(SoundDiskOutputTest, AudioThreadWritesTheMixToTheDriver) {
    // 4410 frames last 100 ms. The left channel climbs from 1000 to 23045 and the right mirrors it
    // below zero, so neither ever reaches 0: a zero in the file can only be silence, and swapped
    // channels would show by their sign.
    constexpr int kFrames = 4410;
    std::vector<int16_t> ramp;  // every frame distinct and non-zero
    for (int i = 0; i < kFrames; ++i) {
        ramp.push_back(static_cast<int16_t>(1000 + 5 * i));
        ramp.push_back(static_cast<int16_t>(-1000 - 5 * i));
    }
    DiskAudio disk;
    {
        // The environment must be set before this system opens its device. On leaving the block
        // the buffer goes first, then the device, then the system, in reverse order of
        // declaration.
        SdlSoundSystem system;
        std::unique_ptr<SoundDevice> device;
        ASSERT_EQ(system.CreateDevice(&device), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(1, DSSCL_PRIORITY), DS_OK);
        std::unique_ptr<SoundBuffer> primary;
        ASSERT_EQ(device->CreateSoundBuffer({DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary), DS_OK);
        ASSERT_EQ(primary->SetFormat(Pcm(2, 44100, 16)), DS_OK);
        primary.reset();

        WaveFormat format = Pcm(2, 44100, 16);
        std::unique_ptr<SoundBuffer> buffer;
        ASSERT_EQ(device->CreateSoundBuffer({kGameFlags, kFrames * 4, &format}, &buffer), DS_OK);
        LockedRegion region;
        ASSERT_EQ(buffer->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(region.first, ramp.data(), region.firstBytes);
        ASSERT_EQ(buffer->Unlock(region), DS_OK);
        ASSERT_EQ(buffer->Play(DSBPLAY_LOOPING), DS_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_EQ(buffer->Stop(), DS_OK);
        // Leaves the audio thread time to write some silence after the stop, which the last check
        // reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }  // closing the device flushes the file

    auto out = disk.Samples();
    size_t start = 0;
    while (start < out.size() && out[start] == 0) start += 2;
    ASSERT_LT(start, out.size()) << "nothing but silence reached the driver";
    // The left value tells its place in the ramp: 1050 would be frame (1050 - 1000) / 5 = 10.
    // Stepping by two above keeps start on a left sample; a right one would give a negative
    // result.
    int first = (out[start] - 1000) / 5;
    ASSERT_GE(first, 0);
    size_t frame = 0;
    for (size_t at = start; at < out.size() && out[at] != 0; at += 2, ++frame) {
        // The ramp is followed round the loop: with first at 10, output frame 4400 is ramp frame 0
        // again.
        size_t i = 2 * ((first + frame) % kFrames);
        ASSERT_EQ(out[at], ramp[i]) << "frame " << frame;
        ASSERT_EQ(out[at + 1], ramp[i + 1]) << "frame " << frame;
    }
    // 6615 frames is 150 ms out of the 400 ms slept. It is more than one pass of the ramp, so the
    // wrap is covered wherever the output began.
    EXPECT_GT(frame, static_cast<size_t>(kFrames) * 3 / 2) << "the loop wrapped in the output";
    for (size_t at = start + 2 * frame; at < out.size(); ++at) ASSERT_EQ(out[at], 0) << "silence after the stop";
}

TEST(SoundDiskOutputTest, NoDriverFailsCreationSoTheGameStaysSilent) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundSystem system;
    std::unique_ptr<SoundDevice> device;
    // Expectations rather than assertions, so that a failure here still reaches the line that
    // restores the driver's name.
    EXPECT_EQ(system.CreateDevice(&device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace soundtest
