/*
 * Answers calls on the output's own buffer from a shared DeviceState: the format is copied in and
 * out of that state, and the listener inside it is lent by address. Play and Stop only flip a flag
 * that GetStatus reports, and no samples pass through here.
 */
#include "platform/mixer/PrimaryBuffer.h"

#include "platform/mixer/MixBuffer.h"

namespace plat {

SoundResult PrimaryBuffer::GetFormat(WaveFormat* out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = device_->primaryFormat;
    return DS_OK;
}

SoundResult PrimaryBuffer::SetFormat(const WaveFormat& format) {
    // The level is tested first, so a caller below priority gets DSERR_PRIOLEVELNEEDED even for a
    // bad format.
    if (device_->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (SoundResult r = MixBuffer::CheckFormat(format); r != DS_OK) return r;
    device_->primaryFormat = format;
    // Worked out anew whatever the caller passed: 44,100 Hz at 4 bytes a frame gives 176,400.
    device_->primaryFormat.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    device_->primaryFormat.extraSize = 0;
    return DS_OK;
}

SoundResult PrimaryBuffer::Play(uint32_t) {
    playing_ = true;
    return DS_OK;
}

SoundResult PrimaryBuffer::Stop() {
    playing_ = false;
    return DS_OK;
}

SoundResult PrimaryBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
}

SoundResult PrimaryBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
}

SoundResult PrimaryBuffer::GetEffect(SoundEffectKind, uint32_t, SoundEffect** out) {
    if (out) *out = nullptr;
    return DSERR_CONTROLUNAVAIL;
}

SoundResult PrimaryBuffer::Get3DBuffer(Sound3DBuffer** out) {
    if (out) *out = nullptr;
    return DSERR_NOINTERFACE;
}

SoundResult PrimaryBuffer::Get3DListener(Sound3DListener** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = (flags_ & DSBCAPS_CTRL3D) ? &device_->listener : nullptr;
    return *out ? DS_OK : DSERR_NOINTERFACE;
}

}  // namespace plat
