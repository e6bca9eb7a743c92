// Saving one slot rewrites the whole save file: 500 records scrambled,
// written to a temporary file, flushed and renamed. Next to it, a copy of a
// file of the same size through the same read, write, flush and rename, and
// the save screen's whole save: the save file, the system file with the
// last slot, and the slot's thumbnail picture. Target: the save screen's
// save within 1.2 times the copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "screens/TUStageSave.h"
#include "foundation/GFileMem.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        std::random_device random;
        std::error_code error;
        do {
            path = fs::temp_directory_path() / ("bw-bench-save-" + std::to_string(random()));
        } while (!fs::create_directory(path, error) && !error);
        g_SysMain.SetDataFolder(path.string() + "/");
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void BM_SaveSlot(benchmark::State& state) {
    Folder folder;
    g_Save.ResetState();
    int slot = 0;
    for (auto _ : state) {
        if (!g_Save.SaveSlot(slot)) {
            state.SkipWithError("save failed");
            return;
        }
        slot = (slot + 1) % 80;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(PlayStateRecord)) * kSaveSlotCount);
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_SaveScreenSlot(benchmark::State& state) {
    plat::UseFakes();  // no window to pump; the files are real
    Folder folder;
    fs::create_directory(folder.path / "cg");
    g_Save.ResetState();
    g_SysMain.CaptureThumbnail();
    TUStageSave screen;
    int slot = 0;
    for (auto _ : state) {
        screen.DoSlot(slot);
        if (!g_Save.IsUsed(slot)) {
            state.SkipWithError("save failed");
            return;
        }
        slot = (slot + 1) % 80;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(PlayStateRecord)) * kSaveSlotCount);
    plat::UseReal();
}
BENCHMARK(BM_SaveScreenSlot)->Unit(benchmark::kMillisecond);

void BM_CopySameSizeFile(benchmark::State& state) {
    Folder folder;
    const std::string from = (folder.path / "from.dat").string(), to = (folder.path / "to.dat").string();
    GFileMem source;
    source.Alloc(sizeof(PlayStateRecord) * kSaveSlotCount + 20);
    source.SaveToFileAtomic(from.c_str(), source.GetMemSize());
    for (auto _ : state) {
        GFileMem file;
        if (file.LoadFromFile(from.c_str(), 0) != 0 || file.SaveToFileAtomic(to.c_str(), file.GetMemSize()) != 0) {
            state.SkipWithError("copy failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.GetMemSize()));
}
BENCHMARK(BM_CopySameSizeFile)->Unit(benchmark::kMillisecond);

}  // namespace
