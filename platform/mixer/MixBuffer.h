#pragma once
// A secondary buffer: PCM bytes that the mixer plays, with the controls its
// creation flags allow. Lock hands out a copy of the region, which Unlock
// writes back under the mixer's lock, so the audio thread never reads
// half-written samples.
#include <memory>
#include <vector>

#include "platform/SoundDevice.h"
#include "platform/mixer/Mix3DBuffer.h"
#include "platform/mixer/MixEffect.h"
#include "platform/mixer/MixVoice.h"
#include "platform/mixer/SoundMixer.h"

namespace plat {

class MixBuffer : public SoundBuffer {
public:
    // A PCM format the mixer plays: 8 or 16 bits, 1 or 2 channels.
    static SoundResult CheckFormat(const WaveFormat& format);
    static SoundResult CheckDesc(const SoundBufferDesc& desc);

    // desc has passed CheckDesc.
    MixBuffer(std::shared_ptr<SoundMixer> mixer, const SoundBufferDesc& desc);
    ~MixBuffer() override;

    SoundResult GetFormat(WaveFormat* out) override;
    SoundResult SetFormat(const WaveFormat& format) override;
    SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegion* out, uint32_t flags) override;
    SoundResult Unlock(const LockedRegion& region) override;
    SoundResult Play(uint32_t flags) override;
    SoundResult Stop() override;
    SoundResult SetCurrentPosition(uint32_t offset) override;
    SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override;
    SoundResult GetStatus(uint32_t* status) override;
    SoundResult Restore() override;
    SoundResult SetVolume(int32_t volume) override;
    SoundResult GetVolume(int32_t* volume) override;
    SoundResult SetPan(int32_t pan) override;
    SoundResult GetPan(int32_t* pan) override;
    SoundResult SetFrequency(uint32_t hz) override;
    SoundResult GetFrequency(uint32_t* hz) override;
    SoundResult SetFX(std::span<const SoundEffectKind> effects, std::span<uint32_t> results) override;
    SoundResult GetEffect(SoundEffectKind kind, uint32_t index, SoundEffect** out) override;
    SoundResult Get3DBuffer(Sound3DBuffer** out) override;
    SoundResult Get3DListener(Sound3DListener** out) override;

private:
    bool Has(uint32_t control) const { return (flags_ & control) != 0; }
    void ApplyGains();  // with the mixer's lock held
    SoundResult SetLevel(uint32_t control, int32_t value, int32_t low, int32_t high, int32_t& field);
    SoundResult GetLevel(uint32_t control, int32_t field, int32_t* out) const;

    std::shared_ptr<SoundMixer> mixer_;
    uint32_t flags_;
    WaveFormat format_;
    std::unique_ptr<MixVoice> voice_;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_;

    std::vector<uint8_t> staging_;
    bool locked_ = false;
    uint32_t lockOffset_ = 0;
    LockedRegion lock_;

    std::vector<std::unique_ptr<MixEffect>> effects_;
    std::unique_ptr<Mix3DBuffer> buffer3d_;
};

}  // namespace plat
