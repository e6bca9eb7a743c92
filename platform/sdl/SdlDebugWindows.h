#pragma once
// The debug windows on SDL2 windows of their own, drawn with Dear ImGui.
#include "platform/DebugWindows.h"

namespace plat::sdl {

class SdlDebugWindows : public DebugWindows {
public:
    DebugWindowView* Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) override;
    void Destroy(DebugWindowView* window) override;
    void Draw() override;
};

}  // namespace plat::sdl
