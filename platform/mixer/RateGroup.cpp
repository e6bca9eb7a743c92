/*
 * Sums the voices of one rate into the mixer's accumulator, straight or through the resampler.
 * MixResampled looks for changes at the start of a block and, if there are some, goes through
 * Restart and LeadIn before it reads the voices. Only raw pointers are kept, so a voice must
 * outlive its place in the list.
 */
#include "platform/mixer/RateGroup.h"

#include <algorithm>

#include "platform/mixer/MixVoice.h"

namespace plat {

RateGroup::RateGroup(uint32_t hz, uint32_t outputRate) : hz_(hz) {
    if (hz != outputRate) resampler_ = std::make_unique<Resampler>(hz, outputRate);
}

void RateGroup::Add(MixVoice* voice) {
    voice->Join(hz_, resampler_ ? resampler_->Latency() : 0);
    voices_.push_back(voice);
    changed_ = true;
}

void RateGroup::Remove(MixVoice* voice) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    changed_ = true;
}

uint64_t RateGroup::Versions() const {
    uint64_t sum = 0;
    for (const MixVoice* voice : voices_) sum += voice->Version();
    return sum;
}

bool RateGroup::AnyPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const MixVoice* v) { return v->Playing(); });
}

void RateGroup::Mix(float* acc, uint32_t frames) {
    if (resampler_) {
        MixResampled(acc, frames);
        return;
    }
    for (MixVoice* voice : voices_)
        if (voice->Playing()) voice->Mix(acc, frames, frames);
}

void RateGroup::MixResampled(float* acc, uint32_t frames) {
    bool playing = AnyPlaying();
    const uint64_t versions = Versions();
    // The sum alone can miss a swap: taking out a voice at version 3 and adding another at 3
    // leaves it equal, so changed_ counts too.
    const bool changed = changed_ || versions != versions_;
    versions_ = versions;
    changed_ = false;
    // A start into silence begins afresh: heard at once, its history in
    // the filter; a change while playing begins afresh where it stands.
    if (changed && live_)
        Restart(resampler_->Phase());
    else if (changed || (playing && !live_))
        Restart();
    // Also taken when a change has just stopped the last voice: Restart set fresh_, so the
    // read-ahead is dropped, not played out.
    if (!playing && fresh_) return;
    // At 22,050 Hz and phase 0, LeadIn gives 1,152 history frames and 2,304 outputs to drop. A
    // block of 1,024 then needs 3,328 outputs and 1,664 + 1,152 = 2,816 inputs, which moves the
    // cursors on by 512 frames.
    uint32_t lead = fresh_ ? LeadIn() : 0;
    uint32_t outputs = lead + frames;
    uint32_t consumed = resampler_->InputFor(outputs);
    in_.assign(2 * (size_t{consumed} + 1), 0.0f);
    out_.resize(2 * size_t{outputs});
    for (MixVoice* voice : voices_)
        if (voice->Playing()) voice->Mix(in_.data(), consumed + 1, consumed);
    resampler_->Process(in_.data(), out_.data(), outputs);
    const float* from = out_.data() + 2 * size_t{lead};
    for (uint32_t i = 0; i < 2 * frames; ++i) acc[i] += from[i];
    // After the last voice the filter runs on over silence until all it
    // read has been heard, wherever the blocks fall.
    quiet_ = playing ? 0 : quiet_ + consumed;
    // Asked again because a voice can end inside Mix, which does not raise its version.
    live_ = AnyPlaying();
    if (quiet_ > 2 * resampler_->Latency()) Restart();
}

uint32_t RateGroup::LeadIn() {
    uint32_t history = 0, discard = 0;
    resampler_->Prime(phase_, &history, &discard);
    for (MixVoice* voice : voices_)
        if (voice->Playing()) voice->Lead(history);
    fresh_ = false;
    return discard;
}

void RateGroup::Restart(uint32_t phase) {
    if (!fresh_) resampler_->Reset();
    fresh_ = true;
    live_ = false;
    quiet_ = 0;
    phase_ = phase;
}

}  // namespace plat
