#pragma once
// A long sound (the music) played without decoding it whole: a ring buffer
// of four seconds played in a loop and refilled a sixteenth at a time, as
// the play cursor leaves each chunk, from a RIFF WAVE file or from Ogg
// Vorbis decoded on the fly. Loops from a loop start or plays once, fades
// out along a cosine, and may hold a queued next file that starts when the
// stream is stopped. Fed by Update on the main thread on each tick of its
// 60 ms timer.
#include <cstdint>
#include <string>
#include <vector>

#include "media/GMMTimer.h"
#include "media/GMediaObject.h"

class GMediaObjectStream : public GMediaObject, public GMMTimer {
public:
    enum PlayMode : int32_t { kNotStarted = 0, kOnce = 1, kLoop = 2 };
    enum StreamState : int32_t { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };
    static constexpr uint32_t kRingSeconds = 4;
    static constexpr uint32_t kChunks = 16;
    // Fills after the data's end in once mode before the stream stops: the
    // whole ring has then played the silence after the data.
    static constexpr int32_t kOnceTailFills = 16;
    // A fade stops the stream at this volume.
    static constexpr int32_t kFadeEndVolume = -9800;

    GMediaObjectStream();
    ~GMediaObjectStream() override;

    void Release() override;
    int32_t GetStreamState() override { return state_; }
    void SetNext(const char* name, int32_t volume, int32_t loop) override;
    void Update() override;
    uint32_t UpdatePosition(int32_t buffer) override;
    void Open(const char* name) override;
    int32_t CreateBuffer(plat::SoundDevice* device) override;
    void Play(int32_t buffer) override;
    void PlayLoop(int32_t buffer, int32_t loopStart) override;
    void Restart(int32_t buffer, int32_t ms) override;
    void FadeOut(int32_t buffer, int32_t seconds) override;
    void FadeIn(int32_t buffer, int32_t seconds) override;
    void StopRewind(int32_t buffer) override;
    void Seek(int32_t ms) override;
    void Pause() override;
    void Resume() override;
    void OnTimer() override { Update(); }
    // A stopped stream's fade steps no more, whatever it was at.
    bool IsFading() const override { return fadePeriod_ != 0 && IsRunning(); }

    void FadeStep();
    bool RestoreBuffer();
    bool Prefill();
    void FillChunk(uint8_t* region, uint32_t length);
    int32_t NextChunkReady();
    void Refill();
    void SetLoopStartMs(int32_t ms);
    void SetLoopStartMsVorbis(int32_t ms);
    void RewindToLoopStart();

    uint32_t GetBufferSize() const { return bufferSize_; }
    uint32_t GetChunkSize() const { return chunkSize_; }
    uint32_t GetLoopStart() const { return loopStart_; }
    int32_t GetPlayMode() const { return playMode_; }

private:
    void Start(int32_t mode);
    // Decodes until wanted bytes lie in the decode buffer or the data ends.
    void DecodeVorbis(uint32_t wanted);
    bool DecodeStep(uint32_t wanted);
    void TakeDecoded(const uint8_t* bytes, uint32_t count, uint32_t wanted);
    // Back to the first audio packet; the next skipBytes decoded are dropped.
    void ResetDecoder(uint32_t skipBytes);
    void EndOfData(const char* fault);
    void FillWave(uint8_t* region, uint32_t length);
    void CountOnceTail();
    void ClearFade();
    void ResetPlaying();
    void StartQueued();

    uint32_t writeOffset_ = 0;
    uint32_t chunkSize_ = 0;
    uint32_t bufferSize_ = 0;
    uint32_t loopStart_ = 0;
    uint32_t playMark_ = 0;
    int32_t playMode_ = kNotStarted;
    int32_t state_ = kIdle;
    int32_t fadeVolume_ = 0;
    std::vector<uint8_t> carry_;  // decoded bytes beyond the chunk being assembled
    uint32_t carryFill_ = 0;
    std::vector<uint8_t> decodeBuffer_;
    uint32_t decodeFill_ = 0;
    bool decoded_ = false;
    bool ended_ = false;
    int32_t onceCounter_ = 0;
    uint32_t chunksCounted_ = 0;
    uint32_t positionBase_ = 0;
    uint64_t decodedBytes_ = 0;  // since the stream (re)started
    uint32_t skipBytes_ = 0;     // decoded bytes still to drop (loop start, seek)
    bool faulted_ = false;
    // Fade.
    int32_t fadeSeconds_ = 0;
    uint32_t fadeLastTime_ = 0;
    uint32_t fadeElapsed_ = 0;
    uint32_t fadePeriod_ = 0;
    int32_t fadeStartVolume_ = 0;
    // The queued next file.
    std::string nextName_;
    int32_t nextVolume_ = 0;
    int32_t nextLoop_ = 0;
    plat::SoundDevice* device_ = nullptr;
};
