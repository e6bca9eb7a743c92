// Program entry. Until the window exists this runs the foundation's
// self-check on the game folder.
#include <cstdio>

#include "foundation/GRandom.h"
#include "platform/Platform.h"

int main() {
    GRandom::Seed(plat::Time().TimeGetTime());
    std::printf("Brambleway Ver 1.00.00\n");
    bool ok = plat::Files().IsDirectory(".");
    std::printf("self-check: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
