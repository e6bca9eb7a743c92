#pragma once
// One sound decoded whole and played through up to 10 buffers handed out
// round-robin, so that it can sound several times at once. Buffer numbers
// without a buffer do nothing and report nothing (false, 0, -10000).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "media/GMediaObjectBase.h"
#include "platform/SoundDevice.h"

class GMediaObject : public GMediaObjectBase {
public:
    static constexpr int32_t kMaxBuffers = 10;
    // CreateSilence's block: half a second at 44,100 Hz, 16-bit stereo.
    static constexpr uint32_t kSilenceBytes = 88200;
    // 3D sounds this long or longer get an effects chain.
    static constexpr uint32_t kFxLengthMs = 300;

    GMediaObject();
    ~GMediaObject() override;

    virtual void Release();
    void ReleaseDecoder() override { Release(); }
    // The effect in the buffer's chain, which then holds only it; null for
    // a stream or when the buffer refuses it.
    virtual plat::SoundEffect* SetEffect(int32_t buffer, plat::SoundEffectKind kind);
    virtual uint32_t UpdatePosition(int32_t buffer);
    virtual void Setup(GFilePack* pack, const std::string* packPath, int32_t use3D, uintptr_t window);
    virtual void Load(const char* name, int32_t count);
    virtual void Open(const char* name);
    virtual void CreateSilence(uint16_t channels, uint32_t rate, uint16_t bits);
    // The buffer number filled, or -1.
    virtual int32_t CreateBuffer(plat::SoundDevice* device);

    virtual void SetFrequency(int32_t buffer, int32_t hz);
    virtual void AddFrequency(int32_t buffer, int32_t delta);
    virtual void SetPan(int32_t buffer, int32_t pan);
    virtual void AddPan(int32_t buffer, int32_t delta);
    void PanLeft(int32_t buffer) { SetPan(buffer, plat::DSBPAN_LEFT); }
    void PanRight(int32_t buffer) { SetPan(buffer, plat::DSBPAN_RIGHT); }
    virtual void SetVolume(int32_t buffer, int32_t volume);
    virtual void AddVolume(int32_t buffer, int32_t delta);
    virtual int32_t GetVolume(int32_t buffer);
    virtual void Play(int32_t buffer);
    virtual void PlayLoop(int32_t buffer, int32_t loopStart);
    virtual void Restart(int32_t buffer, int32_t ms);
    virtual void FadeOut(int32_t buffer, int32_t seconds);
    virtual void FadeIn(int32_t buffer, int32_t seconds);
    virtual void StopRewind(int32_t buffer);
    virtual void Seek(int32_t ms);
    virtual void ClearEffects(int32_t buffer);
    // Each applies its record (when given) to the effect it puts in place.
    void AddEffect(int32_t buffer, plat::SoundEffectKind kind, std::span<const uint8_t> params);
    void AddI3DL2Reverb(int32_t buffer, uint32_t preset, std::span<const uint8_t> params);
    virtual void Set3DParameters(int32_t buffer, plat::SoundVector position, plat::SoundVector velocity);
    virtual bool IsPlaying(int32_t buffer);
    // A volume fade that steps on the stream ticks is under way.
    virtual bool IsFading() const { return false; }
    uint32_t GetLength() const { return lengthMs_; }
    uint32_t GetPositionMs() const { return positionMs_; }
    int32_t GetBufferCount() const { return bufferCount_; }
    // Minus the 16-bit sample at that byte, over 32768; 0 without it.
    float GetSampleLevel(uint32_t byteOffset) const;
    virtual void Pause() {}
    virtual void Resume() {}

protected:
    plat::SoundBuffer* Buffer(int32_t buffer) const;
    // Empty slots for count buffers; earlier buffers are given back.
    void ResetBuffers(int32_t count);

    std::vector<std::unique_ptr<plat::SoundBuffer>> buffers_;
    std::vector<plat::Sound3DBuffer*> buffers3d_;
    plat::Buffer3D params3d_{};
    int32_t use3D_ = 0;
    uintptr_t window_ = 0;

private:
    void ShowLockFailure(plat::SoundResult result) const;
};
