#pragma once
// Ogg Vorbis at packet level: the caller feeds the raw bytes, takes pages
// and packets one at a time and converts the decoded samples to 16-bit PCM,
// so that it decides when to read, loop or stop. The steps and results are
// those of libogg and libvorbis; only this interface sees them.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

class VorbisDecoder {
public:
    virtual ~VorbisDecoder() = default;

    // Everything back to a fresh decoder (no bytes, no stream, no headers).
    virtual void Reset() = 0;

    // Room for `bytes` more input bytes; Wrote says how many were put there.
    virtual uint8_t* Buffer(size_t bytes) = 0;
    virtual void Wrote(size_t bytes) = 0;

    // The next page: 1 a page, 0 more bytes needed, -1 a gap was skipped.
    // The first page also starts the logical stream of its serial number;
    // a page is taken into the stream here (PageIn's result is returned as
    // -1 when the stream refuses it).
    virtual int PageOut() = 0;
    // The last page taken ended the stream.
    virtual bool PageEnded() const = 0;

    // The next packet of the stream: 1 a packet, 0 none ready, -1 a gap.
    virtual int PacketOut() = 0;
    // The packet just taken as one of the three headers: 0 taken.
    virtual int HeaderIn() = 0;
    // After the three headers: sets up synthesis. false when it fails.
    virtual bool StartSynthesis() = 0;
    // The packet just taken as audio: 0 when its block went in.
    virtual int Synthesize() = 0;
    // Converts at most maxFrames decoded frames into interleaved 16-bit
    // samples (each float times 32767, toward zero, clamped) and marks them
    // read; 0 when no frame is ready. A stream's end is trimmed to its last
    // granule position.
    virtual uint32_t TakePcm(int16_t* out, uint32_t maxFrames) = 0;

    // From the identification header (0 before it).
    virtual int Channels() const = 0;
    virtual uint32_t Rate() const = 0;
};

std::unique_ptr<VorbisDecoder> CreateVorbisDecoder();

// The conversion TakePcm applies to one sample.
int16_t VorbisSampleToPcm(float f);

}  // namespace plat
