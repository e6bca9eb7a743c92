// Tagged and plain Ogg Vorbis from anywhere, loaded whole and streamed
// through the mixer: damaged pages, truncated files and absurd tags stop
// the sound, and nothing is read or written out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "media/GDSound.h"
#include "media/GMediaObjectStream.h"
#include "media/SoundFormat.h"
#include "platform/Platform.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/mixer/SoundMixer.h"

namespace {

const std::string& StreamPath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("bw-fuzz-ogg-" + std::to_string(std::random_device{}()) + ".eog")).string();
    return path;
}

void Stream(const uint8_t* data, size_t size) {
    std::ofstream(StreamPath(), std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    GDSound sound;
    sound.Init(1, nullptr, 0, 100, plat::DSSCL_PRIORITY, 2, 44100, 16);
    auto mixer = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
    const SoundHandle h = sound.CreateInstance(sound.LoadStream(StreamPath().c_str()));
    sound.PlayLoop(h, 0);
    for (int i = 0; i < 12; ++i) {
        mixer->Render(11025);
        sound.Update(h);
    }
    std::filesystem::remove(StreamPath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool fakes = (plat::UseFakes(), true);
    (void)fakes;
    GMediaObjectBase whole;
    if (whole.LoadVorbisBytes(data, size) && whole.GetPcm().size() > media::kMaxPcmBytes) std::abort();
    Stream(data, size);
    return 0;
}
