// CPU cost of playing the demo's opening movie at its frame rate: FFmpeg's
// decoding on its thread, the sound fed to the mixer and mixed, and each
// due frame copied into the movie layer's texture, against the CPU of
// `ffmpeg -i op.mpg -f null -` decoding the same file in the same run. The
// "ratio" counter is ours over ffmpeg's (the target is at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "app/Globals.h"
#include "graphics/TUGraSystem.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/ffmpeg/FfMovieService.h"
#include "platform/posix/PosixClock.h"

namespace {

const std::string kMovie = std::string(BRAMBLE_GAME_DIR) + "/movie/op.mpg";

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// User plus system seconds of one ffmpeg run, as /usr/bin/time reports them.
double FfmpegCpuSeconds() {
    const std::string report = "/tmp/bw-bench-movie-time.txt";
    const std::string command = "/usr/bin/time -f '%U %S' -o " + report + " ffmpeg -nostdin -v error -i '" +
                                kMovie + "' -f null - 2>/dev/null";
    if (std::system(command.c_str()) != 0) return -1;
    double user = 0, system = 0;
    std::ifstream(report) >> user >> system;
    std::remove(report.c_str());
    return user + system;
}

// The movie from start to end, the frame loop at 60 Hz: the mixer renders
// what the output would have pulled, then the player is polled.
void PlayMovie(plat::SoundMixer& mixer) {
    g_Movie.Play(kMovie.c_str(), 0);
    const auto start = std::chrono::steady_clock::now();
    auto tick = start;
    size_t mixed = 0;
    while (g_Movie.Poll() != 0) {
        tick += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(tick);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto due = size_t(elapsed * plat::SoundMixer::kRate);
        if (due > mixed) mixer.Render(due - mixed);
        mixed = due;
    }
}

void BM_PlayOpeningMovie(benchmark::State& state) {
    plat::UseFakes();
    auto& services = plat::Current();
    services.clock = std::make_unique<plat::PosixClock>();
    services.movies = std::make_unique<plat::ffmpeg::FfMovieService>();
    auto* sound = new plat::FakeSoundSystem;
    services.sound.reset(sound);
    plat::Win().Create("movie", 1024, 768, nullptr);
    g_GraSystem.CreateDevice(&plat::Win(), 0, 1024, 768);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double before = CpuSeconds();
        g_Movie.Init(&plat::Win());  // the graph opens its sound device
        PlayMovie(*sound->LastMixer());
        ours += CpuSeconds() - before;
        theirs += FfmpegCpuSeconds();
    }
    g_Movie.Stop(0);
    g_GraSystem.ReleaseDevice();
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = 1000 * ours / n;
    state.counters["ffmpeg_cpu_ms"] = 1000 * theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_PlayOpeningMovie)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
