#pragma once
// The sound objects on the platform fakes: a sound device over the fake
// mixer (tests render it), a temporary folder for sound files, and makers
// of WAVE and Ogg Vorbis data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "lib/WaveBytes.h"
#include "media/GDSound.h"
#include "platform/Platform.h"
#include "platform/VorbisEncoder.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/mixer/SoundMixer.h"

namespace mediatest {

inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
inline void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}

inline std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() & 1) s.push_back('\0');
    return s;
}

inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string s;
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * align);
    Put16(s, align);
    Put16(s, bits);
    return s;
}

inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string Samples16(const std::vector<int16_t>& v) {
    std::string s;
    for (int16_t x : v) Put16(s, static_cast<uint16_t>(x));
    return s;
}

// A plain 16-bit PCM WAVE file.
inline std::string Wave16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return WaveBytes(channels, rate, samples);
}

// A ramp that tells every frame from its neighbours: frame i holds i mod 30000.
inline std::vector<int16_t> Ramp(uint32_t frames) {
    std::vector<int16_t> v(frames);
    for (uint32_t i = 0; i < frames; ++i) v[i] = static_cast<int16_t>(i % 30000);
    return v;
}

// A chord with a soft start and end.
inline std::vector<int16_t> Chord(uint32_t rate, uint32_t frames, int channels) {
    std::vector<int16_t> v;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = double(i) / rate, env = std::min(1.0, std::min(t, double(frames - i) / rate) * 20);
        double x = std::sin(2 * std::numbers::pi * 440 * t) + 0.5 * std::sin(2 * std::numbers::pi * 554.37 * t);
        for (int c = 0; c < channels; ++c) v.push_back(static_cast<int16_t>(9000 * env * x));
    }
    return v;
}

inline std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(plat::EncodeVorbis(samples, channels, rate, 0.3f, &out));
    return std::string(out.begin(), out.end());
}

inline std::string Tagged(const std::string& ogg, uint32_t decodedBytes) {
    std::string s = "KZT";
    s.push_back('\0');
    Put32(s, decodedBytes);
    return s + ogg;
}

// The fakes, a started device and a folder.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::UseFakes();
        ASSERT_EQ(sound_.Init(1, nullptr, 0, 100, plat::DSSCL_PRIORITY, 2, 44100, 16), plat::DS_OK);
        mixer_ = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
    }

    plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(plat::Time()); }
    std::string Write(const std::string& name, const std::string& bytes) {
        folder_.Put(name, bytes);
        return folder_.Engine(name);
    }
    // Left channel of rendered output.
    std::vector<int16_t> RenderLeft(size_t frames) {
        auto stereo = mixer_->Render(frames);
        std::vector<int16_t> left;
        for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
        return left;
    }

    TempFolder folder_;
    GDSound sound_;
    std::shared_ptr<plat::SoundMixer> mixer_;
};

}  // namespace mediatest
