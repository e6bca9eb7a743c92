#pragma once
// SDL's audio output pulling from the mixer on SDL's audio thread. The
// audio subsystem is started on its own, apart from any window.
#include <cstdint>
#include <memory>

#include "platform/mixer/SoundMixer.h"
#include "platform/mixer/SoundOutput.h"

namespace plat {

class SdlAudioOutput : public SoundOutput {
public:
    // None when SDL has no audio device to give.
    static std::unique_ptr<SdlAudioOutput> Open(SoundMixer& mixer);
    ~SdlAudioOutput() override;

private:
    explicit SdlAudioOutput(uint32_t device) : device_(device) {}
    static void Pull(void* mixer, uint8_t* stream, int bytes);

    uint32_t device_;
};

}  // namespace plat
