/*
 * Lets a test pull sound from the mixer by hand, with no audio thread, so that results are exact
 * to the frame. SetUp creates the device and then takes its mixer from the fake system, in that
 * order. Samples pass through Bytes16 and MakeBuffer into a buffer, the test plays it, and each
 * Render call on mixer_ moves the playing voices on and returns interleaved stereo. Channel splits
 * that output for comparison with the values that went in.
 */
#pragma once
// A device over a silent sink, buffers filled through Lock/Unlock, and the
// sample helpers the mixer tests measure with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/SoundDevice.h"
#include "platform/fake/FakeSoundSystem.h"

namespace soundtest {

using namespace plat;

constexpr uint32_t kGameFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;

inline WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    // Two channels of 16 bits give 4 bytes a frame and 176400 bytes a second at 44100 Hz. Nothing
    // is checked, so tests can also build formats the device must refuse.
    uint16_t align = channels * bits / 8;
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

// A sine of `hz` sampled at `rate`, the same in every channel.
inline std::vector<int16_t> Sine(uint32_t rate, double hz, uint32_t frames, int channels, double amplitude = 8000) {
    std::vector<int16_t> out;
    for (uint32_t i = 0; i < frames; ++i) {
        // The phase is computed afresh from i, so no rounding error builds up. For a seamless
        // loop, frames must cover whole periods: at 22050 Hz a 441 Hz tone repeats every 50
        // frames.
        auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

// One channel of interleaved stereo.
inline std::vector<int16_t> Channel(const std::vector<int16_t>& stereo, int channel) {
    std::vector<int16_t> out;
    for (size_t i = channel; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

// Zero counts as positive, so a sample of exactly 0 on the way up is not counted twice. A sine
// crosses twice a period: 441 Hz gives about 882 in a second.
inline int ZeroCrossings(const std::vector<int16_t>& samples) {
    int count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++count;
    return count;
}

// A buffer on `device` holding `bytes`.
inline std::unique_ptr<SoundBuffer> MakeBuffer(SoundDevice& device, const WaveFormat& format,
                                               const std::vector<uint8_t>& bytes, uint32_t flags = kGameFlags) {
    std::unique_ptr<SoundBuffer> buffer;
    SoundBufferDesc desc{flags, static_cast<uint32_t>(bytes.size()), &format};
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. On
    // failure the test is marked failed and the caller gets null.
    EXPECT_EQ(device.CreateSoundBuffer(desc, &buffer), DS_OK);
    if (!buffer) return nullptr;
    LockedRegion region;
    EXPECT_EQ(buffer->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::copy(bytes.begin(), bytes.end(), region.first);
    EXPECT_EQ(buffer->Unlock(region), DS_OK);
    return buffer;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(system_.CreateDevice(&device_), DS_OK);
        mixer_ = system_.LastMixer();
    }

    std::unique_ptr<SoundBuffer> Make(const WaveFormat& format, const std::vector<uint8_t>& bytes,
                                      uint32_t flags = kGameFlags) {
        return MakeBuffer(*device_, format, bytes, flags);
    }

    std::unique_ptr<SoundBuffer> Make16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                                        uint32_t flags = kGameFlags) {
        return Make(Pcm(channels, rate, 16), Bytes16(samples), flags);
    }

    // The position is in bytes, so callers divide by the frame size to get frames.
    static uint32_t PlayCursor(SoundBuffer& buffer) {
        uint32_t play = 0, write = 0;
        EXPECT_EQ(buffer.GetCurrentPosition(&play, &write), DS_OK);
        return play;
    }

    static uint32_t Status(SoundBuffer& buffer) {
        uint32_t status = 0;
        EXPECT_EQ(buffer.GetStatus(&status), DS_OK);
        return status;
    }

    // Members are destroyed in reverse order, so the device goes before the system that created
    // it.
    FakeSoundSystem system_;
    std::unique_ptr<SoundDevice> device_;
    std::shared_ptr<SoundMixer> mixer_;
};

}  // namespace soundtest
