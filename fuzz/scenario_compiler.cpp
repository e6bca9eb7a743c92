// The script compiler on arbitrary source. Whatever it compiles must load
// and run: the compiler and the image check share one opcode table.
#include <cstddef>
#include <cstdint>

#include "app/Globals.h"
#include "app/TUSysSave.h"
#include "foundation/GFileAnalyzeCpp.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceQuietHost.h"
#include "scenario/TUSceCompiler.h"
#include "scenario/TUSceMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SceQuietHost host("/tmp/");
    static SceCompileLog log;
    // Built once and kept for the whole process, so whatever an input changes here or in g_Save
    // has to be reset before the next script runs.
    static TUSceMain* sce = [] {
        log.SetPath("/dev/null");
        auto* s = new TUSceMain;
        s->SetHost(&host);
        s->Log().SetPath("/dev/null");
        s->SetRunStepLimit(2000);
        return s;
    }();
    if (size > 200000) return 0;
    GFileAnalyzeCpp scanner;
    scanner.Alloc(static_cast<uint32_t>(size));
    if (size) scanner.WriteMem(data, static_cast<uint32_t>(size));
    scanner.Seek(0);
    scanner.SetLine(0);
    log.Restart();
    TUSceCompiler compiler(scanner, log, host);
    // Refused source is a normal result. Only an image that the compiler produced and LoadImage
    // then rejects is a failure, and it traps.
    if (!compiler.Compile()) return 0;
    const std::vector<uint8_t>& image = compiler.Image();
    if (!sce->LoadImage(image.data(), static_cast<uint32_t>(image.size()))) __builtin_trap();
    host.Reset();
    g_Save.ResetState();
    // Only the host is reset between runs; g_Save is not, so later runs start from the state the
    // earlier ones left.
    for (int run = 0; run < 5; ++run) {
        host.Reset();
        sce->Run(0);
    }
    return 0;
}
