#pragma once
// One secondary buffer as the mixer sees it: its PCM bytes, the frame it
// started from and how many frames its rate group has read since, and its
// gains. The group reads a little ahead of what is heard (its resampler's
// latency); the play cursor leaves that read-ahead out, so it tells
// exactly the bytes played. Every member is used under the mixer's lock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/SoundDevice.h"

namespace plat {

class MixVoice {
public:
    MixVoice(const WaveFormat& format, uint32_t bytes);

    uint32_t Bytes() const { return bytes_; }
    void Read(uint32_t offset, uint8_t* dst, uint32_t count) const;
    void Write(uint32_t offset, const uint8_t* src, uint32_t count);

    void Play(bool looping);
    void Stop();
    bool Playing() const { return playing_; }
    bool Looping() const { return looping_; }
    void SetPosition(uint32_t offset);
    uint32_t PlayCursor() const { return CursorFrame() * blockAlign_; }
    uint32_t WriteCursor() const;

    void SetGains(float left, float right);
    uint32_t Rate() const { return hz_; }
    // Grows with every change of what is heard next (play, stop, position,
    // gains), so that the voice's group can mix afresh from that frame on.
    uint32_t Version() const { return version_; }

    // Called by the rate group the voice belongs to. Join: the voice is read
    // at hz by a group reading `latency` frames ahead; it goes on from its
    // cursor.
    void Join(uint32_t hz, uint32_t latency);
    // Goes on from the frame being heard, reading `frames` before it to
    // fill a fresh resampler.
    void Lead(uint32_t frames);
    // Adds `frames` stereo frames at its rate into dst and moves on by
    // `advance` of them.
    void Mix(float* dst, uint32_t frames, uint32_t advance);

private:
    using AddFn = void (*)(const uint8_t* src, float* dst, size_t frames, float left, float right);

    // The bytes, held as 16-bit words so that 16-bit samples load as such.
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(samples_.data()); }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(samples_.data()); }

    uint32_t CursorFrame() const;
    void Restart(uint32_t frame);
    void AddFrom(float* dst, int64_t frame, uint32_t frames) const;
    void AfterAdvance();

    std::vector<int16_t> samples_;
    uint32_t bytes_;
    AddFn add_;
    float scale_;  // sample values to 16-bit levels
    uint32_t blockAlign_;
    int64_t frames_;

    bool playing_ = false;
    bool looping_ = false;
    int64_t start_ = 0;  // the frame playing went on from
    int64_t read_ = 0;   // frames read since; negative while leading in
    uint32_t latency_ = 0;
    uint32_t hz_;
    uint32_t version_ = 0;
    float left_ = 1;
    float right_ = 1;
};

}  // namespace plat
