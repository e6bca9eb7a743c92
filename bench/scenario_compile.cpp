// Compiling a long scenario: 50,000 message lines with voices and
// speakers (about 5 MB of Shift-JIS), against the floor of converting the
// same bytes from CP932 with iconv in one call, measured in the same run.
// Speaker names are long and shared, message texts short, so that the image
// stays within its 3,000,000 bytes. Target: the compile within 3 times the
// floor (counter times_iconv).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <string>

#include "foundation/GFileAnalyzeCpp.h"
#include "platform/TextCodec.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceQuietHost.h"
#include "scenario/TUSceCompiler.h"

namespace {

int LineCount() { return std::getenv("BRAMBLE_BENCH_SMOKE") ? 2000 : 50000; }

const std::string& Source() {
    static const std::string source = [] {
        const std::string title = "茨の館の留守をひとりで長く預かってきた物静かな案内人の";
        const char* speakers[] = {"千早", "つぐみ", "祖母", "案内人", "？？？", "少女", "老紳士", "猫"};
        const std::string phrase = "茨の小道を抜けると、夕暮れの洋館が静かに佇んでいた。";
        std::string utf8 = "CompileLevel 2\n";
        for (int i = 0; i < LineCount(); ++i) {
            char voice[16];
            std::snprintf(voice, sizeof voice, "w%c%06d", 'a' + i % 8, i % 5000);
            utf8 += std::string(voice) + title + speakers[i % 8] + "「" + phrase.substr(0, 3 * (12 + i % 6)) + "」\n";
        }
        return plat::Cp932FromUtf8(utf8);
    }();
    return source;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The fastest of a few whole-file conversions: the codec hands iconv the
// whole text at once.
double IconvFloorSeconds(const std::string& source) {
    std::string utf8;
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        plat::Cp932ToUtf8(source, &utf8);
        best = std::min(best, Seconds(Clock::now() - start));
        benchmark::DoNotOptimize(utf8.data());
    }
    return best;
}

void CompileScenario(benchmark::State& state) {
    const std::string& source = Source();
    SceQuietHost host("/tmp/");
    SceCompileLog log;
    log.SetPath(std::getenv("BRAMBLE_BENCH_LOG") ? std::getenv("BRAMBLE_BENCH_LOG") : "/dev/null");
    const double floor = IconvFloorSeconds(source);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        GFileAnalyzeCpp scanner;
        scanner.Alloc(static_cast<uint32_t>(source.size()));
        scanner.WriteMem(source.data(), static_cast<uint32_t>(source.size()));
        scanner.Seek(0);
        TUSceCompiler compiler(scanner, log, host);
        if (!compiler.Compile()) state.SkipWithError("the scenario did not compile");
        benchmark::DoNotOptimize(compiler.Image().data());
        best = std::min(best, Seconds(Clock::now() - start));
    }
    state.counters["iconv_floor_ms"] = floor * 1e3;
    state.counters["times_iconv"] = best / floor;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
    state.counters["lines"] = LineCount();
    state.counters["source_MB"] = static_cast<double>(source.size()) / 1e6;
}

void IconvSameFile(benchmark::State& state) {
    const std::string& source = Source();
    std::string utf8;
    for (auto _ : state) {
        plat::Cp932ToUtf8(source, &utf8);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

}  // namespace

BENCHMARK(CompileScenario)->Unit(benchmark::kMillisecond);
BENCHMARK(IconvSameFile)->Unit(benchmark::kMillisecond);
