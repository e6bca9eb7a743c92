#pragma once
// One opened decoder of a movie stream, with the times of its frames
// measured from the movie's start.
#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace plat::ffmpeg {

class FfCodec {
public:
    FfCodec() = default;
    ~FfCodec();
    FfCodec(const FfCodec&) = delete;
    FfCodec& operator=(const FfCodec&) = delete;

    // The decoder of format's stream `index`; false with a reason.
    bool Open(AVFormatContext* format, int index, std::string* error);
    bool IsOpen() const { return context_ != nullptr; }
    int Index() const { return index_; }
    AVCodecContext* Context() const { return context_; }
    const AVStream* Stream() const { return stream_; }

    // A packet in (null: the end, to drain the decoder); false when the
    // decoder refused it as damaged.
    bool Send(const AVPacket* packet);
    // The next decoded frame; false when the decoder needs more input.
    bool Receive(AVFrame* frame);
    // Forgets buffered input after a seek.
    void Flush();

    // The frame's time in 100 ns from the movie's start; false when it has
    // none.
    bool TimeOf(const AVFrame* frame, int64_t* time) const;

private:
    AVCodecContext* context_ = nullptr;
    const AVStream* stream_ = nullptr;
    int index_ = -1;
    int64_t start_ = 0;  // the movie's start in the stream's time base
};

}  // namespace plat::ffmpeg
