#include "app/IdleWait.h"

#include <algorithm>

#include "app/DebugWindowStart.h"
#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/WndProc.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "screens/TUStage.h"

namespace idle {
namespace {

// What changes the picture or the sound from frame to frame by itself.
bool RunsOnTheClock() {
    return g_Layers.IsAnyAnimating() || g_DrawEffect.IsBusy() || g_Movie.HasGraph() ||
           TUOtherEffect::StartsAtRandom(g_Save.GetData()->particleMode) || g_SysMain.IsWaiting() ||
           g_SysMain.IsVoicePlaying() || g_SysMain.HasPendingTrack() || dbgwin::AnyDebugWindowOpen();
}

// Waits up to timeoutMs and dispatches what came. True when that was no
// more than the music's stream ticks, which change nothing on screen: the
// wait can go on without a frame. Anything else is left to the main loop's
// drain after its first message.
bool OnlyStreamTicksCame(uint32_t timeoutMs) {
    plat::Window& w = plat::Win();
    w.WaitMessage(timeoutMs);
    plat::Message m;
    while (w.PeekMessage(&m)) {
        w.DispatchMessage(m);
        if (m.message != kStreamTimerMessage) return false;
    }
    return true;
}

}  // namespace

uint32_t IdleWaitMs(uint32_t now) {
    TUStage* stage = g_SysMain.GetCurrentStage();
    // A frame that drew more than an animation step may be part of a change
    // nothing here knows of: the next one comes at the display's rate.
    const bool unexplained = g_GraSystem.LastFrameDrew() && !g_Anime.SteppedLastUpdate();
    if (unexplained || !stage || !stage->WaitsForInput() || RunsOnTheClock()) return 0;
    return std::min(kIdleWaitCapMs, g_Anime.MsToNextStep(now));
}

void WaitWhileIdle() {
    uint32_t now = plat::Time().TimeGetTime();
    const uint32_t wait = IdleWaitMs(now);
    if (wait == 0) return;
    const uint32_t until = now + wait;
    while (OnlyStreamTicksCame(until - now)) {
        now = plat::Time().TimeGetTime();
        if (static_cast<int32_t>(until - now) <= 0) break;
    }
    g_GraSystem.SkipIdleTime(plat::Time().TimeGetTime());
}

}  // namespace idle
