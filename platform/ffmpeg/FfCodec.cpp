/*
 * Runs the decoder of one stream: after Open, packets go in through Send and frames come out
 * through Receive until it wants more input. A null packet starts draining, after which Flush is
 * needed before new packets are accepted.
 */
#include "platform/ffmpeg/FfCodec.h"

#include "platform/MovieDecoder.h"
#include "platform/ffmpeg/FfMovieFile.h"

namespace plat::ffmpeg {

FfCodec::~FfCodec() { avcodec_free_context(&context_); }

bool FfCodec::Open(AVFormatContext* format, int index, std::string* error) {
    // Borrowed from format, which must stay open as long as TimeOf is used.
    stream_ = format->streams[index];
    index_ = index;
    const AVCodec* codec = avcodec_find_decoder(stream_->codecpar->codec_id);
    if (!codec) {
        *error = "no decoder for its " + std::string(avcodec_get_name(stream_->codecpar->codec_id));
        return false;
    }
    context_ = avcodec_alloc_context3(codec);
    if (!context_) {
        *error = "out of memory";
        return false;
    }
    // One thread: the movie plays in real time, so the cheapest decode wins.
    context_->thread_count = 1;
    int rc = avcodec_parameters_to_context(context_, stream_->codecpar);
    if (rc >= 0) rc = avcodec_open2(context_, codec, nullptr);
    if (rc < 0) {
        *error = "its decoder cannot start (" + ErrorText(rc) + ")";
        // This also nulls the pointer, so IsOpen reports false after a failure.
        avcodec_free_context(&context_);
        return false;
    }
    const int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    // The container counts its start in microseconds; with a 1/1000 time base, 1,400,000 becomes
    // 1,400.
    start_ = av_rescale_q(start, AV_TIME_BASE_Q, stream_->time_base);
    return true;
}

bool FfCodec::Send(const AVPacket* packet) {
    const int rc = avcodec_send_packet(context_, packet);
    // Neither a full decoder nor one already draining means a damaged packet, so both count as
    // success.
    return rc >= 0 || rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}

bool FfCodec::Receive(AVFrame* frame) { return avcodec_receive_frame(context_, frame) >= 0; }

void FfCodec::Flush() { avcodec_flush_buffers(context_); }

bool FfCodec::TimeOf(const AVFrame* frame, int64_t* time) const {
    const int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return false;
    *time = av_rescale_q(pts - start_, stream_->time_base, AVRational{1, int(kMovieTicksPerSecond)});
    return true;
}

}  // namespace plat::ffmpeg
