#pragma once
// The sound device: a fixed table of media objects (loaded sounds and
// streams) over the platform's sound device. Indices 0-26 are fixed
// channels, filled only by LoadFixedIndex; 27 up are handed out to loaded
// sounds and streams. Operations on an empty entry or an index outside the
// table do nothing and answer 0, false, -1 or -10000.
#include <memory>
#include <vector>

#include "media/GMediaObject.h"
#include "media/GSoundBase.h"
#include "media/SoundTexts.h"

class GDSound : public GSoundBase {
public:
    static constexpr int32_t kFixedChannels = 27;
    static constexpr int32_t kSeChannel = 3;

    GDSound();
    ~GDSound() override;

    void Uninit() override;
    SoundHandle CreateInstance(int32_t index) override;
    int32_t Load(const char* name, int32_t bufferCount) override;
    int32_t LoadStream(const char* name) override;
    void Play(SoundHandle h) override;
    void PlayLoop(SoundHandle h, int32_t loopStart) override;
    void Stop(SoundHandle h) override;
    bool LoadFixed(SoundHandle h, const char* name) override;
    bool IsPlaying(SoundHandle h) override;
    bool IsFading(SoundHandle h);
    uint32_t GetLength(SoundHandle h) override;
    void SetMute(int32_t flag) override;
    void Free(SoundHandle h) override;
    void FreeAll() override;
    void SetFrequency(SoundHandle h, int32_t hz) override;
    void AddFrequency(SoundHandle h, int32_t delta) override;
    void SetPan(SoundHandle h, int32_t pan) override;
    void AddPan(SoundHandle h, int32_t delta) override;
    void SetVolume(SoundHandle h, int32_t volume) override;
    void AddVolume(SoundHandle h, int32_t delta) override;
    void Restart(SoundHandle h, int32_t ms) override;
    void FadeOut(SoundHandle h, int32_t seconds) override;
    void FadeIn(SoundHandle h, int32_t seconds) override;
    void StopAll() override;
    bool LoadFixedSE(const char* name) override { return LoadFixedIndex(kSeChannel, name); }
    void FadeInDefault(SoundHandle h, int32_t unused) override;
    void FadeOutChecked(SoundHandle h, int32_t seconds) override;
    void ClearEffects(SoundHandle h) override;
    void AddEffect(SoundHandle h, plat::SoundEffectKind kind, std::span<const uint8_t> params) override;
    void AddI3DL2Reverb(SoundHandle h, uint32_t preset, std::span<const uint8_t> params) override;
    uint32_t GetDataBytes(SoundHandle h) override;
    uint32_t GetPosition(SoundHandle h) override;

    virtual bool Create3DListener();
    virtual int32_t FindFreeIndex();
    static void SplitHandle(SoundHandle h, uint32_t* index, uint32_t* buffer);
    virtual bool LoadFixedIndex(int32_t index, const char* name);
    // HRESULT-style: 0 on success (and when already initialised).
    virtual plat::SoundResult Init(uintptr_t window, const char* packPath, int32_t use3D, int32_t tableLength,
                                   uint32_t level, uint16_t channels, uint32_t rate, uint16_t bits);
    int32_t IsInitialised() const { return initialised_; }
    // The platform device the sounds play on (null before Init); the movie
    // player plays its sound there too.
    plat::SoundDevice* GetDevice() const { return device_.get(); }
    virtual int32_t CreateSilence(uint16_t channels, uint32_t rate, uint16_t bits);
    virtual void SetNextStream(SoundHandle h, const char* name, int32_t volume, int32_t loop);
    virtual int32_t GetVolume(SoundHandle h);
    virtual void Seek(SoundHandle h, int32_t ms);
    virtual void Update(SoundHandle h);
    virtual void Pause(SoundHandle h);
    virtual void Resume(SoundHandle h, int32_t unused);
    virtual void Set3DPosition(SoundHandle h, plat::SoundVector position, plat::SoundVector velocity);
    virtual int32_t GetStreamState(SoundHandle h);
    virtual float GetSampleLevel(SoundHandle h, uint32_t byteOffset);
    virtual void ListenerCommit();
    virtual void GetListenerParameters(plat::Listener3D* out);
    virtual void SetListenerParameters(const plat::Listener3D& params);
    virtual void SetListenerPosition(float x, float y, float z);
    virtual void SetListenerOrientation(float x, float y, float z);

    // The entry a handle addresses, or null.
    GMediaObject* Entry(SoundHandle h) const;
    int32_t GetTableLength() const { return static_cast<int32_t>(table_.size()); }

private:
    // Muted or without a device: the guarded operations do nothing.
    bool Guarded() const { return mute_ == 1 || !initialised_; }
    static int32_t BufferOf(SoundHandle h) { return static_cast<int32_t>(h & 0xFFFF); }
    int32_t Place(std::unique_ptr<GMediaObject> object);
    plat::SoundResult SetPrimaryFormat(uint16_t channels, uint32_t rate, uint16_t bits);
    plat::SoundResult Fail(SoundText text, plat::SoundResult result);

    std::unique_ptr<plat::SoundDevice> device_;
    plat::Sound3DListener* listener_ = nullptr;
    plat::Listener3D listenerParams_{};
    std::unique_ptr<plat::SoundBuffer> primary_;  // while the listener is made; it owns the listener
    std::vector<std::unique_ptr<GMediaObject>> table_;
    int32_t initialised_ = 0;
    int32_t use3D_ = 0;
};
