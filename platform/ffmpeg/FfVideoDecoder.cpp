/*
 * Opens a movie's video stream and turns its decoded pictures into frames of one size, fixed when
 * the stream is opened. Open works out that size and the frame duration; Convert then scales each
 * picture into the caller's frame, with a scaler kept from call to call.
 */
#include "platform/ffmpeg/FfVideoDecoder.h"

#include <algorithm>

extern "C" {
#include <libswscale/swscale.h>
}

namespace plat::ffmpeg {
namespace {

constexpr int64_t kDefaultFrameDuration = kMovieTicksPerSecond / 25;

}  // namespace

// With a limit of 1000, 2000 x 500 becomes 1000 x 250. A very thin picture such as 5000 x 2 would
// round down to no height, so each side is at least 1. The product is taken in 64 bits to avoid
// overflow.
void FitFrameSize(int w, int h, int* outW, int* outH) {
    const int longest = std::max(w, h);
    if (longest <= kMovieMaxSide) {
        *outW = w;
        *outH = h;
        return;
    }
    *outW = std::max(1, int(int64_t(w) * kMovieMaxSide / longest));
    *outH = std::max(1, int(int64_t(h) * kMovieMaxSide / longest));
}

FfVideoDecoder::~FfVideoDecoder() { sws_freeContext(scaler_); }

bool FfVideoDecoder::Open(AVFormatContext* format, int index, std::string* error) {
    const AVCodecParameters* par = format->streams[index]->codecpar;
    if (par->width <= 0 || par->height <= 0) {
        *error = "its pictures have no size";
        return false;
    }
    if (!codec_.Open(format, index, error)) return false;
    FitFrameSize(par->width, par->height, &width_, &height_);
    const AVRational rate = av_guess_frame_rate(format, format->streams[index], nullptr);
    // The duration is the inverse of the rate: 30000/1001 gives ticks * 1001 / 30000, rounded.
    // Without a known rate, 25 pictures a second are assumed.
    frameDuration_ = rate.num > 0 && rate.den > 0
                         ? av_rescale(kMovieTicksPerSecond, rate.den, rate.num)
                         : kDefaultFrameDuration;
    // A very high rate can round to 0, which would give untimed pictures the same time as the one
    // before.
    if (frameDuration_ <= 0) frameDuration_ = kDefaultFrameDuration;
    return true;
}

bool FfVideoDecoder::Convert(const AVFrame* picture, MovieFrame* out) {
    if (picture->width <= 0 || picture->height <= 0) return false;
    // A picture of another size than the first is scaled to the frame size.
    scaler_ = sws_getCachedContext(scaler_, picture->width, picture->height, AVPixelFormat(picture->format), width_,
                                   height_, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    out->width = width_;
    out->height = height_;
    // A reused frame of the same size keeps its memory here.
    out->argb.resize(size_t(width_) * size_t(height_));
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out->argb.data()), nullptr, nullptr, nullptr};
    int pitches[4] = {width_ * 4, 0, 0, 0};
    // sws_scale returns the number of rows written, so anything short of the full height counts as
    // failure.
    return sws_scale(scaler_, picture->data, picture->linesize, 0, picture->height, planes, pitches) == height_;
}

}  // namespace plat::ffmpeg
