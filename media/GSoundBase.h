/*
 * Gives callers one interface for playing sounds, whatever device stands behind it. Loading and
 * the core playback calls are pure virtual and must be implemented; the shaping, fading and effect
 * calls default to doing nothing, so a device overrides just what it supports. Non-virtual helpers
 * funnel into those virtuals, so one override serves both: the pan shortcuts end in SetPan, the
 * standard effects in AddEffect. HandleHolder takes a handle of zero to mean that no sound is
 * held.
 */
#pragma once
// The sound device of the generic library: loads, plays, stops and shapes
// sounds addressed by a 32-bit handle, (table index << 16) | buffer number.
// GDSound is its implementation; the base gives the empty behaviours.
#include <cstdint>
#include <span>
#include <string>

#include "foundation/GFilePack.h"
#include "platform/SoundDevice.h"

using SoundHandle = uint32_t;

// Where the application keeps a handle.
class HandleHolder {
public:
    HandleHolder() = default;
    explicit HandleHolder(SoundHandle h) : handle_(h) {}
    SoundHandle Get() const { return handle_; }
    void Set(SoundHandle h) { handle_ = h; }
    bool Empty() const { return handle_ == 0; }

private:
    SoundHandle handle_ = 0;
};
// The holder must stay as large as the bare handle; a further field or a virtual method breaks the
// build here.
static_assert(sizeof(HandleHolder) == 4);

// Index 3 with buffer 2 gives 0x00030002. The buffer is cut to 16 bits, and an index above 0xFFFF
// loses its upper bits in the shift. Index 0 with buffer 0 gives 0, which HandleHolder::Empty
// reports as empty.
constexpr SoundHandle MakeSoundHandle(uint32_t index, uint32_t buffer) { return (index << 16) | (buffer & 0xFFFF); }

class GSoundBase {
public:
    GSoundBase() = default;
    virtual ~GSoundBase();
    GSoundBase(const GSoundBase&) = delete;
    GSoundBase& operator=(const GSoundBase&) = delete;

    virtual int32_t ReturnZero(int32_t, int32_t, int32_t, int32_t) { return 0; }
    virtual void Uninit() {}
    virtual SoundHandle CreateInstance(int32_t) { return 0; }
    virtual int32_t Load(const char* name, int32_t bufferCount) = 0;
    virtual int32_t LoadStream(const char* name) = 0;
    virtual void Play(SoundHandle h) = 0;
    virtual void PlayLoop(SoundHandle h, int32_t loopStart) = 0;
    virtual void Stop(SoundHandle h) = 0;
    virtual bool LoadFixed(SoundHandle h, const char* name) = 0;
    virtual bool IsPlaying(SoundHandle h) = 0;
    virtual uint32_t GetLength(SoundHandle h) = 0;
    // Only records the flag; an override has to set mute_ as well, or GetMute goes stale.
    virtual void SetMute(int32_t flag) { mute_ = flag; }
    virtual void Free(SoundHandle) {}
    virtual void FreeAll() {}
    void SetFrequencyAlias(SoundHandle h, int32_t hz) { SetFrequency(h, hz); }
    virtual void SetFrequency(SoundHandle, int32_t) {}
    virtual void AddFrequency(SoundHandle, int32_t) {}
    void SetPanAlias(SoundHandle h, int32_t pan) { SetPan(h, pan); }
    virtual void SetPan(SoundHandle, int32_t) {}
    virtual void AddPan(SoundHandle, int32_t) {}
    void PanLeft(SoundHandle h) { SetPan(h, plat::DSBPAN_LEFT); }
    void PanRight(SoundHandle h) { SetPan(h, plat::DSBPAN_RIGHT); }
    void SetVolumeAlias(SoundHandle h, int32_t volume) { SetVolume(h, volume); }
    virtual void SetVolume(SoundHandle, int32_t) {}
    virtual void AddVolume(SoundHandle, int32_t) {}
    virtual void Restart(SoundHandle, int32_t) {}
    virtual void FadeOut(SoundHandle, int32_t) {}
    virtual void FadeIn(SoundHandle, int32_t) {}
    virtual void StopAll() {}
    // Reports success without loading anything, so a device lacking these sounds does not look
    // like a failed load.
    virtual bool LoadFixedSE(const char*) { return true; }
    virtual void FadeInDefault(SoundHandle, int32_t) {}
    virtual void FadeOutChecked(SoundHandle, int32_t) {}
    virtual void ClearEffects(SoundHandle) {}
    // The standard effects, each with its parameter record (may be empty).
    virtual void AddEffect(SoundHandle, plat::SoundEffectKind, std::span<const uint8_t>) {}
    void AddEcho(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Echo, p); }
    void AddChorus(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Chorus, p); }
    void AddCompressor(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Compressor, p); }
    void AddDistortion(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Distortion, p); }
    void AddFlanger(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Flanger, p); }
    void AddGargle(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::Gargle, p); }
    void AddParamEq(SoundHandle h, std::span<const uint8_t> p) { AddEffect(h, plat::SoundEffectKind::ParamEq, p); }
    // Carries an extra number beside the parameter bytes and does not pass through AddEffect, so
    // it needs its own override.
    virtual void AddI3DL2Reverb(SoundHandle, uint32_t, std::span<const uint8_t>) {}
    virtual uint32_t GetDataBytes(SoundHandle) { return 0; }
    virtual uint32_t GetPosition(SoundHandle) { return 0; }

    int32_t GetMute() const { return mute_; }

protected:
    GFilePack wavePack_;
    uintptr_t window_ = 0;
    int32_t mute_ = 0;
    std::string packPath_;
};
