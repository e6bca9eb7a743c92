#pragma once
// One debug window on an SDL window of its own: the view the engine talks
// to, the input routed to it, and its UI run over that input.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/DebugWindows.h"
#include "platform/imgui/DebugWindowUi.h"

namespace plat::sdl {

class SdlDebugWindow : public DebugWindowView {
public:
    using Action = imgui::DebugWindowUi::Action;

    // Takes the window over.
    SdlDebugWindow(SDL_Window* window, const DebugWindowTemplate& tmpl, DebugWindowProc* procedure,
                   imgui::DebugFontAtlas* fonts);
    ~SdlDebugWindow() override;
    SdlDebugWindow(const SdlDebugWindow&) = delete;
    SdlDebugWindow& operator=(const SdlDebugWindow&) = delete;

    void SetText(int id, const std::string& text) override;
    std::string GetText(int id) const override { return ui_.GetText(id); }
    void ShowControl(int id, bool shown) override;
    void FocusEdit(int id) override;
    void ShowWindow(bool shown) override;
    bool IsWindowShown() const override { return shown_; }
    DebugWindowRect GetRect() const override;
    void SetRect(const DebugWindowRect& rect) override;
    bool IsOnScreen(int x, int y) const override;

    SDL_Window* Native() const { return window_; }
    uint32_t Id() const { return id_; }
    DebugWindowProc* Procedure() const { return procedure_; }
    bool HasEdit() const { return ui_.HasEdit(); }
    // Destroyed from inside a procedure: it goes at the end of the draw.
    bool Dead() const { return dead_; }
    void MarkDead();

    // An event of this window, kept for the next Step.
    void Take(const SDL_Event& e);
    // Reading: a change of content alone is drawn at most every
    // kContentRedrawMs. Now: at once.
    enum class Pace { Reading, Now };
    // Runs the UI over the input taken so far: one frame per button or key
    // change (ImGui sees one state per frame), then the frames a change of
    // content asked for, at the pace given. True when there is a new
    // picture to show.
    bool Step(uint32_t nowMs, Pace pace, std::vector<Action>* out);
    // The close box was pressed since the last call.
    bool TakeCloseRequest();
    ImDrawData* DrawData() { return ui_.DrawData(); }
    // The drawable's swap interval is set once.
    bool TakeFirstPresent();

private:
    // How often a change of content alone is drawn.
    static constexpr uint32_t kContentRedrawMs = 100;
    // A focus request is granted in the frame after it is made.
    static constexpr int kFocusFrames = 2;

    void Redraw(int frames = 1) { framesDue_ = std::max(framesDue_, frames); }
    // Feeds one event to the UI; true when it changed a button or key.
    bool Feed(const SDL_Event& e);
    bool FeedKey(const SDL_KeyboardEvent& k);
    void FeedWindowEvent(const SDL_WindowEvent& w);
    void RunFrame(uint32_t nowMs, std::vector<Action>* out);

    SDL_Window* window_;
    uint32_t id_;
    DebugWindowProc* procedure_;
    imgui::DebugWindowUi ui_;
    std::vector<SDL_Event> pending_;
    int framesDue_ = 1;
    uint32_t lastFrameMs_ = 0;
    bool shown_ = false;
    bool closeRequested_ = false;
    bool dead_ = false;
    bool presented_ = false;
};

}  // namespace plat::sdl
