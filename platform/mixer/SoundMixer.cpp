#include "platform/mixer/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/mixer/MixVoice.h"

namespace plat {

namespace {

// The pass band, as a fraction of the lower of the two Nyquist frequencies.
constexpr double kPassband = 0.9;
// Cut-off steps between tables, so that rate changes share a few of them.
constexpr uint32_t kCutoffSteps = 64;

int16_t Saturate(float v) {
    v = std::clamp(v, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lrint(v));
}

}  // namespace

SoundMixer::SoundMixer() : acc_(kBlockFrames * kChannels) {}

void SoundMixer::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames, kBlockFrames));
        std::fill_n(acc_.begin(), n * kChannels, 0.0f);
        for (MixVoice* voice : voices_) voice->Mix(acc_.data(), n);
        for (uint32_t i = 0; i < n * kChannels; ++i) out[i] = Saturate(acc_[i]);
        out += n * kChannels;
        frames -= n;
    }
}

std::vector<int16_t> SoundMixer::Render(size_t frames) {
    std::vector<int16_t> out(frames * kChannels);
    Render(out.data(), frames);
    return out;
}

void SoundMixer::Attach(MixVoice* voice) { voices_.push_back(voice); }

void SoundMixer::Detach(MixVoice* voice) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

const ResampleKernel* SoundMixer::KernelFor(uint32_t hz) {
    double ratio = std::min(1.0, static_cast<double>(kRate) / hz);
    uint32_t key = std::max<uint32_t>(1, static_cast<uint32_t>(ratio * kCutoffSteps));
    auto& kernel = kernels_[key];
    if (!kernel) kernel = std::make_unique<ResampleKernel>(kPassband * key / kCutoffSteps);
    return kernel.get();
}

}  // namespace plat
