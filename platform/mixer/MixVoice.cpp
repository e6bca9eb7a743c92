#include "platform/mixer/MixVoice.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// One tight loop per format: convert, up-mix, scale and add. Eight-bit
// samples are unsigned around 128.
template <typename Sample, int Channels>
void AddFrames(const uint8_t* bytes, float* __restrict dst, size_t frames, float left, float right) {
    const Sample* __restrict src = reinterpret_cast<const Sample*>(bytes);
    constexpr int kZero = sizeof(Sample) == 1 ? 128 : 0;
    for (size_t i = 0; i < frames; ++i) {
        auto l = static_cast<float>(src[i * Channels] - kZero);
        auto r = static_cast<float>(src[i * Channels + Channels - 1] - kZero);
        dst[2 * i] += l * left;
        dst[2 * i + 1] += r * right;
    }
}

int64_t FloorMod(int64_t a, int64_t b) {
    int64_t m = a % b;
    return m < 0 ? m + b : m;
}

}  // namespace

MixVoice::MixVoice(const WaveFormat& format, uint32_t bytes)
    : samples_((bytes + 1) / 2, static_cast<int16_t>(format.bitsPerSample == 8 ? 0x8080 : 0)),  // silence
      bytes_(bytes),
      scale_(format.bitsPerSample == 8 ? 256.0f : 1.0f),
      blockAlign_(format.blockAlign),
      frames_(bytes / format.blockAlign),
      hz_(format.samplesPerSec) {
    bool stereo = format.channels == 2;
    if (format.bitsPerSample == 8)
        add_ = stereo ? AddFrames<uint8_t, 2> : AddFrames<uint8_t, 1>;
    else
        add_ = stereo ? AddFrames<int16_t, 2> : AddFrames<int16_t, 1>;
}

void MixVoice::Read(uint32_t offset, uint8_t* dst, uint32_t count) const {
    std::memcpy(dst, Data() + offset, count);
}

void MixVoice::Write(uint32_t offset, const uint8_t* src, uint32_t count) {
    std::memcpy(Data() + offset, src, count);
}

uint32_t MixVoice::CursorFrame() const {
    int64_t frame = start_ + std::max<int64_t>(0, read_ - latency_);
    return static_cast<uint32_t>(looping_ ? FloorMod(frame, frames_) : std::min(frame, frames_ - 1));
}

void MixVoice::Restart(uint32_t frame) {
    start_ = frame;
    read_ = 0;
}

void MixVoice::Play(bool looping) {
    looping_ = looping;
    playing_ = true;
    ++version_;
}

void MixVoice::Stop() {
    Restart(CursorFrame());
    playing_ = false;
    ++version_;
}

void MixVoice::SetPosition(uint32_t offset) {
    Restart(static_cast<uint32_t>(std::min<int64_t>(offset / blockAlign_, frames_ - 1)));
    ++version_;
}

void MixVoice::Lead(uint32_t frames) {
    Restart(CursorFrame());
    read_ = -static_cast<int64_t>(frames);
}

uint32_t MixVoice::WriteCursor() const {
    if (!playing_) return PlayCursor();
    // Render reads ahead by the resampler's latency and, between two calls
    // of the audio thread, by at most one block of about 10 ms.
    int64_t lead = hz_ / 100 + latency_ + 1;
    return static_cast<uint32_t>(FloorMod(CursorFrame() + lead, frames_)) * blockAlign_;
}

void MixVoice::SetGains(float left, float right) {
    if (left == left_ && right == right_) return;
    left_ = left;
    right_ = right;
    ++version_;
}

void MixVoice::Join(uint32_t hz, uint32_t latency) {
    Restart(CursorFrame());
    hz_ = hz;
    latency_ = latency;
}

// Frames before the start and after the end of a single play are silence;
// a loop reads on around its ends.
void MixVoice::AddFrom(float* dst, int64_t frame, uint32_t frames) const {
    const float left = left_ * scale_, right = right_ * scale_;
    if (left == 0 && right == 0) return;
    while (frames > 0) {
        int64_t at = looping_ ? FloorMod(frame, frames_) : frame;
        uint32_t count;
        if (at < 0) {
            count = static_cast<uint32_t>(std::min<int64_t>(frames, -at));
        } else if (at >= frames_) {
            return;
        } else {
            count = static_cast<uint32_t>(std::min<int64_t>(frames, frames_ - at));
            add_(Data() + at * blockAlign_, dst, count, left, right);
        }
        dst += 2 * count;
        frame += count;
        frames -= count;
    }
}

void MixVoice::Mix(float* dst, uint32_t frames, uint32_t advance) {
    AddFrom(dst, start_ + read_, frames);
    read_ += advance;
    AfterAdvance();
}

// A loop keeps its start within one turn of what is heard; a single play
// ends once its last frame has been heard.
void MixVoice::AfterAdvance() {
    int64_t heard = start_ + read_ - latency_;
    if (read_ < latency_) return;
    if (looping_) {
        start_ -= heard - FloorMod(heard, frames_);
    } else if (heard >= frames_) {
        playing_ = false;
        Restart(0);
    }
}

}  // namespace plat
