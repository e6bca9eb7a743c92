// One frame of the layer table on the real device (offscreen, presented at
// once): update and draw of 9,900 drawn layers (every number 100-9999 in
// use) and of a typical scene of 150 layers, next to the bare device cost
// of the same quads drawn straight through the device.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Globals.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "platform/Platform.h"

namespace {

struct Rect {
    float x, y, w, h;
    int texture;
};

// A play screen: backdrop, background, three pictures, the message window
// with its button strip, twelve buttons and 66 characters with shadows;
// plus the click-wait cursor, which spins so that every frame changes.
std::vector<Rect> TypicalScene() {
    std::vector<Rect> scene = {{0, 0, 1024, 768, 0}, {0, 0, 1024, 768, 1}, {60, 80, 400, 600, 2},
                               {320, 60, 400, 640, 2}, {600, 90, 400, 600, 2}, {2, 500, 1022, 299, 3},
                               {932, 616, 72, 106, 3}};
    for (int i = 0; i < 12; ++i) scene.push_back({309.0f + 60 * float(i), 736, 56, 30, 3});
    for (int i = 0; i < 132; ++i) scene.push_back({20.0f + 12 * float(i % 66), 574.0f + 38 * float(i / 66), 23, 24, 4});
    scene.push_back({840, 685, 32, 32, 3});
    return scene;
}

std::vector<Rect> ManyLayers() {
    std::vector<Rect> layers;
    for (int i = 0; i < 9900; ++i) layers.push_back({float(i % 120) * 8.5f, float(i / 120) * 9.0f, 16, 16, 4});
    return layers;
}

std::vector<Rect> Scene(int which) { return which == 0 ? TypicalScene() : ManyLayers(); }

class Bench {
public:
    explicit Bench(benchmark::State& state) {
        plat::UseReal();
        g_GraSystem.GetPresentParameters().waitForRefresh = false;
        if (g_GraSystem.CreateDevice(nullptr, 0, 1024, 768) != 0) {
            state.SkipWithError(g_GraSystem.GetDeviceError().c_str());
            return;
        }
        device_ = g_GraSystem.GetDevice();
        const int sizes[][2] = {{1024, 768}, {1024, 768}, {400, 600}, {1024, 512}, {512, 512}};
        for (auto [w, h] : sizes) {
            plat::Image image(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) image.At(x, y) = 0xC0000000u | uint32_t(x ^ y) << 8 | uint32_t(x + y);
            textures_.push_back(device_->CreateTexture(image));
        }
    }
    ~Bench() {
        for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
        textures_.clear();
        g_GraSystem.ReleaseDevice();
    }
    bool Ok() const { return device_ != nullptr; }

    void FillTable(const std::vector<Rect>& rects) {
        uint32_t number = 100;
        for (const Rect& r : rects) {
            LayerRecord layer;
            layer.number = number++;
            layer.visible = 1;
            layer.alpha = 1;
            layer.colour = {255, 255, 255, 255};
            layer.x = r.x;
            layer.y = r.y;
            layer.width = layer.srcWidth = uint32_t(r.w);
            layer.height = layer.srcHeight = uint32_t(r.h);
            layer.texture = textures_[size_t(r.texture)].get();
            g_Layers.SetLayer(layer);
        }
        LayerRecord& cursor = g_Layers.GetLayer(number - 1);
        cursor.animFlags = AnimSpinSelf | AnimEndless;
        cursor.angle = 2;
    }

    // The table's own quads, taken once, drawn without the table.
    void BareFrame(const std::vector<plat::Vertex>& quads, const std::vector<plat::Texture*>& textures,
                   float turn) {
        device_->BeginScene();
        device_->Clear(plat::kClearDepth | plat::kClearStencil, 0xFF000000u, 1, 0);
        device_->SetStencilMode(plat::StencilMode::Off);
        for (size_t i = 0; i + 1 < textures.size(); ++i) device_->DrawQuad(&quads[4 * i], textures[i]);
        plat::Vertex last[4];
        for (int k = 0; k < 4; ++k) last[k] = quads[quads.size() - 4 + size_t(k)], last[k].x += turn;
        device_->DrawQuad(last, textures.back());
        device_->EndScene();
        device_->Present();
    }

    plat::GraphicsDevice* device_ = nullptr;
    std::vector<std::unique_ptr<plat::Texture>> textures_;
};

void EngineFrame(benchmark::State& state) {
    Bench bench(state);
    if (!bench.Ok()) return;
    bench.FillTable(Scene(int(state.range(0))));
    auto frame = [] {
        g_GraSystem.BeginFrame();
        g_Layers.UpdateAndDraw();
        g_GraSystem.EndFrame();
    };
    frame();  // uploads the textures
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BareDeviceFrame(benchmark::State& state) {
    Bench bench(state);
    if (!bench.Ok()) return;
    bench.FillTable(Scene(int(state.range(0))));
    std::vector<plat::Vertex> quads;
    std::vector<plat::Texture*> textures;
    for (uint32_t n = 100; n < TU2DLayerControl::kLayerCount; ++n) {
        const LayerRecord& r = g_Layers.GetLayer(n);
        if (!r.inUse) continue;
        for (const LayerVertex& v : r.vertices) quads.push_back({v.x, v.y, v.z, v.rhw, v.diffuse, v.u, v.v});
        textures.push_back(r.texture);
    }
    uint32_t frame = 0;
    bench.BareFrame(quads, textures, 0);  // uploads the textures
    for (auto _ : state) bench.BareFrame(quads, textures, float(++frame & 1));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Argument 0: the typical scene of 150 layers; 1: 9,900 small layers.
BENCHMARK(EngineFrame)->ArgName("many")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareDeviceFrame)->ArgName("many")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The table's walk on its own, for a screen where nothing moves.
void UpdateOnly(benchmark::State& state) {
    plat::UseFakes();
    for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
    for (uint32_t n = 100; n < 250; ++n) {
        LayerRecord& r = g_Layers.GetLayer(n);
        r.inUse = r.visible = 1;
    }
    for (auto _ : state) g_Layers.UpdateLayers();
    for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
}
BENCHMARK(UpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
