#pragma once
// The demo's sounds, synthesised from recipes: soft tones and chords,
// plucked notes, shaped noise and murmured voice-like lines, each with an
// envelope so that nothing clicks. See demo/sounds.txt for the commands.
#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

struct SoundRecipe {
    std::string folder;  // "bgm", "voice" (loose files) or "pack" (the voice archive)
    std::string name;
    std::string format;  // "eog" or "wav"
    uint32_t rate = 44100;
    int channels = 2;
    double seconds = 1;
    int line = 0;
    std::vector<std::vector<std::string>> events;
};

bool ParseSoundRecipes(const std::string& text, std::vector<SoundRecipe>* out, std::string* error);

// Interleaved 16-bit samples of the whole sound.
bool Synthesise(const SoundRecipe& recipe, std::vector<int16_t>* out, std::string* error);

// A pitch as a note name (A4 = 440 Hz, sharps with #) or plain Hz; 0 when
// it is neither.
double PitchHz(const std::string& word);

}  // namespace demogen
