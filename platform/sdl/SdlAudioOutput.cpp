#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

namespace plat {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(SoundMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec want{};
    want.freq = SoundMixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = SoundMixer::kChannels;
    // 46 ms a pull: half the wake-ups of 1024 while the game idles, and
    // still well under what a click's sound may lag.
    want.samples = 2048;
    want.callback = &SdlAudioOutput::Pull;
    want.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Pull(void* mixer, uint8_t* stream, int bytes) {
    auto frames = static_cast<size_t>(bytes) / (SoundMixer::kChannels * sizeof(int16_t));
    static_cast<SoundMixer*>(mixer)->Render(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace plat
