/*
 * Puts the sound buffer interface over one MixVoice, which the mixer plays. The static checks vet
 * a description before construction; the constructor then attaches the voice to the mixer and the
 * destructor detaches it. Calls that touch the voice hold the mixer's mutex, because mixing may
 * run on another thread. Samples go in by Lock, a staging copy and Unlock, while volume and pan
 * are kept as set and combined into two channel gains. Effects and 3D parameters are held here and
 * never passed to the voice.
 */
#include "platform/mixer/MixBuffer.h"

#include <cmath>
#include <utility>

namespace plat {

namespace {

// Hundredths of a decibel to a linear gain; the bottom of the range is
// silence, not merely -100 dB.
float Gain(int32_t hundredths) {
    // Halving the amplitude takes about -600: 10^(-600/2000) is 0.501, and -2000 gives 0.1.
    if (hundredths <= DSBVOLUME_MIN) return 0.0f;
    if (hundredths >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

}  // namespace

// An unsupported kind of format gives DSERR_BADFORMAT, while a rate out of range or a block size
// that contradicts the other fields gives DSERR_INVALIDPARAM. Stereo at 16 bits needs a blockAlign
// of 2 * 16 / 8 = 4.
SoundResult MixBuffer::CheckFormat(const WaveFormat& f) {
    if (f.formatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
        return DSERR_BADFORMAT;
    if (f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return DSERR_INVALIDPARAM;
    return DS_OK;
}

SoundResult MixBuffer::CheckDesc(const SoundBufferDesc& desc) {
    if (!desc.format) return DSERR_INVALIDPARAM;
    if (SoundResult r = CheckFormat(*desc.format); r != DS_OK) return r;
    if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    // The least size for a buffer with effects, from milliseconds to bytes: at 44100 Hz with
    // 4-byte blocks, 100 ms would be 17640 bytes.
    uint64_t shortest = uint64_t{desc.format->samplesPerSec} * desc.format->blockAlign * DSBSIZE_FX_MIN_MS / 1000;
    if ((desc.flags & DSBCAPS_CTRLFX) && desc.bufferBytes < shortest) return DSERR_BUFFERTOOSMALL;
    return DS_OK;
}

// Reads desc.format without a null check, so CheckDesc must have passed. The voice and the
// frequency are built from format_, which is declared before them and therefore initialised first.
MixBuffer::MixBuffer(std::shared_ptr<SoundMixer> mixer, const SoundBufferDesc& desc)
    : mixer_(std::move(mixer)),
      flags_(desc.flags),
      format_(*desc.format),
      voice_(std::make_unique<MixVoice>(format_, desc.bufferBytes)),
      frequency_(format_.samplesPerSec) {
    // Only mono buffers get 3D parameters; for stereo ones Get3DBuffer answers DSERR_NOINTERFACE
    // even with the flag.
    if (Has(DSBCAPS_CTRL3D) && format_.channels == 1) buffer3d_ = std::make_unique<Mix3DBuffer>();
    std::lock_guard lock(mixer_->Mutex());
    mixer_->Attach(voice_.get());
}

// The voice must leave the mixer before it is freed. The guard unlocks at the end of this body,
// while mixer_ still keeps the mutex alive.
MixBuffer::~MixBuffer() {
    std::lock_guard lock(mixer_->Mutex());
    mixer_->Detach(voice_.get());
}

SoundResult MixBuffer::GetFormat(WaveFormat* out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = format_;
    return DS_OK;
}

// The format is fixed at construction, since the voice was built for it.
SoundResult MixBuffer::SetFormat(const WaveFormat&) { return DSERR_INVALIDCALL; }

// One region may be out at a time. A region that runs past the end wraps to the start and comes
// back in two parts.
SoundResult MixBuffer::Lock(uint32_t offset, uint32_t bytes, LockedRegion* out, uint32_t flags) {
    if (!out) return DSERR_INVALIDPARAM;
    if (locked_) return DSERR_INVALIDCALL;
    std::lock_guard lock(mixer_->Mutex());
    uint32_t size = voice_->Bytes();
    // The entire-buffer flag wins over the write cursor flag when both are given.
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        offset = voice_->WriteCursor();
    }
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
    // In a 1000-byte buffer, 200 bytes from offset 900 give a first part of 100 and a second part
    // of 100 from offset 0. Without a wrap the second part is null with length 0.
    uint32_t first = std::min(bytes, size - offset);
    staging_.resize(bytes);
    voice_->Read(offset, staging_.data(), first);
    voice_->Read(0, staging_.data() + first, bytes - first);
    lock_ = {staging_.data(), first, bytes > first ? staging_.data() + first : nullptr, bytes - first};
    lockOffset_ = offset;
    locked_ = true;
    *out = lock_;
    return DS_OK;
}

// A region that does not match the one handed out is refused and the buffer stays locked, so the
// caller can still unlock it properly.
SoundResult MixBuffer::Unlock(const LockedRegion& region) {
    if (!locked_) return DSERR_INVALIDCALL;
    if (region.first != lock_.first || (region.second && region.second != lock_.second))
        return DSERR_INVALIDPARAM;
    // The caller may report fewer bytes than it locked, and only those are written back. A larger
    // count is cut to the locked size, which keeps the copy inside staging_.
    uint32_t first = std::min(region.firstBytes, lock_.firstBytes);
    uint32_t second = region.second ? std::min(region.secondBytes, lock_.secondBytes) : 0;
    std::lock_guard lock(mixer_->Mutex());
    voice_->Write(lockOffset_, lock_.first, first);
    if (second) voice_->Write(0, lock_.second, second);
    locked_ = false;
    return DS_OK;
}

SoundResult MixBuffer::Play(uint32_t flags) {
    std::lock_guard lock(mixer_->Mutex());
    voice_->Play((flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

SoundResult MixBuffer::Stop() {
    std::lock_guard lock(mixer_->Mutex());
    voice_->Stop();
    return DS_OK;
}

SoundResult MixBuffer::SetCurrentPosition(uint32_t offset) {
    std::lock_guard lock(mixer_->Mutex());
    if (offset >= voice_->Bytes()) return DSERR_INVALIDPARAM;
    voice_->SetPosition(offset);
    return DS_OK;
}

SoundResult MixBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
    // One lock covers both cursors, so they belong to the same moment. Either pointer may be null.
    std::lock_guard lock(mixer_->Mutex());
    if (play) *play = voice_->PlayCursor();
    if (write) *write = voice_->WriteCursor();
    return DS_OK;
}

SoundResult MixBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_->Mutex());
    *status = 0;
    // The looping bit is reported only together with the playing bit.
    if (voice_->Playing()) *status = DSBSTATUS_PLAYING | (voice_->Looping() ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

SoundResult MixBuffer::Restore() { return DS_OK; }

void MixBuffer::ApplyGains() {
    float gain = Gain(volume_);
    // Pan only quietens the opposite side: at +1000 the first gain is multiplied by
    // 10^(-1000/2000), about 0.32, and the second by 1. At either end of the range one side is
    // silent.
    voice_->SetGains(gain * Gain(-std::max(pan_, 0)), gain * Gain(std::min(pan_, 0)));
}

// Volume and pan: a control flag, a range and a field that sets the gains.
SoundResult MixBuffer::SetLevel(uint32_t control, int32_t value, int32_t low, int32_t high, int32_t& field) {
    // The flag is tested before the value, so a buffer without the control reports that even for a
    // value out of range.
    if (!Has(control)) return DSERR_CONTROLUNAVAIL;
    if (value < low || value > high) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_->Mutex());
    field = value;
    ApplyGains();
    return DS_OK;
}

SoundResult MixBuffer::GetLevel(uint32_t control, int32_t field, int32_t* out) const {
    if (!Has(control)) return DSERR_CONTROLUNAVAIL;
    if (!out) return DSERR_INVALIDPARAM;
    *out = field;  // exactly as set
    return DS_OK;
}

SoundResult MixBuffer::SetVolume(int32_t volume) {
    return SetLevel(DSBCAPS_CTRLVOLUME, volume, DSBVOLUME_MIN, DSBVOLUME_MAX, volume_);
}

SoundResult MixBuffer::GetVolume(int32_t* volume) { return GetLevel(DSBCAPS_CTRLVOLUME, volume_, volume); }

SoundResult MixBuffer::SetPan(int32_t pan) { return SetLevel(DSBCAPS_CTRLPAN, pan, DSBPAN_LEFT, DSBPAN_RIGHT, pan_); }

SoundResult MixBuffer::GetPan(int32_t* pan) { return GetLevel(DSBCAPS_CTRLPAN, pan_, pan); }

SoundResult MixBuffer::SetFrequency(uint32_t hz) {
    if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // Replaced before the range check, so the special value is accepted, and GetFrequency later
    // returns the real rate.
    if (hz == DSBFREQUENCY_ORIGINAL) hz = format_.samplesPerSec;
    if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_->Mutex());
    frequency_ = hz;
    mixer_->SetRate(voice_.get(), hz);
    return DS_OK;
}

SoundResult MixBuffer::GetFrequency(uint32_t* hz) {
    if (!Has(DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (!hz) return DSERR_INVALIDPARAM;
    *hz = frequency_;
    return DS_OK;
}

// Replaces the whole chain; an empty list removes it. results may be empty, otherwise it needs
// room for every effect.
SoundResult MixBuffer::SetFX(std::span<const SoundEffectKind> effects, std::span<uint32_t> results) {
    if (!Has(DSBCAPS_CTRLFX)) return DSERR_CONTROLUNAVAIL;
    if (!results.empty() && results.size() < effects.size()) return DSERR_INVALIDPARAM;
    {
        std::lock_guard lock(mixer_->Mutex());
        if (locked_ || voice_->Playing()) return DSERR_INVALIDCALL;
    }
    // All kinds are checked before the old chain is cleared, so a bad one leaves that chain in
    // place. The test relies on I3dl2Reverb being the last valid kind.
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i] > SoundEffectKind::I3dl2Reverb) {
            if (!results.empty()) results[i] = DSFXR_FAILED;
            return DSERR_INVALIDPARAM;
        }
    }
    effects_.clear();
    for (size_t i = 0; i < effects.size(); ++i) {
        effects_.push_back(std::make_unique<MixEffect>(effects[i]));
        if (!results.empty()) results[i] = DSFXR_LOCSOFTWARE;
    }
    return DS_OK;
}

// index counts only effects of the wanted kind: in a chain A, B, A, kind A with index 1 finds the
// third. The buffer keeps ownership, and the pointer dies with the buffer or at the next
// successful SetFX.
SoundResult MixBuffer::GetEffect(SoundEffectKind kind, uint32_t index, SoundEffect** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!Has(DSBCAPS_CTRLFX)) return DSERR_CONTROLUNAVAIL;
    for (auto& effect : effects_) {
        if (effect->Kind() != kind) continue;
        if (index-- == 0) {
            *out = effect.get();
            return DS_OK;
        }
    }
    return DSERR_OBJECTNOTFOUND;
}

SoundResult MixBuffer::Get3DBuffer(Sound3DBuffer** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = buffer3d_.get();
    return buffer3d_ ? DS_OK : DSERR_NOINTERFACE;
}

SoundResult MixBuffer::Get3DListener(Sound3DListener** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    return DSERR_NOINTERFACE;
}

}  // namespace plat
