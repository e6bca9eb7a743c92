// Program entry. Until the window exists this runs the foundation's
// self-check on the game folder; the compile modes 2 (definition file and
// scenario) and 4 (definition file) compile and end.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "foundation/GRandom.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"

namespace {

// Exit status 0 when every compile of the mode succeeded; the game never
// starts in these modes.
int RunCompileMode(int mode, const std::string& commandLine) {
    g_SysMain.Init(commandLine.c_str());
    g_SysMain.SetDataFolder(TUSysMain::FolderOf(plat::Host().ModuleFileName()));
    bool defined = g_SceSystem.Load("brw_define", mode);
    if (mode == 4) return g_SceSystem.LastCompileOk() ? 0 : 1;
    if (!defined) return 1;
    g_SceMain.Reset();
    g_SceMain.Load("brw_sce", mode);
    return g_SceMain.LastCompile() == TUSceMain::CompileResult::Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    GRandom::Seed(plat::Time().TimeGetTime());
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    int mode = std::atoi(commandLine.c_str());
    if (mode == 2 || mode == 4) return RunCompileMode(mode, commandLine);
    std::printf("Brambleway Ver 1.00.00\n");
    bool ok = plat::Files().IsDirectory(".");
    std::printf("self-check: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
