/*
 * Renders in blocks of at most kBlockFrames: the accumulator is cleared, each rate group adds its
 * voices, and the sum is saturated into the output. Attach, Detach and SetRate move voices between
 * groups, which are made on first use and dropped once empty. Render takes the mutex itself, so it
 * must not be called with it held.
 */
#include "platform/mixer/SoundMixer.h"

#include <algorithm>

#include "platform/mixer/MixVoice.h"
#include "platform/mixer/RateGroup.h"

namespace plat {

namespace {

// Clamps and rounds to nearest even as lrint does, in a loop the compiler
// can vectorise: adding 1.5 * 2^23 leaves no fraction bits in a float.
void Saturate(const float* __restrict acc, int16_t* __restrict out, size_t count) {
    constexpr float kRound = 12582912.0f;
    for (size_t i = 0; i < count; ++i) {
        float v = std::min(std::max(acc[i], -32768.0f), 32767.0f);
        // 2.5 becomes 2 and 3.5 becomes 4. The additions must stay in this order; a compiler
        // allowed to regroup them would cancel kRound and leave plain truncation.
        out[i] = static_cast<int16_t>(static_cast<int>((v + kRound) - kRound));
    }
}

}  // namespace

SoundMixer::SoundMixer() : acc_(kBlockFrames * kChannels) {}

SoundMixer::~SoundMixer() = default;

void SoundMixer::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames, kBlockFrames));
        std::fill_n(acc_.begin(), n * kChannels, 0.0f);
        for (auto& group : groups_) group->Mix(acc_.data(), n);
        Saturate(acc_.data(), out, n * kChannels);
        out += n * kChannels;
        frames -= n;
    }
}

std::vector<int16_t> SoundMixer::Render(size_t frames) {
    std::vector<int16_t> out(frames * kChannels);
    Render(out.data(), frames);
    return out;
}

RateGroup& SoundMixer::GroupFor(uint32_t hz) {
    for (auto& group : groups_)
        if (group->Rate() == hz) return *group;
    groups_.push_back(std::make_unique<RateGroup>(hz, kRate));
    return *groups_.back();
}

// The group keeps the pointer, so the voice must be detached before it is destroyed.
void SoundMixer::Attach(MixVoice* voice) { GroupFor(voice->Rate()).Add(voice); }

void SoundMixer::Detach(MixVoice* voice) {
    GroupFor(voice->Rate()).Remove(voice);
    DropEmptyGroups();
}

void SoundMixer::SetRate(MixVoice* voice, uint32_t hz) {
    if (hz == voice->Rate()) return;
    // Remove comes first because the old group is found by the voice's rate, which Add overwrites
    // through Join.
    GroupFor(voice->Rate()).Remove(voice);
    GroupFor(hz).Add(voice);
    DropEmptyGroups();
}

// So that frequency sweeps leave no resamplers behind.
void SoundMixer::DropEmptyGroups() {
    std::erase_if(groups_, [](const auto& group) { return group->Empty(); });
}

}  // namespace plat
