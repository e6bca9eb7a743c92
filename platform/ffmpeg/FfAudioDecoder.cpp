/*
 * Converts decoded audio frames to the mixer's format through one resampler that lives on from
 * frame to frame. Convert lets MakeResampler reuse or rebuild it to match the frame, then appends
 * the result to the caller's buffer. After the last frame, a call with null fetches the samples
 * still held back.
 */
#include "platform/ffmpeg/FfAudioDecoder.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include "platform/MovieDecoder.h"

namespace plat::ffmpeg {

FfAudioDecoder::~FfAudioDecoder() {
    swr_free(&resampler_);
    av_channel_layout_uninit(&inLayout_);
}

bool FfAudioDecoder::Open(AVFormatContext* format, int index, std::string* error) {
    return codec_.Open(format, index, error);
}

bool FfAudioDecoder::MakeResampler(const AVFrame* frame) {
    // Kept while the format matches, because a new resampler would lose the samples the old one
    // still holds.
    if (resampler_ && frame->sample_rate == inRate_ && frame->format == inFormat_ &&
        av_channel_layout_compare(&frame->ch_layout, &inLayout_) == 0) {
        return true;
    }
    swr_free(&resampler_);
    av_channel_layout_uninit(&inLayout_);
    if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0) return false;
    if (av_channel_layout_copy(&inLayout_, &frame->ch_layout) < 0) return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, int(kMovieAudioRate), &inLayout_,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
        swr_free(&resampler_);
        return false;
    }
    inRate_ = frame->sample_rate;
    inFormat_ = frame->format;
    return true;
}

bool FfAudioDecoder::Convert(const AVFrame* frame, std::vector<int16_t>* out) {
    if (frame && !MakeResampler(frame)) return false;
    if (!resampler_) return true;  // nothing held
    const int room = swr_get_out_samples(resampler_, frame ? frame->nb_samples : 0);
    if (room <= 0) return true;
    const size_t before = out->size();
    // The room is an upper bound, so the buffer is grown by it and then cut to what was written:
    // with room for 1,024 stereo frames and 1,000 converted, 2,000 samples stay. An error cuts it
    // back to its earlier size.
    out->resize(before + size_t(room) * kMovieAudioChannels);
    auto* dst = reinterpret_cast<uint8_t*>(out->data() + before);
    const int got = frame ? swr_convert(resampler_, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                        frame->nb_samples)
                          : swr_convert(resampler_, &dst, room, nullptr, 0);
    out->resize(before + size_t(got > 0 ? got : 0) * kMovieAudioChannels);
    return got >= 0;
}

void FfAudioDecoder::Reset() {
    // Initialising again clears the buffered sound but keeps the configured formats.
    if (resampler_) swr_init(resampler_);
}

}  // namespace plat::ffmpeg
