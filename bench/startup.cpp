// The real program on the demo data: from exec to the end of a run of one
// presented frame (start-up, the first frame and the orderly shutdown), and
// the largest resident memory of a run that idles on the logo stage. Targets
// on this machine: start-up to the first frame within 100 ms, resident
// memory while idle within 70 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool Smoke() { return std::getenv("BRAMBLE_BENCH_SMOKE") != nullptr; }

// A copy of the built game folder (build/game beside build/bench), with a
// lock folder of its own so that other runs do not count as an instance.
struct GameCopy {
    fs::path root;
    fs::path exe;
    bool ok = false;

    GameCopy() {
        const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
        if (!fs::exists(game / "brambleway") || !fs::exists(game / "brw_sce.dat")) return;
        root = fs::temp_directory_path() / ("bw-bench-" + std::to_string(std::rand()));
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        fs::copy(game, root / "game", fs::copy_options::recursive);
        fs::remove(root / "game" / "brw_system.dat");
        exe = root / "game" / "brambleway";
        ok = true;
    }
    ~GameCopy() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    std::string Command(int frames, const std::string& prefix = "") const {
        return "cd / && XDG_RUNTIME_DIR='" + (root / "run").string() +
               "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRAMBLE_FRAME_LIMIT=" + std::to_string(frames) +
               " " + prefix + "'" + exe.string() + "' >/dev/null 2>&1";
    }
};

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

}  // namespace
