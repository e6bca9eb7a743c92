// pitch_probe <mix.raw> <track.eog>
// Checks a recorded mix (raw 16-bit stereo at 44,100 Hz, as SDL's disk
// audio driver writes it) against the music track it should hold: the mix
// is not silent, and the strongest tone of its sounding part lies where the
// track's does (a wrong rate or speed moves it).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "media/GMediaObjectBase.h"

namespace {

constexpr double kRate = 44100;
constexpr double kSeconds = 8;

std::vector<double> LeftOf(const std::vector<uint8_t>& bytes, int channels) {
    std::vector<double> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2 * channels)
        out.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    return out;
}

// The loudest frequency from 100 to 1000 Hz, in steps of 0.5 Hz (Goertzel).
double StrongestTone(const std::vector<double>& x, size_t from, size_t count, double rate) {
    double best = 0, bestPower = -1;
    for (double f = 100; f <= 1000; f += 0.5) {
        const double w = 2 * std::numbers::pi * f / rate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = from; i < from + count && i < x.size(); ++i) {
            const double s = x[i] + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) bestPower = power, best = f;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pitch_probe <mix.raw> <track.eog>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), {});
    const std::vector<double> mix = LeftOf(raw, 2);
    size_t start = 0;
    while (start < mix.size() && std::abs(mix[start]) < 30) ++start;
    const auto count = static_cast<size_t>(kSeconds * kRate);
    if (start + count > mix.size()) {
        std::printf("FAIL: %zu frames of sound in the mix, want %zu\n", mix.size() - start, count);
        return 1;
    }
    double energy = 0;
    for (size_t i = start; i < start + count; ++i) energy += mix[i] * mix[i];
    const double rms = std::sqrt(energy / count);

    GMediaObjectBase track;
    if (!track.LoadVorbis(argv[2])) {
        std::printf("FAIL: cannot decode %s\n", argv[2]);
        return 1;
    }
    const std::vector<double> source = LeftOf(track.GetPcm(), track.GetFormat().channels);
    const double rate = track.GetFormat().samplesPerSec;
    const double heard = StrongestTone(mix, start, count, kRate);
    const double meant = StrongestTone(source, 0, static_cast<size_t>(kSeconds * rate), rate);
    std::printf("mix rms %.0f, strongest tone %.1f Hz (track %.1f Hz)\n", rms, heard, meant);
    if (rms < 50) return std::printf("FAIL: the mix is silent\n"), 1;
    if (std::abs(heard - meant) > meant * 0.01) return std::printf("FAIL: the pitch moved\n"), 1;
    return 0;
}
