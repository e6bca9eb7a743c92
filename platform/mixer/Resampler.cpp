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

}  // namespace

void Resampler::Free::operator()(SpeexResamplerState_* state) const { speex_resampler_destroy(state); }

Resampler::Resampler(uint32_t inRate, uint32_t outRate) {
    int error = 0;
    state_.reset(speex_resampler_init(kChannels, inRate, outRate, kQuality, &error));
    if (!state_) return;  // Process then plays silence
    speex_resampler_get_ratio(state_.get(), &num_, &den_);
    latency_ = static_cast<uint32_t>(speex_resampler_get_input_latency(state_.get()));
    // History of a whole number of input steps, at least the read-ahead:
    // the outputs over it end where the start's frame lies.
    uint64_t steps = (latency_ + num_ - 1) / num_;
    if (steps * den_ <= kMaxPrimeOutputs) {
        primeInputs_ = static_cast<uint32_t>(steps * num_);
        primeOutputs_ = static_cast<uint32_t>(steps * den_);
    }
    Reset();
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
