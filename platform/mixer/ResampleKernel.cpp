#include "platform/mixer/ResampleKernel.h"

#include <cmath>
#include <numbers>

namespace plat {

namespace {

// Kaiser window, beta 7 (about 70 dB of stop band attenuation).
constexpr double kBeta = 7.0;

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

double Kaiser(double t, double halfWidth) {
    double r = t / halfWidth;
    if (r <= -1 || r >= 1) return 0;
    return BesselI0(kBeta * std::sqrt(1 - r * r)) / BesselI0(kBeta);
}

double Sinc(double x) {
    if (std::fabs(x) < 1e-12) return 1;
    double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

}  // namespace

ResampleKernel::ResampleKernel(double cutoff)
    : mono_(kPhases * kTaps), stereo_(kPhases * 2 * kTaps) {
    for (int p = 0; p < kPhases; ++p) BuildPhase(p, cutoff);
}

void ResampleKernel::BuildPhase(int phase, double cutoff) {
    double frac = static_cast<double>(phase) / kPhases;
    double halfWidth = kTaps / 2.0;
    double weights[kTaps];
    double sum = 0;
    for (int j = 0; j < kTaps; ++j) {
        double t = (j - kBefore) - frac;  // distance of tap j from the position
        weights[j] = cutoff * Sinc(cutoff * t) * Kaiser(t, halfWidth);
        sum += weights[j];
    }
    // Unit gain at DC for every phase, so that steady levels stay exact.
    for (int j = 0; j < kTaps; ++j) {
        float w = static_cast<float>(weights[j] / sum);
        mono_[phase * kTaps + j] = w;
        stereo_[phase * 2 * kTaps + 2 * j] = w;
        stereo_[phase * 2 * kTaps + 2 * j + 1] = w;
    }
}

}  // namespace plat
