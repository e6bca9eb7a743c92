/*
 * Opens sound output by joining a software mixer to an SDL audio output.
 */
#include "platform/sdl/SdlSoundSystem.h"

#include "platform/mixer/MixDevice.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace plat {

SoundResult SdlSoundSystem::CreateDevice(std::unique_ptr<SoundDevice>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    out->reset();
    auto mixer = std::make_shared<SoundMixer>();
    auto output = SdlAudioOutput::Open(*mixer);
    // By now the caller's pointer is already empty, so failure leaves no old device there.
    if (!output) return DSERR_NODRIVER;
    *out = std::make_unique<MixDevice>(mixer, std::move(output));
    return DS_OK;
}

}  // namespace plat
