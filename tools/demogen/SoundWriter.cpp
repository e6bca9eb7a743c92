/*
 * Turns a text of sound recipes into sound files below a game folder. Each recipe is synthesised
 * to 16-bit samples and wrapped either as a WAV file or as tagged Vorbis. Loose sounds are saved
 * at once, while those for the archive wait in memory and go into one pack after the loop, so a
 * recipe that fails ends the run before the archive is touched.
 */
#include "tools/demogen/SoundWriter.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/DataPaths.h"
#include "foundation/GFileMem.h"
#include "foundation/GFilePack.h"
#include "platform/VorbisEncoder.h"
#include "tools/demogen/SoundSynth.h"

namespace demogen {
namespace {

// libvorbis's quality scale: about 112 kbit/s for stereo music.
constexpr float kQuality = 0.3f;

// Lowest byte first, as WAV fields need: 0x00010203 goes out as 03 02 01 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Copies exactly four bytes and adds no terminating zero.
void PutText(std::vector<uint8_t>& v, const char* four) { v.insert(v.end(), four, four + 4); }

bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    const auto align = static_cast<uint16_t>(channels * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + size_t{bytes});
    PutText(v, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: the 44 header bytes minus 8 give 36,
    // plus the samples.
    Put32(v, 36 + bytes);
    PutText(v, "WAVE");
    PutText(v, "fmt ");
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, static_cast<uint16_t>(channels));
    Put32(v, rate);
    // Bytes per second: stereo at 44100 Hz has an align of 4, which gives 176400.
    Put32(v, rate * align);
    Put16(v, align);
    Put16(v, 16);
    PutText(v, "data");
    Put32(v, bytes);
    for (int16_t s : samples) Put16(v, static_cast<uint16_t>(s));
    return v;
}

bool TaggedVorbis(const std::vector<int16_t>& samples, int channels, uint32_t rate, std::vector<uint8_t>* out) {
    std::vector<uint8_t> ogg;
    if (!plat::EncodeVorbis(samples, channels, rate, kQuality, &ogg)) return false;
    out->clear();
    out->reserve(8 + ogg.size());
    // The zero is the tag's fourth byte, spelled out because PutText copies four.
    PutText(*out, "KZT\0");
    // Counts bytes over both channels of a stereo sound, as the samples are interleaved: one
    // second at 44100 Hz is 88200 samples, so 176400.
    Put32(*out, static_cast<uint32_t>(samples.size() * 2));
    out->insert(out->end(), ogg.begin(), ogg.end());
    return true;
}

bool WriteSounds(const std::string& recipes, const std::string& gameFolder, int* written, std::string* error) {
    std::vector<SoundRecipe> sounds;
    if (!ParseSoundRecipes(recipes, &sounds, error)) return false;
    const std::filesystem::path root(gameFolder);
    // Grows in step with names, so one index fits both, and owns the buffers until after SaveAll.
    std::vector<std::unique_ptr<GFileMem>> entries;
    std::vector<std::string> names;
    *written = 0;
    for (const SoundRecipe& r : sounds) {
        std::vector<int16_t> samples;
        if (!Synthesise(r, &samples, error)) return false;
        std::vector<uint8_t> bytes;
        if (r.format == "wav") {
            bytes = WaveFile(samples, r.channels, r.rate);
        } else if (!TaggedVorbis(samples, r.channels, r.rate, &bytes)) {
            *error = "line " + std::to_string(r.line) + ": the Vorbis encoder refused " + r.name;
            return false;
        }
        const std::string file = r.name + "." + r.format;
        if (r.folder == "pack") {
            auto mem = std::make_unique<GFileMem>();
            mem->Alloc(static_cast<uint32_t>(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), mem->GetMemBuffer());
            entries.push_back(std::move(mem));
            names.push_back(file);
        } else if (!Save(root / r.folder / file, bytes)) {
            *error = "cannot write " + (root / r.folder / file).string();
            return false;
        }
        // Pack sounds are counted here too, before the archive is saved.
        ++*written;
    }
    // Without pack sounds no archive is written, and one already on disk stays as it is.
    if (entries.empty()) return true;
    GFilePack pack;
    pack.BeginBuild(static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) pack.AddMemory(names[i].c_str(), entries[i].get());
    std::filesystem::create_directories(root / "voice");
    const std::string path = (root / "voice" / kWavePackName).string();
    if (pack.SaveAll(path.c_str()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace demogen
