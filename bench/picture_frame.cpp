// Frames of the picture display on the real device (offscreen, presented at
// once), CPU time per frame: a background, twenty 64x64 pictures with alpha
// that keep moving and one line of text (target 2.2 ms); and the heaviest
// transition, the 256-tile spiral between two scenes (target 8 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"

namespace fs = std::filesystem;

namespace {

// Measures frames built by the engine's own picture path: generated PNG files are loaded by name
// through the draw effects into layers, and the layer table draws them. A Scene object owns the
// setup and undoes it on destruction, so a benchmark body only shows pictures, runs a few untimed
// frames and then times the rest. The state lives in the engine's globals, so one Scene has to be
// gone before the next is built. Ok() has to be checked first, because a failed device leaves
// nothing to draw on.
constexpr int kMovers = 20;
constexpr uint32_t kMoverLayer = 2150;  // where cut-ins lie: above the scene

plat::Image Picture(int w, int h, uint32_t tint, bool disc) {
    plat::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - w / 2.0f, dy = float(y) - h / 2.0f;
            const float edge = float(w) / 2 - std::sqrt(dx * dx + dy * dy);
            // The edge value is the distance inside the circle, so alpha climbs from 0 to 255 over
            // about four pixels. In a 64x64 disc, (1, 32) lies 1 pixel inside and gets 64; the
            // corners are negative and clamp to 0.
            const uint32_t a = disc ? uint32_t(std::clamp(edge * 64.0f, 0.0f, 255.0f)) : 255u;
            // Every other 16-pixel square flips one bit per channel: 0x305080 alternates with
            // 0x1070A0. The tint's top byte must stay zero, since alpha is ORed into it.
            image.At(x, y) = a << 24 | (tint ^ uint32_t((x / 16 + y / 16) % 2 * 0x202020));
        }
    }
    return image;
}

class Scene {
public:
    explicit Scene(benchmark::State& state) : folder_(fs::temp_directory_path() / "bw_bench_pictures") {
        plat::UseReal();
        fs::create_directories(folder_ / "cg");
        // Kept before the folder is replaced, so that the destructor can put it back, also after a
        // failed device creation.
        saved_ = g_SysMain.GetDataFolder();
        g_SysMain.SetDataFolder(folder_.string() + "/");
        plat::SavePngFile((folder_ / "cg/bOld.png").string(), Picture(1024, 768, 0x305080, false));
        plat::SavePngFile((folder_ / "cg/bNew.png").string(), Picture(1024, 768, 0xA06030, false));
        plat::SavePngFile((folder_ / "cg/bMover.png").string(), Picture(64, 64, 0xE0C080, true));
        g_GraSystem.GetPresentParameters().waitForRefresh = false;
        if (g_GraSystem.CreateDevice(nullptr, 0, 1024, 768) != 0) {
            state.SkipWithError(g_GraSystem.GetDeviceError().c_str());
            return;
        }
        ok_ = true;
    }
    // Layers hold plain texture pointers, so they are emptied before the textures go, and the
    // textures before the device.
    ~Scene() {
        g_DrawEffect.Clear();
        for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
        g_Textures.ReleaseAll();
        g_GraSystem.ReleaseDevice();
        g_SysMain.SetDataFolder(saved_);
        fs::remove_all(folder_);
    }
    bool Ok() const { return ok_; }

    // One frame as the application runs it, without a stage.
    static void Frame() {
        g_GraSystem.BeginFrame();
        g_Particles.StartRandom(0);
        g_Particles.Update();
        g_Anime.Update();
        g_Layers.UpdateAndDraw();
        g_GraSystem.EndFrame();
    }
    // The same pair of calls as the spiral's start, but with a default effect record.
    static void Background(const char* name) {
        g_DrawEffect.ShowFullCg(name, true, nullptr);
        g_DrawEffect.RunEffect(EffectRecord{});
    }
    // Each picture bounces between two corners of its own box.
    void KeepMoving() {
        for (int i = 0; i < kMovers; ++i) {
            LayerRecord& r = g_Layers.GetLayer(kMoverLayer + uint32_t(i));
            // A picture still in flight is left alone; one that has arrived, or was never made,
            // gets a new trip.
            if (r.inUse && r.Has(AnimMove)) continue;
            // 480 separates the two ends: left ends run from 0 to 380, right ends from 900 down to
            // 520. With more than 21 movers the ends would reach 480 and the direction test would
            // fail.
            const bool back = r.inUse && r.x > 480;
            LayerRecord cut;
            // Numbered from 0, while the lookup above reads kMoverLayer + i, so this relies on
            // CutIn adding that base.
            cut.number = uint32_t(i);
            cut.width = cut.height = 64;
            cut.x = back ? 900.0f - float(i * 20) : float(i * 20);
            cut.y = float(40 + i * 30);
            cut.targetX = back ? float(i * 20) : 900.0f - float(i * 20);
            cut.targetY = float(400 - i * 15);
            // Ranges from 1000 to 1703, so the trips do not all restart in the same frame.
            cut.endTime = 1000 + uint32_t(i) * 37;
            cut.animFlags = AnimMove;
            cut.alpha = 1;
            g_DrawEffect.CutIn(cut, "bMover");
        }
    }
    static bool Text() {
        const auto families = plat::Glyphs().FontFamilies();
        if (std::find(families.begin(), families.end(), plat::kFaceMsGothic) == families.end()) return false;
        std::strcpy(g_Config.GetData()->fontFace, plat::kFaceMsGothic);
        // 「茨の道を抜けた先に、古い洋館が見えてきた。」
        const char line[] = "\x81\x75\x88\xef\x82\xcc\x93\xb9\x82\xf0\x94\xb2\x82\xaf\x82\xbd\x90\xe6\x82\xc9"
                            "\x81\x41\x8c\xc3\x82\xa2\x97\x6d\x8a\xd9\x82\xaa\x8c\xa9\x82\xa6\x82\xc4\x82\xab"
                            "\x82\xbd\x81\x42\x81\x76";
        TextRequest request;
        TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, 40, 560, 1024, 100, 0, 14, 24, 24, 0);
        static uint16_t codes[kMaxTextChars];
        static char plain[TUFontControl::kPlainSize];
        static GlyphInfo infos[kMaxTextChars];
        // Layout comes first: DrawText reads the codes and plain text it fills.
        g_Font.LayoutText(line, codes, plain, 0, 24);
        g_Font.DrawText(request, codes, 0, plain, infos, 944, 3500, 12, 24, g_Config.GetData()->fontFace, 0, 0,
                        0, 0, 0, 0, 0);
        return true;
    }

private:
    fs::path folder_;
    std::string saved_;
    bool ok_ = false;
};

void MovingPictures(benchmark::State& state) {
    Scene scene(state);
    if (!scene.Ok()) return;
    Scene::Background("bOld");
    if (!Scene::Text()) state.SetLabel("no Japanese font: without the text line");
    scene.KeepMoving();
    for (int i = 0; i < 30; ++i) Scene::Frame();  // uploads and the first moves
    for (auto _ : state) {
        // Inside the timed loop, so the cost of restarting trips counts towards the frame.
        scene.KeepMoving();
        Scene::Frame();
    }
    // The Scene destructor does not clear text, so it is done here while the device still exists.
    g_Font.ClearText(0);
}

void SpiralTransition(benchmark::State& state) {
    Scene scene(state);
    if (!scene.Ok()) return;
    Scene::Background("bOld");
    // bOld is already showing, so the first transition goes to bNew; flipping after each start
    // keeps the two scenes different.
    bool next = true;
    auto start = [&] {
        g_DrawEffect.ShowFullCg(next ? "bNew" : "bOld", true, nullptr);
        EffectRecord spiral;
        spiral.kind = kEffectSpiral;
        spiral.duration = 1000;
        g_DrawEffect.RunEffect(spiral);
        next = !next;
    };
    start();
    for (int i = 0; i < 10; ++i) Scene::Frame();
    for (auto _ : state) {
        // Restarts as soon as a transition ends, so the timed frames stay within one; loading the
        // next picture is timed too.
        if (!g_DrawEffect.IsBusy()) start();
        Scene::Frame();
    }
}

// CPU of the whole process, the GL driver's threads included, and of the
// game's own thread alone.
BENCHMARK(MovingPictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(MovingPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(SpiralTransition)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(SpiralTransition)->Unit(benchmark::kMillisecond);

}  // namespace
