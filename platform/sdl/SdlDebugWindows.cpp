#include "platform/sdl/SdlDebugWindows.h"

namespace plat::sdl {

// Not drawn yet: the engine runs as without a display for them.
DebugWindowView* SdlDebugWindows::Create(const DebugWindowTemplate&, DebugWindowProc*) { return nullptr; }

void SdlDebugWindows::Destroy(DebugWindowView*) {}

void SdlDebugWindows::Draw() {}

}  // namespace plat::sdl
