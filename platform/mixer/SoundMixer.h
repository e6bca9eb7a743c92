#pragma once
// The software mixer: every playing voice read at its own rate, scaled by
// its gains and summed with saturation into 44,100 Hz 16-bit stereo. The
// audio output pulls Render from its thread; tests call it directly.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mixer/ResampleKernel.h"

namespace plat {

class MixVoice;

class SoundMixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kChannels = 2;

    SoundMixer();

    // Interleaved left/right frames.
    void Render(int16_t* out, size_t frames);
    std::vector<int16_t> Render(size_t frames);

    // Guards the voices; held by every buffer call.
    std::mutex& Mutex() { return mutex_; }

    // The rest is called with Mutex() held.
    void Attach(MixVoice* voice);
    void Detach(MixVoice* voice);
    // The interpolation table for a voice read at this rate; it lives as
    // long as the mixer.
    const ResampleKernel* KernelFor(uint32_t hz);

private:
    static constexpr uint32_t kBlockFrames = 1024;

    std::mutex mutex_;
    std::vector<MixVoice*> voices_;
    std::vector<float> acc_;
    std::map<uint32_t, std::unique_ptr<ResampleKernel>> kernels_;
};

}  // namespace plat
