#pragma once
// The primary buffer: stands for the output. It takes the output format
// (the mix itself always runs at 44,100 Hz, 16 bits, stereo) and hands out
// the device's listener when made with DSBCAPS_CTRL3D; its samples cannot
// be written.
#include <memory>

#include "platform/SoundDevice.h"
#include "platform/mixer/DeviceState.h"

namespace plat {

class PrimaryBuffer : public SoundBuffer {
public:
    PrimaryBuffer(std::shared_ptr<DeviceState> device, uint32_t flags) : device_(std::move(device)), flags_(flags) {}

    SoundResult GetFormat(WaveFormat* out) override;
    SoundResult SetFormat(const WaveFormat& format) override;
    SoundResult Lock(uint32_t, uint32_t, LockedRegion*, uint32_t) override { return DSERR_PRIOLEVELNEEDED; }
    SoundResult Unlock(const LockedRegion&) override { return DSERR_INVALIDCALL; }
    SoundResult Play(uint32_t) override;
    SoundResult Stop() override;
    SoundResult SetCurrentPosition(uint32_t) override { return DSERR_INVALIDCALL; }
    SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override;
    SoundResult GetStatus(uint32_t* status) override;
    SoundResult Restore() override { return DS_OK; }
    SoundResult SetVolume(int32_t) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult GetVolume(int32_t*) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult SetPan(int32_t) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult GetPan(int32_t*) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult SetFrequency(uint32_t) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult GetFrequency(uint32_t*) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult SetFX(std::span<const SoundEffectKind>, std::span<uint32_t>) override { return DSERR_CONTROLUNAVAIL; }
    SoundResult GetEffect(SoundEffectKind, uint32_t, SoundEffect** out) override;
    SoundResult Get3DBuffer(Sound3DBuffer** out) override;
    SoundResult Get3DListener(Sound3DListener** out) override;

private:
    std::shared_ptr<DeviceState> device_;
    uint32_t flags_;
    bool playing_ = false;
};

}  // namespace plat
