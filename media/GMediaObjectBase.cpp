/*
 * Finds a named sound in the wave pack or on disk and prepares it in one of two ways. The Load
 * functions read all its bytes and leave the decoded samples in pcm_. The Open functions take only
 * the format, the length and the data start, and keep the source open for ReadSource and
 * FeedDecoder. Both Vorbis routes go through TakeHeaders and then TakeVorbisFormat, which have to
 * succeed before audio is decoded. Source positions count from the start of the sound, whether
 * that is a pack entry or a whole file.
 */
#include "media/GMediaObjectBase.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/GFileMem.h"
#include "foundation/LittleEndian.h"
#include "media/SoundFormat.h"
#include "platform/DebugTrace.h"

namespace {

// The tail searched for the last page when a stream's length is measured.
constexpr uint32_t kTailBytes = 65536;
// Enough of a WAVE file's start to hold its chunk headers.
constexpr uint32_t kWaveHeadBytes = 65536;

}  // namespace

GMediaObjectBase::GMediaObjectBase() { Clear(); }

GMediaObjectBase::~GMediaObjectBase() { GMediaObjectBase::ReleaseDecoder(); }

// An entry of size zero counts as absent, so ReadNamed goes on to the loose file. entry_ is
// emptied on a miss, but it stays filled when the entry exists and loading its bytes fails.
bool GMediaObjectBase::ReadFromPack(const char* name, GFileMem* out) {
    entry_ = {};
    if (!pack_ || pack_->GetInfoByName(name, &entry_) != GFileStatus::kOk || entry_.size == 0) {
        entry_ = {};
        return false;
    }
    return pack_->LoadByName(name, out) == GFileStatus::kOk;
}

void GMediaObjectBase::OnReadData(const uint8_t*, uint32_t) {}

// The pack set by SetSource is left alone, so the object can take another sound from the same
// place. name_ also stays until the next sound is named.
void GMediaObjectBase::Clear() {
    bufferCount_ = -1;
    nextBuffer_ = 0;
    lengthMs_ = positionMs_ = 0;
    kind_ = kNone;
    format_ = {};
    pcm_.clear();
    pcmBytes_ = 0;
    waveImage_.clear();
    streamFile_.reset();
    streamDataStart_ = 0;
    oggStart_ = 0;
    streamMark_ = 0;
    entry_ = {};
    decoder_.reset();
    sourceBase_ = sourceSize_ = 0;
}

// Format, kind and lengthMs_ stay readable after this; only the data and the means to read more of
// it go. Clearing pcm_ alone would keep its memory allocated, hence the shrink.
void GMediaObjectBase::ReleaseDecoder() {
    decoder_.reset();
    pcm_.clear();
    pcm_.shrink_to_fit();
    pcmBytes_ = 0;
    streamFile_.reset();
    waveImage_.clear();
}

void GMediaObjectBase::SetSource(GFilePack* pack, const std::string* packPath) {
    pack_ = pack;
    packPath_ = packPath;
}

void GMediaObjectBase::SetNext(const char*, int32_t, int32_t) {}

// The two size fields differ: the RIFF size counts what follows it, 36 header bytes plus the
// samples, while the data size counts the samples alone. For 88,200 bytes of PCM they are 88,236
// and 88,200, in an image of 88,244 bytes. The pointer holds until waveImage_ is rebuilt or
// cleared.
const uint8_t* GMediaObjectBase::WriteWaveImage() {
    if (pcm_.empty()) return nullptr;
    const auto bytes = static_cast<uint32_t>(pcm_.size());
    waveImage_.assign(44 + pcm_.size(), 0);
    uint8_t* p = waveImage_.data();
    std::memcpy(p, "RIFF", 4);
    PutLe32(p + 4, 36 + bytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    PutLe32(p + 16, 16);
    const plat::WaveFormat& f = format_;
    PutLe16(p + 20, f.formatTag);
    PutLe16(p + 22, f.channels);
    PutLe32(p + 24, f.samplesPerSec);
    PutLe32(p + 28, f.avgBytesPerSec);
    PutLe16(p + 32, f.blockAlign);
    PutLe16(p + 34, f.bitsPerSample);
    std::memcpy(p + 36, "data", 4);
    PutLe32(p + 40, bytes);
    std::memcpy(p + 44, pcm_.data(), pcm_.size());
    return waveImage_.data();
}

// The name is stored before anything can fail, because the loaders complain with a null name and
// Complain then falls back to name_.
bool GMediaObjectBase::ReadNamed(const char* name, GFileMem* out) {
    name_ = name ? name : "";
    if (!name) return false;
    if (!ReadFromPack(name, out) && out->LoadFromFile(name, 0) != GFileStatus::kOk) return false;
    return out->GetMemSize() > 0;
}

void GMediaObjectBase::Complain(const char* name, const std::string& why) const {
    plat::DebugTrace(std::string("sound \"") + (name ? name : name_.c_str()) + "\": " + why);
}

// Multiplying before dividing keeps fractions of a second, and 64 bits give the product room. At
// 176,400 bytes a second, 88,200 bytes give 500 ms. Without a byte rate the length is 0, and a
// result too large for 32 bits is capped.
uint32_t GMediaObjectBase::LengthMsOf(uint64_t bytes) const {
    if (format_.avgBytesPerSec == 0) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(bytes * 1000 / format_.avgBytesPerSec, UINT32_MAX));
}

void GMediaObjectBase::SetPcm16Format() {
    format_ = media::Pcm16Format(static_cast<uint16_t>(decoder_->Channels()), decoder_->Rate());
}

bool GMediaObjectBase::LoadWave(const char* name) {
    GFileMem mem;
    if (!ReadNamed(name, &mem)) return false;
    return LoadWaveBytes(mem.GetMemBuffer(), mem.GetMemSize());
}

bool GMediaObjectBase::LoadWaveBytes(const uint8_t* data, size_t size) {
    media::WaveLayout layout;
    std::string why;
    // The size is passed twice because the whole sound is in memory here; OpenWaveStream passes
    // the size of the head and that of the source.
    if (!media::ParseWave(data, size, size, &layout, &why)) {
        // Data that does not begin with RIFF is turned down without a log line, since it may
        // simply be in another format.
        if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) Complain(nullptr, why);
        return false;
    }
    format_ = layout.format;
    pcm_.assign(data + layout.dataOffset, data + layout.dataOffset + layout.dataBytes);
    pcmBytes_ = layout.dataBytes;
    kind_ = kWave;
    return true;
}

bool GMediaObjectBase::LoadVorbis(const char* name) {
    GFileMem mem;
    if (!ReadNamed(name, &mem)) return false;
    return LoadVorbisBytes(mem.GetMemBuffer(), mem.GetMemSize());
}

// A tag limits the decoding as well as stating its length: with a tag of 1,000, data that would
// decode to 1,500 bytes is cut at 1,000. A shorter result is kept and the difference logged, and
// pcmBytes_ takes the real count.
bool GMediaObjectBase::LoadVorbisBytes(const uint8_t* data, size_t size) {
    uint32_t tag = 0;
    bool tagged = false;
    int start = media::OggStart(data, size, &tag, &tagged);
    if (start < 0) return false;
    if (tagged && tag > media::kMaxPcmBytes) {
        Complain(nullptr, "tag states " + std::to_string(tag) + " decoded bytes");
        return false;
    }
    // DecodeWhole appends to pcm_ and measures its limit against it, so samples of an earlier load
    // must go first.
    pcm_.clear();
    if (!DecodeWhole(data + start, size - start, tagged ? tag : media::kMaxPcmBytes)) return false;
    if (tagged && pcm_.size() != tag)
        Complain(nullptr, "tag states " + std::to_string(tag) + " bytes, decoded " + std::to_string(pcm_.size()));
    pcmBytes_ = static_cast<uint32_t>(pcm_.size());
    kind_ = kVorbis;
    return true;
}

namespace {

// The three header packets: 1, 0 when there was no Ogg page at all, -1 when
// the data is not Vorbis or ends first.
int32_t TakeHeaders(plat::VorbisDecoder& d, const std::function<bool()>& feed) {
    int headers = 0;
    bool anyPage = false;
    // Waiting packets are taken first, then a page, and new input is fed only when neither is
    // there. A page may carry several packets, so it is emptied before the next is asked for.
    while (headers < 3) {
        int p = d.PacketOut();
        if (p == 1) {
            if (d.HeaderIn() != 0) return -1;
            ++headers;
            continue;
        }
        if (p < 0) return -1;
        int r = d.PageOut();
        if (r == 1) {
            anyPage = true;
        } else if (r < 0) {
            // Before the first page a negative result is passed over and the search goes on; after
            // it, the same result ends the attempt.
            if (anyPage) return -1;
        } else if (!feed()) {
            return anyPage ? -1 : 0;
        }
    }
    return 1;
}

}  // namespace

// format_ is written only after the range check and the start of synthesis have both passed, so a
// refusal leaves the earlier format in place.
bool GMediaObjectBase::TakeVorbisFormat(const char* name) {
    int channels = decoder_->Channels();
    if (channels < 1 || channels > 2 || decoder_->Rate() < plat::DSBFREQUENCY_MIN ||
        decoder_->Rate() > plat::DSBFREQUENCY_MAX) {
        Complain(name, "Vorbis with " + std::to_string(channels) + " channels at " + std::to_string(decoder_->Rate()) +
                           " Hz");
        return false;
    }
    if (!decoder_->StartSynthesis()) {
        Complain(name, "Vorbis headers refused");
        return false;
    }
    SetPcm16Format();
    return true;
}

// Once the headers are accepted the result is true, even if the data is damaged later: the samples
// decoded up to the fault are kept and the fault is logged. The decoder lives only for this call.
bool GMediaObjectBase::DecodeWhole(const uint8_t* data, size_t size, uint32_t limit) {
    decoder_ = plat::CreateVorbisDecoder();
    size_t at = 0;
    auto feed = [&] {
        if (at >= size) return false;
        size_t n = std::min<size_t>(kReadBlock, size - at);
        std::memcpy(decoder_->Buffer(n), data + at, n);
        decoder_->Wrote(n);
        OnReadData(data + at, static_cast<uint32_t>(n));
        at += n;
        return true;
    };
    if (TakeHeaders(*decoder_, feed) != 1) {
        Complain(nullptr, "not Ogg Vorbis");
        decoder_.reset();
        return false;
    }
    if (!TakeVorbisFormat(nullptr)) {
        decoder_.reset();
        return false;
    }
    std::vector<int16_t> batch(kBatchBytes / 2);
    // A frame is one sample for each channel, so the 4,096 samples of a batch are 2,048 frames in
    // stereo or 4,096 in mono.
    const auto batchFrames = static_cast<uint32_t>(kBatchBytes / 2 / format_.channels);
    const std::string_view fault = [&]() -> std::string_view {
        for (;;) {
            int p = decoder_->PacketOut();
            if (p == 1) {
                if (decoder_->Synthesize() != 0) continue;
                // The packet is drained even after the limit is reached; room is then 0 and
                // nothing is added. Capping each insert by room keeps pcm_ within the limit, so
                // the subtraction cannot wrap.
                while (uint32_t frames = decoder_->TakePcm(batch.data(), batchFrames)) {
                    size_t bytes = size_t{frames} * format_.blockAlign;
                    size_t room = limit - pcm_.size();
                    auto from = reinterpret_cast<const uint8_t*>(batch.data());
                    pcm_.insert(pcm_.end(), from, from + std::min(bytes, room));
                }
                if (pcm_.size() >= limit) return {};
                continue;
            }
            if (p < 0) return "a packet is missing";
            // Asked only when no packet is left, so the packets of the last page are decoded
            // before the loop ends.
            if (decoder_->PageEnded()) return {};
            int r = decoder_->PageOut();
            if (r < 0) return "a damaged page";
            if (r == 0 && !feed()) return "the data ends before its last page";
        }
    }();
    if (!fault.empty()) Complain(nullptr, std::string(fault) + " (decoded " + std::to_string(pcm_.size()) + " bytes)");
    decoder_.reset();
    return true;
}

// A stream reads its entry in place from the pack's own file, which is why packPath_ is needed
// beside pack_. Base and size must be set before SeekSource, which works from both.
bool GMediaObjectBase::OpenSource(const char* name) {
    name_ = name ? name : "";
    if (!name) return false;
    if (!streamFile_) streamFile_ = std::make_unique<GFileRW>();
    entry_ = {};
    if (pack_ && packPath_ && pack_->GetInfoByName(name, &entry_) == GFileStatus::kOk && entry_.size > 0) {
        if (streamFile_->OpenShared(packPath_->c_str()) != GFileStatus::kOk) return false;
        sourceBase_ = entry_.offset;
        sourceSize_ = entry_.size;
    } else {
        entry_ = {};
        if (streamFile_->OpenShared(name) != GFileStatus::kOk) return false;
        sourceBase_ = 0;
        sourceSize_ = streamFile_->GetSize();
    }
    SeekSource(0);
    return true;
}

uint32_t GMediaObjectBase::SourcePosition() const {
    return streamFile_ ? streamFile_->GetPosition() - sourceBase_ : 0;
}

void GMediaObjectBase::SeekSource(uint32_t offset) {
    if (streamFile_) streamFile_->Seek(sourceBase_ + std::min(offset, sourceSize_));
}

// The count is cut at the end of the sound, so a pack entry does not run on into the bytes behind
// it. With a size of 10,000 and a position of 9,000, a request for 4,096 reads 1,000.
uint32_t GMediaObjectBase::ReadSource(void* buffer, uint32_t count) {
    if (!streamFile_ || !streamFile_->IsOpen()) return 0;
    uint32_t at = SourcePosition();
    uint32_t n = at < sourceSize_ ? std::min(count, sourceSize_ - at) : 0;
    uint32_t done = 0;
    if (n) streamFile_->Read(buffer, n, &done);
    return done;
}

// The block is read straight into memory lent by the decoder, so Wrote must follow with the real
// count, which is 0 at the end of the source.
bool GMediaObjectBase::FeedDecoder() {
    uint8_t* room = decoder_->Buffer(kReadBlock);
    uint32_t n = ReadSource(room, kReadBlock);
    decoder_->Wrote(n);
    OnReadData(room, n);
    return n > 0;
}

int32_t GMediaObjectBase::OpenWaveStream(const char* name) {
    if (!OpenSource(name)) return 0;
    std::vector<uint8_t> head(std::min(kWaveHeadBytes, sourceSize_));
    head.resize(ReadSource(head.data(), static_cast<uint32_t>(head.size())));
    media::WaveLayout layout;
    std::string why;
    if (!media::ParseWave(head.data(), head.size(), sourceSize_, &layout, &why) || !layout.hasData) {
        if (head.size() >= 4 && std::memcmp(head.data(), "RIFF", 4) == 0)
            Complain(name, layout.hasData || !why.empty() ? why : "no \"data\" chunk");
        streamFile_->Close();
        return 0;
    }
    format_ = layout.format;
    pcmBytes_ = layout.dataBytes;
    streamDataStart_ = layout.dataOffset;
    SeekSource(streamDataStart_);
    kind_ = kWave;
    return 1;
}

// An existing decoder is reset and used again, which lets a stream return to its beginning. Input
// goes in by whole blocks, so the count can reach past the headers into the audio.
int32_t GMediaObjectBase::ReadVorbisHeaders(uint32_t* bytes) {
    if (!decoder_) decoder_ = plat::CreateVorbisDecoder();
    decoder_->Reset();
    return TakeHeaders(*decoder_, [&] {
        uint32_t before = SourcePosition();
        bool fed = FeedDecoder();
        *bytes += SourcePosition() - before;
        return fed;
    });
}

int32_t GMediaObjectBase::OpenVorbisStream(const char* name) {
    if (!OpenSource(name)) return 0;
    uint8_t head[8] = {};
    uint32_t n = ReadSource(head, sizeof head);
    uint32_t tag = 0;
    bool tagged = false;
    int start = media::OggStart(head, n, &tag, &tagged);
    if (start < 0) {
        streamFile_->Close();
        return 0;
    }
    oggStart_ = static_cast<uint32_t>(start);
    // The bytes read above served only to find the start, so the source goes back to the first
    // page before the decoder is fed.
    SeekSource(oggStart_);
    uint32_t bytes = 0;
    if (ReadVorbisHeaders(&bytes) != 1 || !TakeVorbisFormat(name)) {
        Complain(name, "not an Ogg Vorbis stream");
        streamFile_->Close();
        decoder_.reset();
        return 0;
    }
    streamDataStart_ = oggStart_ + bytes;
    uint64_t measured = StreamVorbisBytes();
    if (tagged && measured && tag != measured)
        Complain(name, "tag states " + std::to_string(tag) + " bytes, the stream holds " + std::to_string(measured));
    // The stream's own end wins over what a tag claims.
    pcmBytes_ = static_cast<uint32_t>(std::min<uint64_t>(measured ? measured : tag, UINT32_MAX));
    kind_ = kVorbis;
    return 1;
}

// The decoded length by the last page's granule position (0 unknown).
uint64_t GMediaObjectBase::StreamVorbisBytes() {
    // The decoder already holds the data up to here. Without the return to this position after
    // reading the tail, the next feed would continue from the wrong place.
    uint32_t back = SourcePosition();
    uint32_t tail = std::min(kTailBytes, sourceSize_);
    std::vector<uint8_t> bytes(tail);
    SeekSource(sourceSize_ - tail);
    bytes.resize(ReadSource(bytes.data(), tail));
    SeekSource(back);
    // The granule position of Vorbis counts frames from the start: 441,000 in 16-bit stereo make
    // 1,764,000 bytes, ten seconds at 44,100 Hz.
    int64_t granule = media::LastGranule(bytes.data(), bytes.size());
    return granule > 0 ? static_cast<uint64_t>(granule) * format_.blockAlign : 0;
}
