#pragma once
// One secondary buffer as the mixer sees it: its PCM bytes, a float copy
// of them with a few frames of padding at each end (the loop's other end
// or silence), the play position as a whole frame plus a remainder in
// output frames, and the gains. Every member is used under the mixer's lock.
#include <cstdint>
#include <vector>

#include "platform/SoundDevice.h"
#include "platform/mixer/ResampleKernel.h"

namespace plat {

class MixVoice {
public:
    MixVoice(const WaveFormat& format, uint32_t bytes, uint32_t outputRate);

    uint32_t Bytes() const { return static_cast<uint32_t>(bytes_.size()); }
    void Read(uint32_t offset, uint8_t* dst, uint32_t count) const;
    void Write(uint32_t offset, const uint8_t* src, uint32_t count);

    void Play(bool looping);
    void Stop() { playing_ = false; }
    bool Playing() const { return playing_; }
    bool Looping() const { return looping_; }
    void SetPosition(uint32_t offset);
    uint32_t PlayCursor() const { return frame_ * blockAlign_; }
    uint32_t WriteCursor() const;

    void SetGains(float left, float right);
    // The rate the samples are read at; the kernel interpolates between them.
    void SetRate(uint32_t hz, const ResampleKernel* kernel);

    // Adds `frames` stereo output frames into acc.
    void Mix(float* acc, uint32_t frames);

private:
    static constexpr int kPad = ResampleKernel::kTaps / 2;

    bool Direct() const { return whole_ == 1 && frac_ == 0 && rem_ == 0; }
    template <int Channels> uint32_t MixDirect(float* acc, uint32_t frames);
    template <int Channels> uint32_t MixResampled(float* acc, uint32_t frames);
    void AfterEnd();
    float Sample(uint32_t frame, int channel) const;
    void Convert(uint32_t first, uint32_t count);
    void RefreshPadding();
    float* MirrorFrame(int64_t frame) { return &mirror_[static_cast<size_t>(frame + kPad) * channels_]; }

    std::vector<uint8_t> bytes_;
    std::vector<float> mirror_;
    int channels_;
    int bits_;
    uint32_t blockAlign_;
    uint32_t frames_;
    uint32_t outputRate_;

    bool playing_ = false;
    bool looping_ = false;
    uint32_t frame_ = 0;  // next frame to read
    uint32_t rem_ = 0;    // position between frame_ and frame_ + 1, in 1/outputRate_
    uint32_t hz_ = 0;
    uint32_t whole_ = 1;  // input frames per output frame, whole part
    uint32_t frac_ = 0;   // and remainder in 1/outputRate_
    uint64_t phaseScale_;
    const ResampleKernel* kernel_ = nullptr;
    float left_ = 1;
    float right_ = 1;
};

}  // namespace plat
