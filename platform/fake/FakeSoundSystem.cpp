/*
 * Gives each new device its own mixer, shared with the test.
 */
#include "platform/fake/FakeSoundSystem.h"

namespace plat {

SoundResult FakeSoundSystem::CreateDevice(std::unique_ptr<SoundDevice>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    // Cleared first, so a failed creation leaves null.
    out->reset();
    if (failure_ != DS_OK) return failure_;
    last_ = std::make_shared<SoundMixer>();
    ++created_;
    *out = std::make_unique<MixDevice>(last_, nullptr);
    return DS_OK;
}

}  // namespace plat
