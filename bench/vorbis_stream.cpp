// Decoding a three-minute stereo Vorbis track through the music stream
// (packet-level decoder, ring refills, the mixer's copy) next to oggdec of
// the same file. "vs_oggdec" is our time over oggdec's (target <= 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "media/GDSound.h"
#include "platform/Platform.h"
#include "platform/VorbisEncoder.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/mixer/SoundMixer.h"

namespace {

double TrackSeconds() { return std::getenv("BRAMBLE_BENCH_SMOKE") ? 5.0 : 180.0; }

// A chord with a moving melody: real music-like content for the encoder.
const std::string& TrackPath() {
    // The static initializer synthesizes and encodes the track on the first call; later calls
    // return the same path. The benchmark asks for it before its loop, so encoding stays out of
    // the measured time.
    static const std::string path = [] {
        const auto frames = size_t(TrackSeconds() * 44100);
        std::vector<int16_t> pcm(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const double t = i / 44100.0, w = 2 * std::numbers::pi;
            // The melody climbs a semitone every half second and starts over after 4 seconds: at t
            // = 1.25, int(2.5) % 8 is 2, giving 440 * 2^(2/12), about 494 Hz.
            const double melody = 440 * std::pow(2.0, int(t * 2) % 8 / 12.0);
            const double v = 0.3 * std::sin(w * 220 * t) + 0.2 * std::sin(w * 277.2 * t) +
                             0.2 * std::sin(w * melody * t) * std::exp(-std::fmod(t, 0.5) * 4);
            // The three amplitudes add up to at most 0.7, so samples stay within 14000 and fit
            // int16_t.
            pcm[2 * i] = int16_t(v * 20000);
            pcm[2 * i + 1] = int16_t(v * 18000);
        }
        std::vector<uint8_t> ogg;
        plat::EncodeVorbis(pcm, 2, 44100, 0.4f, &ogg);
        const std::string p = (std::filesystem::temp_directory_path() / "bw-bench-track.ogg").string();
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
        return p;
    }();
    return path;
}

double OggdecSeconds() {
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "oggdec -Q -R -o /dev/null '" + TrackPath() + "'";
    // A negative time marks a failed run, and the caller then leaves out the vs_oggdec ratio.
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StreamThreeMinuteTrack(benchmark::State& state) {
    plat::UseFakes();
    const std::string path = TrackPath();
    double ours = 0;
    size_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GDSound sound;
        sound.Init(1, nullptr, 0, 100, plat::DSSCL_PRIORITY, 2, 44100, 16);
        // The cast holds only because UseFakes ran first.
        auto mixer = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
        const SoundHandle h = sound.CreateInstance(sound.LoadStream(path.c_str()));
        sound.Play(h);
        std::vector<int16_t> out(2 * 11025);
        // Each round pulls 11025 stereo frames, a quarter second of sound, then lets Update
        // service the stream; nothing waits for real time. A 180-second track takes about 720
        // rounds.
        while (sound.IsPlaying(h)) {
            mixer->Render(out.data(), 11025);
            sound.Update(h);
        }
        // The clock is read before sound is destroyed, so its teardown is not part of ours_s.
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double oggdec = OggdecSeconds();
    state.counters["ours_s"] = ours / double(runs);
    state.counters["oggdec_s"] = oggdec;
    if (oggdec > 0) state.counters["vs_oggdec"] = ours / double(runs) / oggdec;
}
BENCHMARK(BM_StreamThreeMinuteTrack)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
