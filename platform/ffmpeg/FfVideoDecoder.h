#pragma once
// A movie's pictures: decoded and converted to ARGB frames of one fixed
// size, whatever size each decoded picture has.
#include <string>

#include "platform/MovieDecoder.h"
#include "platform/ffmpeg/FfCodec.h"

struct SwsContext;

namespace plat::ffmpeg {

class FfVideoDecoder {
public:
    FfVideoDecoder() = default;
    ~FfVideoDecoder();
    FfVideoDecoder(const FfVideoDecoder&) = delete;
    FfVideoDecoder& operator=(const FfVideoDecoder&) = delete;

    bool Open(AVFormatContext* format, int index, std::string* error);
    FfCodec& Codec() { return codec_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int64_t FrameDuration() const { return frameDuration_; }

    // The picture scaled to the frame size into out; false when it cannot
    // be converted.
    bool Convert(const AVFrame* picture, MovieFrame* out);

private:
    FfCodec codec_;
    SwsContext* scaler_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int64_t frameDuration_ = 0;
};

// The frame size for a video of w x h: the same, or scaled down (keeping
// its shape) to fit kMovieMaxSide.
void FitFrameSize(int w, int h, int* outW, int* outH);

}  // namespace plat::ffmpeg
