#include "platform/mixer/MixVoice.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

using Float4 = float __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Adds a left/right pair into the mix.
void AddPair(float* acc, Float2 pair) {
    Float2 sum;
    std::memcpy(&sum, acc, sizeof sum);
    sum += pair;
    std::memcpy(acc, &sum, sizeof sum);
}

// Weighted sums over the kernel's taps, two partial sums to halve the
// chain; the result holds the left and right sums in its first two lanes.
Float4 DotMono(const float* h, const float* x) {
    Float4 a = {0, 0, 0, 0}, b = {0, 0, 0, 0};
#pragma GCC unroll 8
    for (int j = 0; j < ResampleKernel::kTaps; j += 8) {
        a += Load4(h + j) * Load4(x + j);
        b += Load4(h + j + 4) * Load4(x + j + 4);
    }
    a += b;
    a += Float4{a[2], a[3], a[0], a[1]};
    return a + Float4{a[1], a[0], a[3], a[2]};
}

Float4 DotStereo(const float* h, const float* x) {
    Float4 a = {0, 0, 0, 0}, b = {0, 0, 0, 0};
#pragma GCC unroll 8
    for (int j = 0; j < 2 * ResampleKernel::kTaps; j += 8) {
        a += Load4(h + j) * Load4(x + j);
        b += Load4(h + j + 4) * Load4(x + j + 4);
    }
    a += b;
    return a + Float4{a[2], a[3], a[0], a[1]};
}

}  // namespace

MixVoice::MixVoice(const WaveFormat& format, uint32_t bytes, uint32_t outputRate)
    : bytes_(bytes, format.bitsPerSample == 8 ? 0x80 : 0),
      channels_(format.channels),
      bits_(format.bitsPerSample),
      blockAlign_(format.blockAlign),
      frames_(bytes / format.blockAlign),
      outputRate_(outputRate),
      phaseScale_((static_cast<uint64_t>(ResampleKernel::kPhases) << 32) / outputRate) {
    mirror_.assign(static_cast<size_t>(frames_ + 2 * kPad) * channels_, 0.0f);
}

void MixVoice::Read(uint32_t offset, uint8_t* dst, uint32_t count) const {
    std::memcpy(dst, bytes_.data() + offset, count);
}

void MixVoice::Write(uint32_t offset, const uint8_t* src, uint32_t count) {
    if (count == 0) return;
    std::memcpy(bytes_.data() + offset, src, count);
    uint32_t first = offset / blockAlign_;
    uint32_t end = std::min(frames_, (offset + count + blockAlign_ - 1) / blockAlign_);
    if (first >= end) return;
    Convert(first, end - first);
    if (first < static_cast<uint32_t>(kPad) || end + kPad > frames_) RefreshPadding();
}

float MixVoice::Sample(uint32_t frame, int channel) const {
    size_t at = static_cast<size_t>(frame) * blockAlign_;
    if (bits_ == 8) return (bytes_[at + channel] - 128) * 256.0f;
    at += 2 * channel;
    return static_cast<int16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void MixVoice::Convert(uint32_t first, uint32_t count) {
    for (uint32_t f = first; f < first + count; ++f) {
        float* out = MirrorFrame(f);
        for (int c = 0; c < channels_; ++c) out[c] = Sample(f, c);
    }
}

// The frames around the ends: a loop reads on into its start (and back
// into its end), a single play into silence.
void MixVoice::RefreshPadding() {
    for (int j = 1; j <= kPad; ++j) {
        float* before = MirrorFrame(-j);
        float* after = MirrorFrame(static_cast<int64_t>(frames_) + j - 1);
        uint32_t wrapBefore = (frames_ - (j % frames_)) % frames_;
        uint32_t wrapAfter = (j - 1) % frames_;
        for (int c = 0; c < channels_; ++c) {
            before[c] = looping_ ? MirrorFrame(wrapBefore)[c] : 0.0f;
            after[c] = looping_ ? MirrorFrame(wrapAfter)[c] : 0.0f;
        }
    }
}

void MixVoice::Play(bool looping) {
    if (looping != looping_) {
        looping_ = looping;
        RefreshPadding();
    }
    playing_ = true;
}

void MixVoice::SetPosition(uint32_t offset) {
    frame_ = std::min(offset / blockAlign_, frames_ - 1);
    rem_ = 0;
}

uint32_t MixVoice::WriteCursor() const {
    if (!playing_) return PlayCursor();
    // The mixer reads ahead by at most one output block of about 10 ms.
    uint32_t lead = hz_ / 100 + ResampleKernel::kTaps;
    return (frame_ + lead) % frames_ * blockAlign_;
}

void MixVoice::SetGains(float left, float right) {
    left_ = left;
    right_ = right;
}

void MixVoice::SetRate(uint32_t hz, const ResampleKernel* kernel) {
    hz_ = hz;
    whole_ = hz / outputRate_;
    frac_ = hz % outputRate_;
    kernel_ = kernel;
}

void MixVoice::AfterEnd() {
    if (looping_) {
        frame_ %= frames_;
        return;
    }
    playing_ = false;
    frame_ = 0;
    rem_ = 0;
}

template <int Channels>
uint32_t MixVoice::MixDirect(float* acc, uint32_t frames) {
    uint32_t count = std::min(frames, frames_ - frame_);
    const float* x = MirrorFrame(frame_);
    const float gainLeft = left_, gainRight = right_;
    for (uint32_t i = 0; i < count; ++i, x += Channels) {
        acc[2 * i] += x[0] * gainLeft;
        acc[2 * i + 1] += x[Channels - 1] * gainRight;
    }
    frame_ += count;
    if (frame_ >= frames_) AfterEnd();
    return count;
}

template <int Channels>
uint32_t MixVoice::MixResampled(float* acc, uint32_t frames) {
    // Locals, so that the stores into acc need not reload the members.
    const float* base = MirrorFrame(-ResampleKernel::kBefore);
    const ResampleKernel& kernel = *kernel_;
    const Float4 gains = {left_, right_, 0, 0};
    const uint32_t whole = whole_, frac = frac_, rate = outputRate_, end = frames_;
    const uint64_t scale = phaseScale_;
    uint32_t frame = frame_, rem = rem_;
    uint32_t i = 0;
    for (; i < frames && frame < end; ++i) {
        uint32_t phase = static_cast<uint32_t>((rem * scale) >> 32);
        const float* x = base + static_cast<size_t>(frame) * Channels;
        Float4 sums;
        if constexpr (Channels == 2)
            sums = DotStereo(kernel.Stereo(phase), x);
        else
            sums = DotMono(kernel.Mono(phase), x);
        sums *= gains;
        AddPair(acc + 2 * i, Float2{sums[0], sums[1]});
        rem += frac;
        uint32_t carry = rem >= rate;  // no branch: its pattern is irregular
        rem -= carry * rate;
        frame += whole + carry;
    }
    frame_ = frame;
    rem_ = rem;
    if (frame_ >= frames_) AfterEnd();
    return i;
}

void MixVoice::Mix(float* acc, uint32_t frames) {
    uint32_t done = 0;
    while (done < frames && playing_) {
        float* at = acc + 2 * static_cast<size_t>(done);
        uint32_t left = frames - done;
        if (Direct())
            done += channels_ == 2 ? MixDirect<2>(at, left) : MixDirect<1>(at, left);
        else
            done += channels_ == 2 ? MixResampled<2>(at, left) : MixResampled<1>(at, left);
    }
}

}  // namespace plat
