#pragma once
// Interleaved 16-bit PCM to one Ogg Vorbis stream in memory (the tools make
// the game's sounds with it; tests make their data).
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

// quality: libvorbis's VBR scale, -0.1 to 1.0. false when the encoder
// refuses the format.
bool EncodeVorbis(std::span<const int16_t> samples, int channels, uint32_t rate, float quality,
                  std::vector<uint8_t>* out);

}  // namespace plat
