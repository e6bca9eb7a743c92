// A debug window's position file as a hand or a crash may leave it: read
// without a fault, a position it gives lies in range, and written back it
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "scenario/DebugWindowPosition.h"

namespace {

// A folder of the run's own, gone when the run ends.
struct Folder {
    Folder() {
        std::random_device random;
        path = (std::filesystem::temp_directory_path() / ("bw-fuzz-position-" + std::to_string(random()))).string();
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};
const Folder g_folder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_folder.path + "/SceDebugWindowSetting.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    const auto at = dbgwin::ReadPosition(path);
    if (!at) return 0;
    if (std::abs(at->x) > 1000000 || std::abs(at->y) > 1000000) std::abort();
    const std::string copy = g_folder.path + "/copy.ini";
    if (!dbgwin::WritePosition(copy, *at)) std::abort();
    const auto again = dbgwin::ReadPosition(copy);
    if (!again || again->x != at->x || again->y != at->y) std::abort();
    return 0;
}
