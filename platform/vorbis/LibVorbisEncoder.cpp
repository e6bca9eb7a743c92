/*
 * Encodes 16-bit interleaved samples into a complete Ogg Vorbis stream in memory. EncodeVorbis
 * writes the three header packets, then feeds the samples in blocks, and Drain moves each finished
 * block through the bitrate stage into packets and pages. The Encoder object holds the library
 * state, so the early returns release it too.
 */
#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <cstring>

#include "platform/VorbisEncoder.h"

namespace plat {

namespace {

void Append(std::vector<uint8_t>* out, const ogg_page& page) {
    // The two parts lie in separate memory owned by the stream and must be copied before its next
    // page is made.
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}

// The encoder's state, cleared in reverse order of its set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool started = false;

    ~Encoder() {
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Drains finished blocks into pages; flush forces out the last ones.
    void Drain(std::vector<uint8_t>* out, bool flush) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here, because the bitrate stage hands the packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) Append(out, page);
            }
        }
        while (flush && ogg_stream_flush(&stream, &page)) Append(out, page);
    }
};

}  // namespace

bool EncodeVorbis(std::span<const int16_t> samples, int channels, uint32_t rate, float quality,
                  std::vector<uint8_t>* out) {
    // Cleared before the checks, so a refused format leaves an empty result and not old data.
    out->clear();
    if (channels < 1 || channels > 2 || rate == 0) return false;
    Encoder e;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, channels, static_cast<long>(rate), quality) != 0) return false;
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x42524d57);  // any fixed serial: the files come out the same each time
    // Set once all the states exist; before that the destructor clears just the info and the
    // comment, which start zeroed.
    e.started = true;

    ogg_packet id, comment, code;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comment, &code);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comment);
    ogg_stream_packetin(&e.stream, &code);
    // Flushing ends the header pages here, since Vorbis audio has to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) Append(out, page);

    constexpr size_t kBlock = 1024;
    // An incomplete last frame is dropped: 2049 stereo samples make 1024 frames.
    const size_t frames = samples.size() / channels;
    for (size_t done = 0; done < frames; done += kBlock) {
        // 2500 frames go in as 1024, 1024 and 452.
        const size_t n = std::min(kBlock, frames - done);
        float** in = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) in[c][i] = samples[(done + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.Drain(out, false);
    }
    // A count of zero tells the library the input has ended, so it releases the last blocks and
    // marks the final packet.
    vorbis_analysis_wrote(&e.dsp, 0);
    e.Drain(out, true);
    return true;
}

}  // namespace plat
