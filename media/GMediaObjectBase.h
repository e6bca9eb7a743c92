#pragma once
// One sound's data: where it comes from (an entry of the wave pack or a
// loose file), its PCM format and decoded 16-bit samples, and the Vorbis
// decoder. Reads RIFF WAVE with PCM data and Ogg Vorbis, plain or behind the
// "KZT" tag that states the decoded length. The loaded sound and the stream
// build on it; the stream header readers live here too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GFilePack.h"
#include "foundation/GFileRW.h"
#include "platform/SoundDevice.h"
#include "platform/VorbisDecoder.h"

class GFileMem;

class GMediaObjectBase {
public:
    enum Kind : int32_t { kNone = 0, kWave = 1, kVorbis = 2 };
    // Vorbis output is converted in batches of this many bytes.
    static constexpr uint32_t kBatchBytes = 8192;
    // Ogg data is read in blocks of this size.
    static constexpr uint32_t kReadBlock = 4096;

    GMediaObjectBase();
    virtual ~GMediaObjectBase();
    GMediaObjectBase(const GMediaObjectBase&) = delete;
    GMediaObjectBase& operator=(const GMediaObjectBase&) = delete;

    // The pack's entry of that name into out; false when the pack has none.
    virtual bool ReadFromPack(const char* name, GFileMem* out);
    virtual void OnReadData(const uint8_t* data, uint32_t bytes);
    virtual void Clear();
    virtual void ReleaseDecoder();
    virtual void SetSource(GFilePack* pack, const std::string* packPath);
    virtual uint32_t GetDataBytes() const { return static_cast<uint32_t>(pcm_.size()); }
    // A 44-byte RIFF WAVE header and the PCM; null without PCM.
    virtual const uint8_t* WriteWaveImage();
    virtual bool LoadWave(const char* name);
    virtual bool LoadVorbis(const char* name);
    virtual int32_t GetStreamState() { return 0; }
    virtual void SetNext(const char* name, int32_t volume, int32_t loop);
    virtual void Update() {}

    // The loaders' second halves, on bytes already read.
    bool LoadWaveBytes(const uint8_t* data, size_t size);
    bool LoadVorbisBytes(const uint8_t* data, size_t size);

    int32_t GetKind() const { return kind_; }
    const plat::WaveFormat& GetFormat() const { return format_; }
    const std::vector<uint8_t>& GetPcm() const { return pcm_; }

protected:
    // The bytes of a named sound: the pack's entry, else the file at that
    // path. Empty when neither holds anything.
    bool ReadNamed(const char* name, GFileMem* out);
    uint32_t LengthMsOf(uint64_t bytes) const;
    void SetPcm16Format();
    // Log line for a sound that is refused or stops early.
    void Complain(const char* name, const std::string& why) const;

    // Streams: the source is a pack entry or a whole file, read through the
    // stream file within [base, base + size).
    int32_t OpenWaveStream(const char* name);
    int32_t OpenVorbisStream(const char* name);
    // The three Vorbis headers from the stream file's position: 1, 0 (no
    // page at all) or -1; *bytes grows by the bytes fed.
    int32_t ReadVorbisHeaders(uint32_t* bytes);
    bool OpenSource(const char* name);
    // Reads at most count bytes at the source position; the bytes read.
    uint32_t ReadSource(void* buffer, uint32_t count);
    void SeekSource(uint32_t offset);
    uint32_t SourcePosition() const;
    uint32_t SourceSize() const { return sourceSize_; }
    // Feeds the next block of the source to the decoder; false at its end.
    bool FeedDecoder();
    // After the headers: the Vorbis format and a decoder ready for audio.
    bool TakeVorbisFormat(const char* name);

    int32_t bufferCount_ = -1;
    int16_t nextBuffer_ = 0;
    uint32_t lengthMs_ = 0;
    uint32_t positionMs_ = 0;
    int32_t kind_ = kNone;
    plat::WaveFormat format_{};
    std::vector<uint8_t> pcm_;
    uint32_t pcmBytes_ = 0;  // what the data states (streams hold no samples)
    std::vector<uint8_t> waveImage_;
    std::unique_ptr<GFileRW> streamFile_;
    uint32_t streamDataStart_ = 0;  // from the source's start
    uint32_t oggStart_ = 0;         // where the Ogg pages begin (8 after a tag)
    int32_t streamMark_ = 0;
    GFilePack* pack_ = nullptr;
    const std::string* packPath_ = nullptr;
    PackEntry entry_{};
    std::unique_ptr<plat::VorbisDecoder> decoder_;
    std::string name_;  // for log lines

private:
    bool DecodeWhole(const uint8_t* data, size_t size, uint32_t limit);
    uint64_t StreamVorbisBytes();

    uint32_t sourceBase_ = 0;
    uint32_t sourceSize_ = 0;
};
