// The debug windows' share of a pass of the main loop, on the real platform:
// the game's frame (an empty layer table presented at once) alone, then with
// both debug windows of mode 6 shown, idle, and following the demo's script
// as if it changed a flag and reached a new source line every frame. Target:
// at most 1 ms a pass more than the game's frame alone. Measured here (Mesa
// llvmpipe, a loaded machine): idle windows add nothing measurable, busy
// ones 0.03 ms on the offscreen driver and 0.04 ms under Xvfb: they redraw
// at most ten times a second, and a pass that redraws stays under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/DebugWindowStart.h"
#include "app/GameWindowProc.h"
#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "platform/Platform.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysFlagWindow.h"

namespace fs = std::filesystem;

namespace {

enum class Windows { None, Idle, Busy };

// The demo's compiled scenario, debug records and source in a folder of
// their own, where the windows' position files may come and go.
class Bench {
public:
    explicit Bench(benchmark::State& state) {
        plat::UseReal();
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("bw-bench-debug-" + std::to_string(random()));
        fs::create_directories(folder_);
        for (const char* name : {"brw_sce.dat", "tudebug.bin", "brw_sce.txt"}) {
            std::error_code error;
            fs::copy_file(fs::path(BRAMBLE_GAME_DIR) / name, folder_ / name, fs::copy_options::overwrite_existing, error);
        }
        g_SysMain.Init("6");
        g_SysMain.SetDataFolder(folder_.string() + "/");
        static GameWindowProc procedure;
        if (!plat::Win().Create(g_SysMain.GetTitle(), 1024, 768, &procedure)) {
            state.SkipWithError("no game window");
            return;
        }
        plat::Win().Show();
        g_GraSystem.GetPresentParameters().waitForRefresh = false;
        if (g_GraSystem.CreateDevice(&plat::Win(), 0, 1024, 768) != 0) {
            state.SkipWithError(g_GraSystem.GetDeviceError().c_str());
            return;
        }
        if (!g_SceMain.Load("brw_sce", 6)) {
            state.SkipWithError("the demo's compiled scenario is missing");
            return;
        }
        ok_ = true;
    }
    ~Bench() {
        dbgwin::CloseDebugWindows();
        g_GraSystem.ReleaseDevice();
        plat::Win().Destroy();
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    bool Ok() const { return ok_; }

private:
    fs::path folder_;
    bool ok_ = false;
};

void Pass() {
    plat::Message m;
    while (plat::Win().PeekMessage(&m)) plat::Win().DispatchMessage(m);
    g_GraSystem.BeginFrame();
    g_Layers.UpdateAndDraw();
    g_GraSystem.EndFrame();
    dbgwin::DrawDebugWindows();
}

void MainLoopPass(benchmark::State& state) {
    Bench bench(state);
    if (!bench.Ok()) return;
    const auto windows = static_cast<Windows>(state.range(0));
    if (windows != Windows::None) {
        dbgwin::OpenDebugWindows(6);
        if (!g_FlagWindow.Exists() || !g_SceDebugWindow.Exists()) {
            state.SkipWithError("the platform made no debug window here");
            return;
        }
    }
    int32_t* flags = g_Save.GetData()->localFlags;
    uint16_t step = 0;
    Pass();
    for (auto _ : state) {
        if (windows == Windows::Busy) {
            ++step;
            flags[step % TUSysFlagWindow::kRowsPerPage] = step;
            g_FlagWindow.OnFlagChanged(TUSysFlagWindow::kLocalKind, step % TUSysFlagWindow::kRowsPerPage);
            g_SceDebugWindow.ShowLine(step % 250);
        }
        Pass();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Argument 0: no debug window; 1: both shown, nothing changes; 2: both
// shown, a flag and the source rows change every pass.
BENCHMARK(MainLoopPass)->ArgName("windows")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
