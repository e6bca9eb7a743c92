/*
 * Creates sound buffers of two sorts and keeps the cooperative level. Primary buffers receive the
 * shared DeviceState, secondary ones the shared mixer, so neither sort needs a pointer back to the
 * device.
 */
#include "platform/mixer/MixDevice.h"

#include <new>

#include "platform/mixer/MixBuffer.h"
#include "platform/mixer/PrimaryBuffer.h"

namespace plat {

MixDevice::MixDevice(std::shared_ptr<SoundMixer> mixer, std::unique_ptr<SoundOutput> output)
    : mixer_(std::move(mixer)), state_(std::make_shared<DeviceState>()), output_(std::move(output)) {}

// Values are only recorded here, and a refused call leaves the earlier ones untouched.
SoundResult MixDevice::SetCooperativeLevel(uintptr_t window, uint32_t level) {
    if (window == 0 || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    state_->window = window;
    state_->level = level;
    return DS_OK;
}

SoundResult MixDevice::CreateSoundBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    // Destroys whatever the caller's pointer held, so after any later failure it is null.
    out->reset();
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) {
        if (desc.bufferBytes != 0 || desc.format) return DSERR_INVALIDPARAM;
        *out = std::make_unique<PrimaryBuffer>(state_, desc.flags);
        return DS_OK;
    }
    // Must precede construction, because the MixBuffer constructor dereferences the format.
    if (SoundResult r = MixBuffer::CheckDesc(desc); r != DS_OK) return r;
    try {
        *out = std::make_unique<MixBuffer>(mixer_, desc);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

}  // namespace plat
