#pragma once
// The bytes of a 16-bit PCM RIFF WAVE file, for tests that put sound files
// where the game looks for them.
#include <cstdint>
#include <string>
#include <vector>

inline std::string WaveBytes(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    std::string s;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        s.push_back(static_cast<char>(v));
        s.push_back(static_cast<char>(v >> 8));
    };
    const auto align = static_cast<uint16_t>(channels * 2);
    s += "RIFF";
    put32(static_cast<uint32_t>(36 + samples.size() * 2));
    s += "WAVEfmt ";
    put32(16);
    put16(1), put16(channels), put32(rate), put32(rate * align), put16(align), put16(16);
    s += "data";
    put32(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t v : samples) put16(static_cast<uint16_t>(v));
    return s;
}

// A mono ramp of `frames` frames at `rate`.
inline std::string RampWave(uint32_t rate, uint32_t frames, int16_t step) {
    std::vector<int16_t> v(frames);
    for (uint32_t i = 0; i < frames; ++i) v[i] = static_cast<int16_t>(i * step);
    return WaveBytes(1, rate, v);
}
