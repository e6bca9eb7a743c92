#pragma once
// A sound device over our mixer. The output, when there is one, pulls the
// mix from its own thread; without one the device is a silent sink whose
// mixer a test renders by hand.
#include <memory>

#include "platform/SoundDevice.h"
#include "platform/mixer/DeviceState.h"
#include "platform/mixer/SoundMixer.h"
#include "platform/mixer/SoundOutput.h"

namespace plat {

class MixDevice : public SoundDevice {
public:
    MixDevice(std::shared_ptr<SoundMixer> mixer, std::unique_ptr<SoundOutput> output);

    SoundResult SetCooperativeLevel(uintptr_t window, uint32_t level) override;
    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override;

private:
    std::shared_ptr<SoundMixer> mixer_;  // buffers share it, so it outlives them
    std::shared_ptr<DeviceState> state_;
    std::unique_ptr<SoundOutput> output_;  // last: closed first
};

}  // namespace plat
