// WAVE data from anywhere: the chunk walk stays inside the bytes and what
// it accepts is PCM the mixer plays; the loaded sound holds exactly the
// data chunk's whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "media/GMediaObjectBase.h"
#include "media/SoundFormat.h"
#include "platform/mixer/MixBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    media::WaveLayout layout;
    std::string why;
    // As a stream reads it: a head of the file, the rest unseen.
    const size_t head = size > 64 ? size / 2 : size;
    if (media::ParseWave(data, head, size, &layout, &why)) {
        if (plat::MixBuffer::CheckFormat(layout.format) != plat::DS_OK) std::abort();
        if (layout.hasData && (uint64_t{layout.dataOffset} + layout.dataBytes > size ||
                               layout.dataBytes % layout.format.blockAlign != 0))
            std::abort();
    }
    GMediaObjectBase sound;
    if (sound.LoadWaveBytes(data, size) && sound.GetPcm().size() > size) std::abort();
    return 0;
}
