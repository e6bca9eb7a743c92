// The pack reader on arbitrary files: the index is checked, and every entry
// it then accepts can be looked up and read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "foundation/GFilePackWaveCheck.h"

namespace {

// One file per fuzzing process; each run removes it again.
const std::string& PackPath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("bw-fuzz-pack-" + std::to_string(std::random_device{}()) + ".pck")).string();
    return path;
}

void ReadEveryEntry(size_t size) {
    GFilePackWaveCheck pack;
    pack.OpenPack(PackPath().c_str());
    uint8_t buffer[64];
    while (const char* name = pack.NextEntryName()) {
        if (std::strlen(name) > GFilePack::kMaxNameLength) std::abort();
        PackEntry entry;
        if (pack.GetInfoByName(name, &entry) != 0) std::abort();
        if (uint64_t{entry.offset} + entry.size > size) std::abort();
        GFileMem loaded;
        if (pack.LoadByName(name, &loaded) != 0) std::abort();
        uint32_t status = pack.ReadById(entry.id, buffer, sizeof buffer);
        if (status != 0 && status != 6) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GFile file;
    if (file.OpenWrite(PackPath().c_str()) != 0) return 0;
    if (size == 0 || file.Write(data, static_cast<uint32_t>(size)) == 0) {
        file.Close();
        ReadEveryEntry(size);
    }
    file.Close();
    GFile::Remove(PackPath().c_str());
    return 0;
}
