#include "app/WinMain.h"

#include <cstdlib>
#include <cstring>

#include "app/DebugWindowStart.h"
#include "app/GameWindowProc.h"
#include "app/IdleWait.h"
#include "app/Globals.h"
#include "graphics/PictureLayer.h"
#include "app/StageIds.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUUserInterface.h"
#include "foundation/AppTexts.h"
#include "foundation/GRandom.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontNameList.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUTextureControl.h"
#include "platform/EndSignals.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "screens/TUStage.h"
#include "screens/TUStagePlay.h"

namespace {

struct BaseLayer {
    uint32_t number;
    const char* texture;
    float x;
    uint32_t width, srcSize, repeatY;
};

// The backdrop under every picture and the two side bars of the wide mode.
constexpr BaseLayer kBaseLayers[] = {
    {kBackdropLayer, "bgb", 0, 1024, 0, 0},
    {kSideBarLayers[0], "pWall", -kWideShift, 128, 128, 6},
    {kSideBarLayers[1], "pWall", 1024, 128, 128, 6},
};

// The backdrop's pictures are decoded while the window and the device are
// made, and the installed fonts found, so that neither waits for the other.
void PrepareInBackground() {
    plat::Glyphs().Prepare();
    for (const BaseLayer& b : kBaseLayers) g_Textures.PrefetchPicture(b.texture);
}

// The two side bars share one picture: a missing one is told once.
bool FirstUseOfTexture(const BaseLayer& layer) {
    for (const BaseLayer& b : kBaseLayers) {
        if (std::strcmp(b.texture, layer.texture) == 0) return &b == &layer;
    }
    return true;
}

void CreateBaseLayers() {
    for (const BaseLayer& b : kBaseLayers) {
        const bool firstUse = FirstUseOfTexture(b);
        SetPictureLayer({.number = b.number, .group = kGroupBase, .x = b.x, .width = b.width, .height = 768,
                         .srcWidth = b.srcSize ? b.srcSize : b.width, .srcHeight = b.srcSize ? b.srcSize : 768,
                         .repeatY = b.repeatY, .texture = g_Textures.LoadTexture(nullptr, b.texture, 0, firstUse),
                         .textureName = b.texture});
    }
}

// What a start that cannot go on ends with; the player has been told why.
constexpr int kStartFailed = 1;

bool TellStartFailure(AppText why) {
    plat::MessageBoxes().Show(g_SysMain.GetTitle(), AppTextOf(why), plat::MB_OK | plat::MB_ICONERROR);
    return false;
}

// The desktop must hold the 1024x768 screen; without any display (all
// zero) there is nothing to play on.
bool DisplayIsLargeEnough() {
    const plat::DisplayMode desktop = plat::Displays().Desktop();
    if (desktop == plat::DisplayMode{}) return TellStartFailure(AppText::NoDisplay);
    if (desktop.width >= 1024 && desktop.height >= 768) {
        g_ScreenMode.CheckDisplayResolution();
        return true;
    }
    plat::MessageBoxes().Show(g_SysMain.GetTitle(), AppTextOf(AppText::ScreenTooSmall), plat::MB_OK);
    return false;
}

void PumpMessages() {
    plat::Window& w = plat::Win();
    plat::Message m;
    while (w.PeekMessage(&m)) w.DispatchMessage(m);
}

// The game window, detached from the input method, shown and focused.
bool OpenWindow(plat::WindowProc* procedure) {
    plat::Window& w = plat::Win();
    if (!w.Create(g_SysMain.GetTitle(), g_SysMain.GetScreenWidth(), g_SysMain.GetScreenHeight(), procedure)) {
        return false;
    }
    w.DetachInputMethod();
    w.Show();
    w.Focus();
    return true;
}

// The saved screen mode is re-applied by the screen-mode setters, each of
// which does nothing when the record already holds its mode.
void ApplySavedScreenMode() {
    uint8_t& saved = g_Config.GetData()->screenMode;
    const int mode = saved;
    saved = TUScreenMode::kWindow;
    if (mode == TUScreenMode::kFull) g_SysMain.SetFullScreen();
    if (mode == TUScreenMode::kWide) g_SysMain.SetWideFullScreen();
}

void LoadRecords() {
    g_Save.ReadFile();
    g_Config.SetDefaults();
    g_Config.Load();
    ApplySavedScreenMode();
}

// The definition file, then the scenario (compiled first in the modes that
// ask); a failure ends the start without writing the files.
bool LoadScenario(int mode) {
    // The loaders name a missing or damaged compiled file in their own box;
    // a failed compile leaves its reasons in the log.
    if (!g_SceSystem.Load("brw_define", mode)) {
        const bool compiled = mode == 3 && plat::Files().IsFile(g_SysMain.GetDataFolder() + "brw_define.txt");
        return compiled && !g_SceSystem.LastCompileOk() ? TellStartFailure(AppText::CompileFailed) : false;
    }
    if (!g_SceMain.Load("brw_sce", mode)) {
        return g_SceMain.LastCompile() == TUSceMain::CompileResult::Failed ? TellStartFailure(AppText::CompileFailed)
                                                                         : false;
    }
    // Stored resume and return offsets must lie inside this code.
    g_Save.SetCodeLimit(g_SceMain.CodeEnd() + 1);
    return true;
}

void SetUpScreen(int mode) {
    dbgwin::OpenDebugWindows(mode);
    // The message window's own set-up comes with it; the fonts it offers
    // are enumerated here.
    g_FontNames.Enumerate();
    g_Particles.Reset();
    g_Ui.Clear();
    g_Config.CheckFont(g_FontNames.GetNames());
    CreateBaseLayers();
    // The 1 ms timer resolution needs nothing here.
}

void ShutDown() {
    // The 1 ms timer resolution needs no restoring.
    dbgwin::CloseDebugWindows();
    g_Config.Save();
    g_SysMain.DeleteThumbnailFile();
    g_Textures.ReleaseAll();
    for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.HideLayer(n);
    g_Layers.RemoveAllLayers();
    g_SysMain.DeleteStages();
    g_GraSystem.ReleaseDevice();
    plat::Win().Destroy();
}

}  // namespace

uint64_t FrameLimitFromEnvironment() {
    const char* text = std::getenv("BRAMBLE_FRAME_LIMIT");
    return text ? std::strtoull(text, nullptr, 10) : 0;
}

void RunMainLoop(uint64_t frameLimit) {
    plat::Window& w = plat::Win();
    plat::Message m;
    uint64_t frames = 0;
    auto frame = [&] {
        g_SysMain.RunFrame();
        dbgwin::DrawDebugWindows();
        if (frameLimit && ++frames >= frameLimit) g_SysMain.SetStage(kStageQuit);
    };
    while (g_SysMain.GetStage() != kStageQuit) {
        TUStage* stage = g_SysMain.GetCurrentStage();
        if (stage && stage->GetMode() == PlayMode::Backlog) {
            bool any = false;
            while (g_SysMain.GetStage() != kStageQuit && w.PeekMessage(&m)) {
                w.DispatchMessage(m);
                frame();
                any = true;
            }
            if (!any) frame();
        } else {
            PumpMessages();
            frame();
            idle::WaitWhileIdle();
        }
    }
}

int WinMain(const char* commandLine) {
    plat::CatchEndSignals();
    GRandom::Seed(plat::Time().TimeGetTime());
    g_SysMain.Init(commandLine);
    switch (plat::SingleInstance().Acquire(g_SysMain.GetTitle())) {
        case plat::LockResult::Acquired: break;
        case plat::LockResult::HeldElsewhere: return 0;  // the game runs already
        case plat::LockResult::Unavailable:
            TellStartFailure(AppText::NoInstanceLock);
            return kStartFailed;
    }
    if (!DisplayIsLargeEnough()) return kStartFailed;
    const int mode = std::atoi(commandLine ? commandLine : "");
    PrepareInBackground();
    g_SceMain.Reset();
    static GameWindowProc procedure;
    if (!OpenWindow(&procedure)) {
        TellStartFailure(AppText::NoWindow);
        return kStartFailed;
    }
    g_SysMain.LocateVoiceArchive();
    g_SysMain.LocateMovieFolder();
    if (g_GraSystem.CreateDevice(&plat::Win(), 0, g_SysMain.GetScreenWidth(), g_SysMain.GetScreenHeight()) != 0) {
        // Every frame needs the device: end here, as the failed device said
        // in its message box, with a failure status.
        g_GraSystem.ReleaseDevice();
        plat::Win().Destroy();
        return kStartFailed;
    }
    // screen modes: apply the window mode the display check left.
    LoadRecords();
    if (!LoadScenario(mode)) {
        g_GraSystem.ReleaseDevice();
        plat::Win().Destroy();
        return kStartFailed;
    }
    SetUpScreen(mode);
    PumpMessages();
    plat::CloseOnEndSignals();
    RunMainLoop(FrameLimitFromEnvironment());
    ShutDown();
    return 0;
}
