/*
 * Opens, draws and closes the two debug windows on the global window objects. Opening goes in
 * three steps: the platform creates a view from a template, Init ties the window object to that
 * view and its data, and Open gets the path of the position file in the data folder. Drawing and
 * closing work on the same two objects.
 */
#include "app/DebugWindowStart.h"

#include <span>
#include <string>

#include "app/Globals.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "platform/Platform.h"
#include "scenario/FlagWindowTemplate.h"
#include "scenario/SceDebugWindowTemplate.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysFlagWindow.h"

namespace dbgwin {
namespace {

constexpr const char* kFlagPositionFile = "FlagDebugWindowSetting.ini";
constexpr const char* kScenePositionFile = "SceDebugWindowSetting.ini";

// Mode 6 is in both tests, so it opens both windows.
bool OpensFlagWindow(int mode) { return mode == 1 || mode == 6; }
bool OpensSceneWindow(int mode) { return mode == 5 || mode == 6; }

void OpenFlagWindow() {
    plat::DebugWindowView* view = plat::DebugWins().Create(FlagWindowTemplate(), &g_FlagWindow);
    // The scenario addresses the first 800 of the system record's flags.
    std::span<int32_t> global = std::span(g_Config.GetData()->globalFlags).first(kScenarioFlagCount);
    // The window gets the live arrays of the save and system records, not copies, so both records
    // must outlive its use of them.
    g_FlagWindow.Init(view, g_Save.GetData()->localFlags, global);
    g_FlagWindow.Open(g_SysMain.GetDataFolder() + kFlagPositionFile);
}

void OpenSceneWindow() {
    plat::DebugWindowView* view = plat::DebugWins().Create(SceDebugWindowTemplate(), &g_SceDebugWindow);
    // The source line is looked up through g_SceMain at each call, so the window needs no copy of
    // the scenario.
    g_SceDebugWindow.Init(view, [](int i) { return g_SceMain.GetSourceLine(i); });
    g_SceDebugWindow.Open(g_SysMain.GetDataFolder() + kScenePositionFile);
}

}  // namespace

void OpenDebugWindows(int mode) {
    if (OpensFlagWindow(mode)) OpenFlagWindow();
    if (OpensSceneWindow(mode)) OpenSceneWindow();
    // A new window takes the keyboard; the game keeps it.
    if (AnyDebugWindowOpen()) plat::Win().Focus();
}

bool AnyDebugWindowOpen() { return g_FlagWindow.Exists() || g_SceDebugWindow.Exists(); }

void DrawDebugWindows() {
    if (!AnyDebugWindowOpen()) return;
    // The flag window is synchronised before the platform draws, so that the drawing shows this
    // pass's state.
    g_FlagWindow.Sync();
    plat::DebugWins().Draw();
}

void CloseDebugWindows() {
    g_FlagWindow.Close();
    g_SceDebugWindow.Close();
}

}  // namespace dbgwin
