#include "platform/mixer/Resampler.h"

#include <speex/speex_resampler.h>

#include <cstring>

namespace plat {

namespace {

constexpr int kChannels = 2;
// Speex's own scale runs from 0 to 10; 3 keeps 48 taps and about 80 dB of
// stop band, the cost that mixing many voices in real time affords.
constexpr int kQuality = 3;
// Output frames a primed start may throw away (about 50 ms of audio).
constexpr uint32_t kMaxPrimeOutputs = 2048;

// x with a * x = 1 (mod m), for a and m without common factor.
uint32_t InverseMod(uint32_t a, uint32_t m) {
    if (m <= 1) return 0;
    int64_t r0 = m, r1 = a % m, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        const int64_t r2 = r0 - q * r1, t2 = t0 - q * t1;
        r0 = r1, r1 = r2, t0 = t1, t1 = t2;
    }
    return static_cast<uint32_t>(t0 < 0 ? t0 + m : t0);
}

}  // namespace

void Resampler::Free::operator()(SpeexResamplerState_* state) const { speex_resampler_destroy(state); }

Resampler::Resampler(uint32_t inRate, uint32_t outRate) {
    int error = 0;
    state_.reset(speex_resampler_init(kChannels, inRate, outRate, kQuality, &error));
    if (!state_) return;  // Process then plays silence
    speex_resampler_get_ratio(state_.get(), &num_, &den_);
    latency_ = static_cast<uint32_t>(speex_resampler_get_input_latency(state_.get()));
    numInverse_ = InverseMod(num_, den_);
    Reset();
}

bool Resampler::Prime(uint32_t phase, uint32_t* inputs, uint32_t* outputs) const {
    *inputs = *outputs = 0;
    if (!state_ || phase >= den_) return false;
    // k outputs from a whole input frame land on the phase m frames later;
    // then whole steps of den_ outputs (num_ inputs) until the history
    // covers the read-ahead.
    const uint64_t k = uint64_t{phase} * numInverse_ % den_;
    const uint64_t m = (k * num_ - phase) / den_;
    const uint64_t steps = m >= latency_ ? 0 : (latency_ - m + num_ - 1) / num_;
    const uint64_t history = m + steps * num_, discard = k + steps * den_;
    if (discard > kMaxPrimeOutputs) return false;
    *inputs = static_cast<uint32_t>(history);
    *outputs = static_cast<uint32_t>(discard);
    return true;
}

Resampler::~Resampler() = default;

uint32_t Resampler::InputFor(uint32_t outputs) const {
    uint64_t steps = (uint64_t{outputs} * num_ + frac_) / den_;
    return static_cast<uint32_t>(steps + (started_ ? 0 : latency_));
}

bool Resampler::Process(const float* in, float* out, uint32_t outputs) {
    uint32_t expected = InputFor(outputs);
    frac_ = static_cast<uint32_t>((uint64_t{outputs} * num_ + frac_) % den_);
    started_ = true;
    spx_uint32_t inFrames = expected + 1, outFrames = outputs;
    if (state_) {
        speex_resampler_process_interleaved_float(state_.get(), in, &inFrames, out, &outFrames);
        if (inFrames == expected && outFrames == outputs) return true;
        Reset();
    }
    std::memset(out, 0, sizeof(float) * kChannels * outputs);
    return !state_;
}

void Resampler::Reset() {
    frac_ = 0;
    started_ = false;
    if (!state_) return;
    speex_resampler_reset_mem(state_.get());
    speex_resampler_skip_zeros(state_.get());
}

}  // namespace plat
