// CPU cost of the sound mixer: 32 looping buffers of mixed rates, formats
// and gains, mixed for 10 seconds of output. The "core_share" counter is
// the fraction of one core that mixing in real time would take (the target
// is below 0.01).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/fake/FakeSoundSystem.h"

namespace {

using namespace plat;

std::unique_ptr<SoundBuffer> MakeVoice(SoundDevice& device, int index) {
    static const uint32_t rates[] = {44100, 22050, 48000, 11025, 32000, 44100, 22050, 48000};
    uint32_t rate = rates[index % 8];
    uint16_t channels = index % 3 == 0 ? 1 : 2;
    uint16_t bits = index % 5 == 0 ? 8 : 16;
    uint16_t align = channels * bits / 8;
    WaveFormat format{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
    SoundBufferDesc desc{DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, format.avgBytesPerSec, &format};
    std::unique_ptr<SoundBuffer> buffer;
    device.CreateSoundBuffer(desc, &buffer);
    LockedRegion region;
    buffer->Lock(0, 0, &region, DSBLOCK_ENTIREBUFFER);
    for (uint32_t i = 0; i < region.firstBytes; ++i)
        region.first[i] = static_cast<uint8_t>(128 + 60 * std::sin(i * (0.01 + index * 0.001)));
    buffer->Unlock(region);
    buffer->SetVolume(-100 * index);
    buffer->SetPan(index * 600 - 9000);
    buffer->Play(DSBPLAY_LOOPING);
    return buffer;
}

void BM_Mix32Buffers(benchmark::State& state) {
    FakeSoundSystem system;
    std::unique_ptr<SoundDevice> device;
    system.CreateDevice(&device);
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 32; ++i) voices.push_back(MakeVoice(*device, i));
    SoundMixer& mixer = *system.LastMixer();

    const double seconds = std::getenv("BRAMBLE_BENCH_SMOKE") ? 0.5 : 10.0;
    const size_t frames = static_cast<size_t>(seconds * SoundMixer::kRate);
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        // Blocks of 1024 frames, as the audio callback asks for them.
        for (size_t done = 0; done < frames; done += 1024) mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Buffers)->Unit(benchmark::kMillisecond);

}  // namespace
