// The packet-level decoder over libogg and libvorbis (not vorbisfile: the
// sound objects drive reading, looping and stopping themselves).
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

#include "platform/VorbisDecoder.h"

namespace plat {

namespace {

// Data moves in a fixed order: Buffer and Wrote feed raw bytes, PageOut cuts a page from them, and
// PacketOut cuts a packet from the page. The first three packets of a Vorbis stream go to
// HeaderIn; after StartSynthesis the others go to Synthesize, and TakePcm collects the sound.
// page_ and packet_ hold the latest result between these calls.
class LibVorbisDecoder : public VorbisDecoder {
public:
    LibVorbisDecoder() { Init(); }
    ~LibVorbisDecoder() override { Clear(); }

    void Reset() override {
        Clear();
        Init();
    }

    uint8_t* Buffer(size_t bytes) override {
        // The pointer is good until the next Buffer call, which may move the storage. Wrote must
        // then report the bytes really stored, at most the number asked for.
        return reinterpret_cast<uint8_t*>(ogg_sync_buffer(&sync_, static_cast<long>(bytes)));
    }
    void Wrote(size_t bytes) override { ogg_sync_wrote(&sync_, static_cast<long>(bytes)); }

    int PageOut() override {
        int r = ogg_sync_pageout(&sync_, &page_);
        // 0 means more bytes are needed; a negative result means bytes were skipped to find a page
        // again.
        if (r != 1) return r;
        if (!streamStarted_) {
            // The first page's serial number chooses the stream; a page with another serial is
            // refused below and gives -1.
            ogg_stream_init(&stream_, ogg_page_serialno(&page_));
            streamStarted_ = true;
        }
        ended_ = ogg_page_eos(&page_) != 0;
        return ogg_stream_pagein(&stream_, &page_) == 0 ? 1 : -1;
    }
    bool PageEnded() const override { return ended_; }

    int PacketOut() override {
        if (!streamStarted_) return 0;
        return ogg_stream_packetout(&stream_, &packet_);
    }

    int HeaderIn() override { return vorbis_synthesis_headerin(&info_, &comment_, &packet_); }

    bool StartSynthesis() override {
        // Returns true if synthesis already runs, and false while the headers have given no usable
        // format.
        if (synthesis_ || info_.channels <= 0 || info_.rate <= 0) return synthesis_;
        if (vorbis_synthesis_init(&dsp_, &info_) != 0) return false;
        if (vorbis_block_init(&dsp_, &block_) != 0) {
            // Undone here because Clear releases the synthesis state only when synthesis_ is set.
            vorbis_dsp_clear(&dsp_);
            return false;
        }
        synthesis_ = true;
        return true;
    }

    int Synthesize() override {
        if (!synthesis_) return -1;
        int r = vorbis_synthesis(&block_, &packet_);
        // A packet that fails to decode is not added to the output.
        if (r == 0) r = vorbis_synthesis_blockin(&dsp_, &block_);
        // The last page's granule position says where the stream ends.
        if (packet_.e_o_s && packet_.granulepos >= 0) limit_ = packet_.granulepos;
        return r;
    }

    uint32_t TakePcm(int16_t* out, uint32_t maxFrames) override {
        if (!synthesis_) return 0;
        float** pcm = nullptr;
        int ready = vorbis_synthesis_pcmout(&dsp_, &pcm);
        if (ready <= 0) return 0;
        int64_t take = std::min<int64_t>(ready, maxFrames);
        // With limit_ 1000 and produced_ 900, a block of 128 frames yields 100; the next call
        // finds nothing left to take and drops the other 28.
        if (limit_ >= 0) take = std::min<int64_t>(take, std::max<int64_t>(0, limit_ - produced_));
        if (take == 0) {
            vorbis_synthesis_read(&dsp_, ready);  // beyond the end: dropped
            return 0;
        }
        const int channels = info_.channels;
        for (int64_t i = 0; i < take; ++i)
            for (int c = 0; c < channels; ++c) out[i * channels + c] = VorbisSampleToPcm(pcm[c][i]);
        // Marks just the taken frames as read, so the rest is offered again next time.
        vorbis_synthesis_read(&dsp_, static_cast<int>(take));
        produced_ += take;
        return static_cast<uint32_t>(take);
    }

    int Channels() const override { return info_.channels; }
    uint32_t Rate() const override { return info_.rate > 0 ? static_cast<uint32_t>(info_.rate) : 0; }

private:
    void Init() {
        ogg_sync_init(&sync_);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        // An old packet points into stream storage that Clear has released.
        std::memset(&packet_, 0, sizeof packet_);
        streamStarted_ = synthesis_ = ended_ = false;
        produced_ = 0;
        limit_ = -1;
    }

    void Clear() {
        // The flags tell which parts were set up. The synthesis state refers to info_, so it goes
        // before it.
        if (synthesis_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        if (streamStarted_) ogg_stream_clear(&stream_);
        ogg_sync_clear(&sync_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        streamStarted_ = synthesis_ = false;
    }

    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    ogg_page page_{};
    ogg_packet packet_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    bool streamStarted_ = false;
    bool synthesis_ = false;
    bool ended_ = false;
    int64_t produced_ = 0;
    int64_t limit_ = -1;
};

}  // namespace

std::unique_ptr<VorbisDecoder> CreateVorbisDecoder() { return std::make_unique<LibVorbisDecoder>(); }

int16_t VorbisSampleToPcm(float f) {
    float v = f * 32767.0f;
    // NaN is unequal to itself; it fails both range tests below, and converting it to an integer
    // is undefined.
    if (v != v) return 0;
    if (v < -32768.0f) return -32768;
    if (v > 32767.0f) return 32767;
    // 0.5 gives 16383.5 and becomes 16383; 1.5 was already cut to 32767 above.
    return static_cast<int16_t>(v);  // toward zero
}

}  // namespace plat
