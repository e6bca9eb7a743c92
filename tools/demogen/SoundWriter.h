#pragma once
// From sound recipes to the game's sound files: music tracks "bgm\NN.eog",
// loose voices in "voice\", and the voice archive "voice\brw_wave.pck" of
// ".eog" entries (Vorbis behind the "KZT" tag with the exact decoded length)
// built by the real pack builder.
#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

// The file bytes of one sound.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int channels, uint32_t rate);
bool TaggedVorbis(const std::vector<int16_t>& samples, int channels, uint32_t rate, std::vector<uint8_t>* out);

// Writes every sound under the game folder; false with a message.
bool WriteSounds(const std::string& recipes, const std::string& gameFolder, int* written, std::string* error);

}  // namespace demogen
