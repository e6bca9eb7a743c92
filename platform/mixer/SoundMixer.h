#pragma once
// The software mixer: the playing voices summed per rate, each rate's sum
// resampled to 44,100 Hz, and the whole saturated into 16-bit stereo. The
// audio output pulls Render from its thread; tests call it directly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class MixVoice;
class RateGroup;

class SoundMixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kChannels = 2;

    SoundMixer();
    ~SoundMixer();

    // Interleaved left/right frames.
    void Render(int16_t* out, size_t frames);
    std::vector<int16_t> Render(size_t frames);

    // Guards the voices; held by every buffer call.
    std::mutex& Mutex() { return mutex_; }

    // The rest is called with Mutex() held. A voice is mixed at its rate
    // from Attach until Detach.
    void Attach(MixVoice* voice);
    void Detach(MixVoice* voice);
    void SetRate(MixVoice* voice, uint32_t hz);

private:
    static constexpr uint32_t kBlockFrames = 1024;

    RateGroup& GroupFor(uint32_t hz);
    void DropEmptyGroups();

    std::mutex mutex_;
    std::vector<std::unique_ptr<RateGroup>> groups_;
    std::vector<float> acc_;
};

}  // namespace plat
