/*
 * Puts the engine's globals back by calling each one's own clearing method, in an order that lets
 * users of a resource go before its store.
 */
#include "app/EngineReset.h"

#include "app/Globals.h"
#include "app/TUInputControl.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontNameList.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSysFlagWindow.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

// The movie first (it holds a layer and a texture); the layers let go of
// their textures before the store empties.
void ResetEngineForTest() {
    g_Movie.Stop(0);
    g_Input.ClearKey();
    g_Input.ResetMouse();
    g_Input.ClearHitAreas();
    // Each layer slot is cleared, whatever group it belongs to, before ReleaseAll runs.
    for (uint32_t n = 0; n < TU2DLayerControl::kLayerCount; ++n) g_Layers.GetLayer(n).ClearSlot();
    g_Textures.ReleaseAll();
    g_Anime.StopAll();
    g_Anime.CancelPending();
    g_DrawEffect.Clear();
    g_Message.ClearBacklog();
    g_Save.ResetState();
    g_Config.SetDefaults();
    // A count of -1 is also what the restore's ClearScreen sets to take a choice away.
    g_Select.SetCount(-1);
    g_Ui.Clear();
    g_SystemBox.Clear();
    g_FontNames.Clear();
    g_ScreenMode.Reset();
    // The null views and empty spans replace what OpenDebugWindows handed over, including the
    // spans over the save and system records.
    g_FlagWindow.Init(nullptr, {}, {});
    g_SceDebugWindow.Init(nullptr, nullptr);
}
