#pragma once
// A windowed-sinc interpolation table: for each of kPhases fractional
// positions between two input frames, kTaps weights over the frames around
// it. Read straight from a voice's samples, it keeps loops seamless and the
// play cursor exact, at a fraction of a streaming resampler's cost.
#include <cstdint>
#include <vector>

namespace plat {

class ResampleKernel {
public:
    static constexpr int kTaps = 16;    // frames read per output frame
    static constexpr int kBefore = kTaps / 2 - 1;  // of them before the position
    static constexpr int kPhases = 256;  // small enough to stay in the first-level cache

    // cutoff: the pass band as a fraction of the input's Nyquist frequency.
    explicit ResampleKernel(double cutoff);

    // kTaps weights for a mono voice.
    const float* Mono(uint32_t phase) const { return &mono_[phase * kTaps]; }
    // 2 x kTaps weights, each repeated, for interleaved stereo frames.
    const float* Stereo(uint32_t phase) const { return &stereo_[phase * 2 * kTaps]; }

private:
    void BuildPhase(int phase, double cutoff);

    std::vector<float> mono_;
    std::vector<float> stereo_;
};

}  // namespace plat
