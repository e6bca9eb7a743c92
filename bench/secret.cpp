// Scrambling and unscrambling the save file's size (500 records of 35,760
// bytes), reported as bytes per second next to a plain memcpy of the same
// buffer in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/GSecret.h"

namespace {

constexpr uint32_t kSaveFileSize = 17'880'000;

struct Buffers {
    std::vector<uint8_t> plain = std::vector<uint8_t>(kSaveFileSize);
    std::vector<uint8_t> scrambled = std::vector<uint8_t>(kSaveFileSize + GSecret::kHeaderSize);
    std::vector<uint8_t> back = std::vector<uint8_t>(kSaveFileSize);
    Buffers() {
        for (uint32_t i = 0; i < kSaveFileSize; ++i) plain[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    }
};

Buffers& Shared() {
    static Buffers buffers;
    return buffers;
}

// Runs one pass over the save file's size per iteration.
template <typename Pass>
void OverSaveFile(benchmark::State& state, Pass pass) {
    for (auto _ : state) {
        pass();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t{state.iterations()} * kSaveFileSize);
}

uint32_t Scramble(Buffers& b) {
    GSecret secret;
    uint32_t n = 0;
    secret.Encode(b.plain.data(), kSaveFileSize, b.scrambled.data(), static_cast<uint32_t>(b.scrambled.size()), &n);
    return n;
}

void Unscramble(Buffers& b, uint32_t n) {
    GSecret secret;
    secret.Decode(b.scrambled.data(), n, b.back.data(), kSaveFileSize, &n);
}

void BM_Memcpy(benchmark::State& state) {
    Buffers& b = Shared();
    OverSaveFile(state, [&] { std::memcpy(b.back.data(), b.plain.data(), kSaveFileSize); });
}

void BM_Scramble(benchmark::State& state) {
    Buffers& b = Shared();
    OverSaveFile(state, [&] { Scramble(b); });
}

void BM_Unscramble(benchmark::State& state) {
    Buffers& b = Shared();
    uint32_t n = Scramble(b);
    OverSaveFile(state, [&] { Unscramble(b, n); });
    if (b.back != b.plain) state.SkipWithError("unscrambled data differs");
}

// One save followed by one load, as the save screen does.
void BM_ScrambleThenUnscramble(benchmark::State& state) {
    Buffers& b = Shared();
    OverSaveFile(state, [&] { Unscramble(b, Scramble(b)); });
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scramble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unscramble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrambleThenUnscramble)->Unit(benchmark::kMillisecond);
