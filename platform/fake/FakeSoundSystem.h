#pragma once
// Sound devices without an output: nothing plays unless a test renders
// the mixer. Creation can be made to fail, as on a machine without sound.
#include <memory>

#include "platform/SoundDevice.h"
#include "platform/mixer/MixDevice.h"

namespace plat {

class FakeSoundSystem : public SoundSystem {
public:
    SoundResult CreateDevice(std::unique_ptr<SoundDevice>* out) override;

    // Later creations fail with this result (DS_OK: they succeed again).
    void FailWith(SoundResult result) { failure_ = result; }
    // The mixer of the device made last; tests render it. It stays valid
    // after the device is gone.
    std::shared_ptr<SoundMixer> LastMixer() const { return last_; }
    int DevicesCreated() const { return created_; }

private:
    SoundResult failure_ = DS_OK;
    std::shared_ptr<SoundMixer> last_;
    int created_ = 0;
};

}  // namespace plat
