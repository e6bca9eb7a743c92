// The mixer's resampling load, library against library: one stereo rate
// group each at 22,050, 48,000, 11,025 and 32,000 Hz brought to 44,100 Hz
// (the four resampled groups of the 32-buffer mixer benchmark), through
// speexdsp at quality 3 (what the mixer used before) and through libsoxr's
// low and medium recipes (the mixer now uses the medium one: its passband
// is wider than speexdsp's, the low one's narrower). "core_share" is the part of one core that resampling 10 seconds
// in real time takes; "noise_db" is what is left beside a 1 kHz tone after
// resampling it (lower is cleaner), the worst of the four rates.
#include <benchmark/benchmark.h>
#include <soxr.h>
#include <speex/speex_resampler.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr uint32_t kOut = 44100;
constexpr uint32_t kRates[] = {22050, 48000, 11025, 32000};
constexpr size_t kBlock = 1024;  // output frames per call, as the audio callback asks

double Seconds() { return std::getenv("BRAMBLE_BENCH_SMOKE") ? 0.5 : 10.0; }

std::vector<float> Tone(uint32_t rate, double seconds) {
    std::vector<float> v(size_t(rate * seconds) * 2);
    for (size_t i = 0; i < v.size() / 2; ++i)
        v[2 * i] = v[2 * i + 1] = float(8000 * std::sin(2 * std::numbers::pi * 1000 * i / rate));
    return v;
}

// Residual beside the best-fitting 1 kHz sine, in dB below the tone.
double NoiseDb(const std::vector<float>& out) {
    const size_t from = 4096, n = out.size() / 2 - 2 * from;
    double s = 0, c = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 2 * std::numbers::pi * 1000 * double(from + i) / kOut;
        s += out[2 * (from + i)] * std::sin(w);
        c += out[2 * (from + i)] * std::cos(w);
    }
    s *= 2.0 / n, c *= 2.0 / n;
    double residual = 0, signal = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 2 * std::numbers::pi * 1000 * double(from + i) / kOut;
        const double fit = s * std::sin(w) + c * std::cos(w);
        residual += std::pow(out[2 * (from + i)] - fit, 2);
        signal += fit * fit;
    }
    return 10 * std::log10(residual / signal);
}

using Run = std::vector<float> (*)(uint32_t rate, const std::vector<float>& in, int quality);

std::vector<float> Speex(uint32_t rate, const std::vector<float>& in, int quality) {
    int error = 0;
    SpeexResamplerState* st = speex_resampler_init(2, rate, kOut, quality, &error);
    speex_resampler_skip_zeros(st);
    std::vector<float> out(size_t(double(in.size() / 2) * kOut / rate + kBlock) * 2);
    size_t read = 0, written = 0;
    while (read < in.size() / 2 && written + kBlock <= out.size() / 2) {
        spx_uint32_t ilen = spx_uint32_t(in.size() / 2 - read), olen = kBlock;
        speex_resampler_process_interleaved_float(st, in.data() + 2 * read, &ilen, out.data() + 2 * written, &olen);
        read += ilen, written += olen;
        if (olen == 0) break;
    }
    speex_resampler_destroy(st);
    out.resize(2 * written);
    return out;
}

std::vector<float> Soxr(uint32_t rate, const std::vector<float>& in, int recipe) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t q = soxr_quality_spec(unsigned(recipe), 0);
    soxr_t st = soxr_create(rate, kOut, 2, &error, &io, &q, nullptr);
    std::vector<float> out(size_t(double(in.size() / 2) * kOut / rate + kBlock) * 2);
    size_t read = 0, written = 0;
    while (written + kBlock <= out.size() / 2) {
        size_t idone = 0, odone = 0;
        const bool more = read < in.size() / 2;
        soxr_process(st, more ? in.data() + 2 * read : nullptr, more ? in.size() / 2 - read : 0, &idone,
                     out.data() + 2 * written, kBlock, &odone);
        read += idone, written += odone;
        if (!more && odone == 0) break;
    }
    soxr_delete(st);
    out.resize(2 * written);
    return out;
}

void Measure(benchmark::State& state, Run run, int quality) {
    std::vector<std::vector<float>> inputs;
    for (uint32_t rate : kRates) inputs.push_back(Tone(rate, Seconds()));
    double worst = -1e9;
    for (auto _ : state) {
        for (size_t k = 0; k < std::size(kRates); ++k) {
            auto out = run(kRates[k], inputs[k], quality);
            benchmark::DoNotOptimize(out.data());
            state.PauseTiming();
            worst = std::max(worst, NoiseDb(out));
            state.ResumeTiming();
        }
    }
    state.counters["core_share"] =
        benchmark::Counter(Seconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["noise_db"] = worst;
}

void BM_SpeexQuality3(benchmark::State& state) { Measure(state, Speex, 3); }
void BM_SoxrLow(benchmark::State& state) { Measure(state, Soxr, SOXR_LQ); }
void BM_SoxrMedium(benchmark::State& state) { Measure(state, Soxr, SOXR_MQ); }
BENCHMARK(BM_SpeexQuality3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxrLow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxrMedium)->Unit(benchmark::kMillisecond);

}  // namespace
