#pragma once
#include "platform/SoundDevice.h"

namespace plat {

// Devices that play through SDL's audio output.
class SdlSoundSystem : public SoundSystem {
public:
    SoundResult CreateDevice(std::unique_ptr<SoundDevice>* out) override;
};

}  // namespace plat
