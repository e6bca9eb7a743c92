#include "app/IdleWait.h"

#include <algorithm>

#include "app/DebugWindowStart.h"
#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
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
           g_SysMain.IsVoicePlaying() || g_SysMain.IsBgmFading() || g_SysMain.HasPendingTrack() ||
           dbgwin::AnyDebugWindowOpen();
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
    const uint32_t wait = IdleWaitMs(plat::Time().TimeGetTime());
    if (wait == 0) return;
    // Stream ticks are posted quietly: what ends the wait needs a frame.
    plat::Win().WaitMessage(wait);
    g_GraSystem.SkipIdleTime(plat::Time().TimeGetTime());
}

}  // namespace idle
