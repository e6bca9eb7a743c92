// The graphics device on the offscreen driver: what a static scene costs
// while the game waits, and the frame rate of full-screen blended layers
// through the device next to the same quads drawn with plain GL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "platform/gl/BareGlQuads.h"

namespace {

bool Smoke() { return std::getenv("BRAMBLE_BENCH_SMOKE") != nullptr; }

plat::Image Picture(int w, int h) {
    plat::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.At(x, y) = 0x80000000u | uint32_t(x ^ y) << 8 | uint32_t(x + y);
    return image;
}

void Quad(plat::GraphicsDevice& d, plat::Texture* t, float x, float y, float w, float h, uint32_t diffuse) {
    const plat::Vertex v[4] = {{x - 0.5f, y - 0.5f, 0, 1, diffuse, 0, 0},
                               {x - 0.5f + w, y - 0.5f, 0, 1, diffuse, 1, 0},
                               {x - 0.5f + w, y - 0.5f + h, 0, 1, diffuse, 1, 1},
                               {x - 0.5f, y - 0.5f + h, 0, 1, diffuse, 0, 1}};
    d.DrawQuad(v, t);
}

plat::GraphicsDevice* OpenDevice(benchmark::State& state, bool waitForRefresh) {
    plat::UseReal();
    auto& device = plat::Graphics();
    std::string error;
    if (!device.Create({1024, 768, false, waitForRefresh}, &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return &device;
}

// A game waiting for a click: 20 layers that do not change, presented at the
// display's pace. Reports CPU seconds per 10 s of wall time (target 0.1).
void StaticScene(benchmark::State& state) {
    auto* device = OpenDevice(state, true);
    if (!device) return;
    std::vector<std::unique_ptr<plat::Texture>> textures;
    for (int i = 0; i < 20; ++i) textures.push_back(device->CreateTexture(Picture(i == 0 ? 1024 : 256, i == 0 ? 768 : 192)));
    auto frame = [&] {
        device->BeginScene();
        device->Clear(plat::kClearDepth | plat::kClearStencil, 0xFF000000, 1, 0);
        Quad(*device, textures[0].get(), 0, 0, 1024, 768, 0xFFFFFFFF);
        for (int i = 1; i < 20; ++i) Quad(*device, textures[size_t(i)].get(), float(i * 37), float(i * 25), 256, 192, 0xFFFFFFFF);
        device->EndScene();
        device->Present();
    };
    const auto wall = std::chrono::seconds(Smoke() ? 1 : 10);
    for (auto _ : state) {
        frame();  // the first frame composes
        const std::clock_t cpu0 = std::clock();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        while (std::chrono::steady_clock::now() - start < wall) {
            frame();
            ++frames;
        }
        const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_s_per_10s"] = cpu * 10 / seconds;
        state.counters["frames_per_s"] = frames / seconds;
    }
    device->Release();
}
BENCHMARK(StaticScene)->Iterations(1)->Unit(benchmark::kSecond);

// Full-screen blended layers, presented at once; the colour changes every
// frame so that each frame is drawn.
void LayersThroughDevice(benchmark::State& state) {
    auto* device = OpenDevice(state, false);
    if (!device) return;
    auto texture = device->CreateTexture(Picture(1024, 768));
    const int layers = int(state.range(0));
    uint32_t n = 0;
    auto frame = [&] {
        const uint32_t diffuse = 0xC0FFFFFF - (++n & 1);
        device->BeginScene();
        device->Clear(plat::kClearDepth | plat::kClearStencil, 0xFF000000, 1, 0);
        for (int i = 0; i < layers; ++i) Quad(*device, texture.get(), 0, 0, 1024, 768, diffuse);
        device->EndScene();
        device->Present();
    };
    frame();  // uploads the texture
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    texture.reset();
    device->Release();
}

void LayersBareGl(benchmark::State& state) {
    auto* device = OpenDevice(state, false);
    if (!device) return;
    auto bare = plat::gl::BareGlQuads::Create(*device, Picture(1024, 768));
    const int layers = int(state.range(0));
    uint32_t n = 0;
    for (auto _ : state) bare->Frame(layers, 0xC0FFFFFF - (++n & 1));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    bare.reset();
    device->Release();
}

BENCHMARK(LayersThroughDevice)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LayersBareGl)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
