#pragma once
// The voices read at one rate. They are summed at that rate and the sum
// goes through one resampler to the mix, so resampling costs the same for
// one voice as for thirty; voices at the mix's own rate are added to it
// directly. Whenever a voice starts, stops, moves or changes its gains the
// group mixes afresh from the frame being heard: the resampler is refilled
// with every voice's real history under the new gains, at the same phase,
// so the change is heard at the next frame, nothing stale comes out of the
// read-ahead, and the other voices go on to the sample.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer/Resampler.h"

namespace plat {

class MixVoice;

class RateGroup {
public:
    RateGroup(uint32_t hz, uint32_t outputRate);

    uint32_t Rate() const { return hz_; }
    bool Empty() const { return voices_.empty(); }
    void Add(MixVoice* voice);
    void Remove(MixVoice* voice);

    // Adds `frames` stereo output frames into acc.
    void Mix(float* acc, uint32_t frames);

private:
    bool AnyPlaying() const;
    void MixResampled(float* acc, uint32_t frames);
    uint32_t LeadIn();
    void Restart(uint32_t phase = 0);
    uint64_t Versions() const;

    uint32_t hz_;
    std::unique_ptr<Resampler> resampler_;  // none at the output rate
    std::vector<MixVoice*> voices_;
    bool fresh_ = true;   // nothing read since the resampler was reset
    bool live_ = false;   // a voice played at the end of the last block
    uint32_t quiet_ = 0;  // input frames of silence read since the last voice
    uint32_t phase_ = 0;  // where a fresh start resumes, as Resampler::Phase
    uint64_t versions_ = 0;  // the voices' versions at the last block
    bool changed_ = false;   // a voice came or went
    std::vector<float> in_;   // the voices' sum at their rate
    std::vector<float> out_;  // and resampled
};

}  // namespace plat
