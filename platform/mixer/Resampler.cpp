#include "platform/mixer/Resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace plat {

namespace {

constexpr int kChannels = 2;
// Input frames read ahead of the frame being heard: more than the library
// ever holds back before it answers (under 950 at the game's rates).
constexpr uint32_t kReadAhead = 1152;
// Output frames a primed start may throw away (about 190 ms of audio; an
// 11,025 Hz group needs 4,600).
constexpr uint32_t kMaxPrimeOutputs = 8192;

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

void Resampler::Free::operator()(soxr* state) const { soxr_delete(state); }

Resampler::Resampler(uint32_t inRate, uint32_t outRate) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    state_.reset(soxr_create(inRate, outRate, kChannels, &error, &io, &quality, nullptr));
    if (error) state_.reset();
    if (!state_) return;  // Process then plays silence
    const uint32_t g = std::gcd(inRate, outRate);
    num_ = inRate / g;
    den_ = outRate / g;
    latency_ = kReadAhead;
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
    if (state_) {
        // Everything the library gives for these inputs joins the queue.
        const size_t room = (size_t{expected} * den_ / num_ + 2) + 64;
        if (queue_.size() < (queued_ + room) * kChannels) queue_.resize((queued_ + room) * kChannels);
        size_t used = 0, made = 0;
        soxr_process(state_.get(), in, expected, &used, queue_.data() + queued_ * kChannels, room, &made);
        queued_ += made;
        if (used == expected && queued_ >= outputs) {
            std::memcpy(out, queue_.data(), sizeof(float) * kChannels * outputs);
            queued_ -= outputs;
            std::memmove(queue_.data(), queue_.data() + size_t{outputs} * kChannels, sizeof(float) * kChannels * queued_);
            return true;
        }
        Reset();
    }
    std::memset(out, 0, sizeof(float) * kChannels * outputs);
    return !state_;
}

void Resampler::Reset() {
    frac_ = 0;
    started_ = false;
    queued_ = 0;
    if (state_) soxr_clear(state_.get());
}

}  // namespace plat
