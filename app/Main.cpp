// Program entry. The words after the program's name form the command line
// the game reads its mode from; the compile modes 2 (definition file and
// scenario) and 4 (definition file) compile and end without a window, with
// exit status 0 when every compile succeeded.
#include <cstdlib>
#include <string>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "app/WinMain.h"
#include "foundation/GRandom.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"

namespace {

int RunCompileMode(int mode, const std::string& commandLine) {
    GRandom::Seed(plat::Time().TimeGetTime());
    g_SysMain.Init(commandLine.c_str());
    bool defined = g_SceSystem.Load("brw_define", mode);
    if (mode == 4) return g_SceSystem.LastCompileOk() ? 0 : 1;
    if (!defined) return 1;
    g_SceMain.Reset();
    g_SceMain.Load("brw_sce", mode);
    return g_SceMain.LastCompile() == TUSceMain::CompileResult::Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    plat::PrepareProcess();
    // Every game file lives beside the executable, wherever it was started
    // from.
    plat::Files().UseProgramFolder();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    const int mode = std::atoi(commandLine.c_str());
    if (mode == 2 || mode == 4) return RunCompileMode(mode, commandLine);
    return WinMain(commandLine.c_str());
}
