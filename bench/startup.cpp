// The real program on the demo data: from exec to the end of a run of one
// presented frame (start-up, the first frame and the orderly shutdown), the
// largest resident memory of a run that idles on the logo stage, and the
// resident and proportional memory at the still title screen, with the GL
// driver's libraries apart from the rest. Targets on this machine: start-up
// to the first frame within 100 ms, resident memory while idle within 70 MB,
// the whole process's proportional set at the title within 59 MB (what an
// established software-blitting engine takes here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "GameCopy.h"

namespace fs = std::filesystem;

namespace {

using benchgame::GameCopy;
using benchgame::Smoke;

void BM_StartToFirstFrame(benchmark::State& state) {
    GameCopy copy;
    if (!copy.ok) {
        state.SkipWithError("build the brambleway and demo targets first");
        return;
    }
    const std::string command = copy.Command(1);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (rc != 0) {
            state.SkipWithError("the game did not end cleanly");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Smoke() ? 1 : 10);

void BM_IdleResidentMemory(benchmark::State& state) {
    GameCopy copy;
    if (!copy.ok || !fs::exists("/usr/bin/time")) {
        state.SkipWithError("needs the built game and /usr/bin/time");
        return;
    }
    const fs::path report = copy.root / "rss.txt";
    const std::string command = copy.Command(Smoke() ? 10 : 240, "/usr/bin/time -f %M -o '" + report.string() + "' ");
    double kilobytes = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game did not end cleanly");
            return;
        }
        std::ifstream(report) >> kilobytes;
    }
    state.counters["max_rss_MB"] = kilobytes / 1024.0;
}
BENCHMARK(BM_IdleResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The mappings that belong to the GL driver: its loader, the dispatch and
// the renderer with the compiler it links.
bool DriverMapping(const std::string& path) {
    for (const char* part : {"/dri/", "libLLVM", "libGL", "libEGL", "libgallium", "libglapi", "libdrm", "libz3",
                             "libvulkan", "libxshmfence", "libgbm"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

struct MemoryShare {
    double rssKb = 0, pssKb = 0, driverPssKb = 0, anonPssKb = 0;
};

// Sums /proc/<pid>/smaps: all of it, the driver's mappings, and the
// anonymous memory (the heap included), where the driver's textures sit
// beside the program's own data.
bool ReadSmaps(const std::string& pid, MemoryShare* out) {
    std::ifstream smaps("/proc/" + pid + "/smaps");
    if (!smaps) return false;
    std::string line, mapping;
    bool anon = false;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.empty()) continue;
        if (first.back() != ':') {
            std::string perms, offset, device, inode;
            mapping.clear();
            fields >> perms >> offset >> device >> inode >> mapping;
            anon = mapping.empty() || mapping == "[heap]";
            continue;
        }
        double kb = 0;
        fields >> kb;
        if (first == "Rss:") out->rssKb += kb;
        if (first != "Pss:") continue;
        out->pssKb += kb;
        if (DriverMapping(mapping)) out->driverPssKb += kb;
        if (anon) out->anonPssKb += kb;
    }
    return out->pssKb > 0;
}

// The game started in the background with its process id written to a file;
// sampled once the logo has passed and the title stands still, then left to
// end by its frame limit.
void BM_StillTitleMemory(benchmark::State& state) {
    GameCopy copy;
    if (!copy.ok) {
        state.SkipWithError("build the brambleway and demo targets first");
        return;
    }
    const fs::path pidFile = copy.root / "pid";
    const int seconds = Smoke() ? 1 : 7;
    // The shell writes its process id and then becomes the game.
    const std::string command =
        copy.Command((seconds + 3) * 60, "sh -c 'echo $$ > \"" + pidFile.string() + "\"; exec \"$0\"' ") + " &";
    MemoryShare share;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game could not be started");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::string pid;
        std::ifstream(pidFile) >> pid;
        if (pid.empty() || !ReadSmaps(pid, &share)) {
            state.SkipWithError("the game's memory could not be read");
            return;
        }
        while (fs::exists("/proc/" + pid)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    state.counters["rss_MB"] = share.rssKb / 1024;
    state.counters["pss_MB"] = share.pssKb / 1024;
    state.counters["driver_libs_pss_MB"] = share.driverPssKb / 1024;
    state.counters["anon_pss_MB"] = share.anonPssKb / 1024;
    state.counters["rest_pss_MB"] = (share.pssKb - share.driverPssKb) / 1024;
}
BENCHMARK(BM_StillTitleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
