#pragma once
// The layouts of sound data, read without trusting them: RIFF WAVE headers,
// the "KZT" tag before tagged Ogg data, and the last granule position of an
// Ogg stream. Every size and offset is checked against the bytes there are.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SoundDevice.h"

namespace media {

// Decoded PCM beyond this is refused (about 25 minutes of 44,100 Hz stereo):
// a tag may claim anything, and a whole load holds every byte at once.
constexpr uint32_t kMaxPcmBytes = 256u << 20;

struct WaveLayout {
    plat::WaveFormat format;
    uint32_t dataOffset = 0;  // from the start of the file
    uint32_t dataBytes = 0;   // whole frames, inside the file
    bool hasData = false;     // a file without a "data" chunk holds no sound
};

// head: the first bytes of a file of totalBytes bytes (all of it for a whole
// load). Chunks are walked by their sizes, odd ones with their pad byte.
// false with a reason when it is not PCM WAVE that the mixer can play.
bool ParseWave(const uint8_t* head, size_t headBytes, uint64_t totalBytes, WaveLayout* out, std::string* why);

// The format record of 16-bit PCM at a rate and channel count.
plat::WaveFormat Pcm16Format(uint16_t channels, uint32_t rate);

// Where the Ogg data begins: 0 for plain data ("OggS"), 8 after the tag
// ("KZT", a byte, then the u32 decoded length, taken into *taggedBytes).
// -1 when the bytes are neither.
int OggStart(const uint8_t* data, size_t size, uint32_t* taggedBytes, bool* tagged);

// The granule position of the last page found in these bytes (the tail of
// a stream); -1 when none.
int64_t LastGranule(const uint8_t* tail, size_t size);

}  // namespace media
