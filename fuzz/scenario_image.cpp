// A scenario image as the loader takes it after unscrambling: check it,
// then run it a bounded number of steps in play and scan mode.
#include <cstddef>
#include <cstdint>

#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "scenario/PlaySubState.h"
#include "scenario/SceQuietHost.h"
#include "scenario/TUSceMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SceQuietHost host("/tmp/");
    static TUSceMain* sce = [] {
        auto* s = new TUSceMain;
        s->SetHost(&host);
        s->Log().SetPath("/dev/null");
        s->SetRunStepLimit(2000);
        return s;
    }();
    host.Reset();
    g_Save.ResetState();
    if (size > sce::kImageLimit || !sce->LoadImage(data, static_cast<uint32_t>(size))) return 0;
    for (int run = 0; run < 20; ++run) {
        if (host.GetSubState() == PlaySub::Choice) {
            host.Reset();
            sce->RunToCase(1 + run % 3);
        }
        host.Reset();
        sce->Run(0);
    }
    sce->Jump(sce->CodeEnd() - 1);
    return 0;
}
