#pragma once
// A movie's sound: decoded and resampled to the mixer's 16-bit stereo at
// 44,100 Hz.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ffmpeg/FfCodec.h"

struct SwrContext;

namespace plat::ffmpeg {

class FfAudioDecoder {
public:
    FfAudioDecoder() = default;
    ~FfAudioDecoder();
    FfAudioDecoder(const FfAudioDecoder&) = delete;
    FfAudioDecoder& operator=(const FfAudioDecoder&) = delete;

    bool Open(AVFormatContext* format, int index, std::string* error);
    FfCodec& Codec() { return codec_; }

    // Appends the frame's sound (null: what the resampler still holds) to
    // out as interleaved stereo samples; false when it cannot be converted.
    bool Convert(const AVFrame* frame, std::vector<int16_t>* out);
    // Forgets the resampler's held sound after a seek.
    void Reset();

private:
    bool MakeResampler(const AVFrame* frame);

    FfCodec codec_;
    SwrContext* resampler_ = nullptr;
    // What the resampler was made for; a change of format makes a new one.
    int inRate_ = 0;
    int inFormat_ = -1;
    AVChannelLayout inLayout_{};
};

}  // namespace plat::ffmpeg
