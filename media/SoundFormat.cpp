/*
 * Reads sound headers from bytes already in memory. ParseWave walks the RIFF chunks, hands the
 * format chunk to ReadFormat and turns the data chunk into an offset and a length in whole frames.
 * OggStart and LastGranule look at the front and the tail of Ogg data. The functions share no
 * state, and a refused WAVE leaves its reason in *why.
 */
#include "media/SoundFormat.h"

#include <cstring>

#include "foundation/LittleEndian.h"
#include "platform/mixer/MixBuffer.h"

namespace media {

namespace {

bool ReadFormat(const uint8_t* body, uint32_t size, plat::WaveFormat* f, std::string* why) {
    if (size < 16) {
        *why = "WAVE: \"fmt \" chunk of " + std::to_string(size) + " bytes";
        return false;
    }
    f->formatTag = Le16(body);
    f->channels = Le16(body + 2);
    f->samplesPerSec = Le32(body + 4);
    f->avgBytesPerSec = Le32(body + 8);
    f->blockAlign = Le16(body + 12);
    f->bitsPerSample = Le16(body + 14);
    f->extraSize = 0;
    if (f->samplesPerSec == 0 || f->avgBytesPerSec == 0) {
        *why = "WAVE: zero sample or byte rate";
        return false;
    }
    // The product is taken in 64 bits, so a huge rate cannot wrap round to a match. With a zero
    // byte rate refused above, equality also proves blockAlign nonzero, and ParseWave divides by
    // it.
    if (plat::MixBuffer::CheckFormat(*f) != plat::DS_OK ||
        f->avgBytesPerSec != uint64_t{f->blockAlign} * f->samplesPerSec) {
        *why = "WAVE: not PCM 8/16-bit mono/stereo (tag " + std::to_string(f->formatTag) + ", " +
               std::to_string(f->channels) + " channels, " + std::to_string(f->bitsPerSample) + " bits, " +
               std::to_string(f->samplesPerSec) + " Hz)";
        return false;
    }
    return true;
}

}  // namespace

// totalBytes must be at least headBytes, or the subtraction that bounds the data would wrap. The
// head must reach the data chunk's header; otherwise the result is a format without sound.
bool ParseWave(const uint8_t* head, size_t headBytes, uint64_t totalBytes, WaveLayout* out, std::string* why) {
    *out = {};
    if (headBytes < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        *why = "not RIFF WAVE";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    // The break below keeps at within headBytes, so this unsigned subtraction cannot wrap.
    while (headBytes - at >= 8) {
        const uint8_t* id = head + at;
        const uint32_t size = Le32(head + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size > headBytes - body) {
                *why = "WAVE: \"fmt \" chunk runs past the file";
                return false;
            }
            if (!ReadFormat(head + body, size, &out->format, why)) return false;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                *why = "WAVE: \"data\" before \"fmt \"";
                return false;
            }
            // A size beyond the file (writers that never came back to fix
            // it) takes what is there; whatever follows the chunk is no sound.
            uint64_t bytes = std::min<uint64_t>(size, totalBytes - body);
            // Drops a partial last frame: a claimed size of 0xFFFFFFFF with 1003 bytes left and a
            // blockAlign of 4 gives 1000.
            bytes -= bytes % out->format.blockAlign;
            if (bytes > kMaxPcmBytes) {
                *why = "WAVE: data of " + std::to_string(bytes) + " bytes";
                return false;
            }
            out->dataOffset = static_cast<uint32_t>(body);
            out->dataBytes = static_cast<uint32_t>(bytes);
            out->hasData = true;
            return true;
        }
        // An odd body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
        if (at > headBytes) break;
    }
    if (!haveFormat) {
        *why = "WAVE: no \"fmt \" chunk";
        return false;
    }
    return true;  // a format and no sound: an empty sound
}

plat::WaveFormat Pcm16Format(uint16_t channels, uint32_t rate) {
    const auto align = static_cast<uint16_t>(channels * 2);
    return {plat::WAVE_FORMAT_PCM, channels, rate, rate * align, align, 16, 0};
}

int OggStart(const uint8_t* data, size_t size, uint32_t* taggedBytes, bool* tagged) {
    *tagged = false;
    *taggedBytes = 0;
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return 0;
    if (size >= 8 && std::memcmp(data, "KZT", 3) == 0) {
        *tagged = true;
        *taggedBytes = Le32(data + 4);
        return 8;
    }
    return -1;
}

int64_t LastGranule(const uint8_t* tail, size_t size) {
    constexpr size_t kPageHeader = 27;
    if (size < kPageHeader) return -1;
    // Runs backwards from the last place where a whole header fits, so the first match is the last
    // page.
    for (size_t at = size - kPageHeader + 1; at-- > 0;) {
        if (std::memcmp(tail + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        uint64_t g = 0;
        for (int i = 7; i >= 0; --i) g = g << 8 | tail[at + 6 + i];
        // A page on which no packet ends carries -1 in Ogg; the search then goes on to an earlier
        // page.
        if (static_cast<int64_t>(g) >= 0) return static_cast<int64_t>(g);
    }
    return -1;
}

}  // namespace media
