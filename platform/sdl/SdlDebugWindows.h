#pragma once
// The debug windows on SDL windows of their own, drawn with Dear ImGui
// through one GL context of theirs, made current on each window in turn.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/DebugWindows.h"
#include "platform/imgui/DebugFontAtlas.h"
#include "platform/imgui/ImGuiGlRenderer.h"
#include "platform/sdl/SdlDebugWindow.h"

namespace plat::sdl {

class SdlDebugWindows : public DebugWindows {
public:
    SdlDebugWindows();
    ~SdlDebugWindows() override;
    SdlDebugWindows(const SdlDebugWindows&) = delete;
    SdlDebugWindows& operator=(const SdlDebugWindows&) = delete;

    DebugWindowView* Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) override;
    void Destroy(DebugWindowView* window) override;
    void Draw() override;

private:
    bool EnsureContext(SDL_Window* window);
    bool EnsureFont(int pixelHeight);
    void Take(const SDL_Event& e);
    void Step(SdlDebugWindow& w, uint32_t nowMs, std::vector<SdlDebugWindow*>* toShow);
    void Dispatch(SdlDebugWindow& w, const std::vector<SdlDebugWindow::Action>& actions);
    void Present(SdlDebugWindow& w);
    void UpdateTextInput();

    std::vector<std::unique_ptr<SdlDebugWindow>> windows_;
    imgui::DebugFontAtlas fonts_;
    imgui::ImGuiGlRenderer renderer_;
    SDL_GLContext context_ = nullptr;
    bool drawing_ = false;
    bool textInputOurs_ = false;
};

}  // namespace plat::sdl
