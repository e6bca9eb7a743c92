/*
 * Runs the set of debug windows: hands incoming events to them by window id, and in each Draw
 * steps them, calls their procedures and shows the ones with a new picture. Events only queue up
 * through Take; the procedures are called from Draw. A single GL context, made for the first
 * window, serves them all, and KeepCurrentGl restores the caller's context around its use. While
 * Draw runs, a destroyed window is only marked, then erased at the end, so references held during
 * the pass stay good.
 */
#include "platform/sdl/SdlDebugWindows.h"

#include <algorithm>

#include "platform/TextCodec.h"
#include "platform/gl/GlWindow.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/WindowEventRoute.h"

namespace plat::sdl {
namespace {

// Puts back whatever GL context was current (the game's) when it goes.
class KeepCurrentGl {
public:
    KeepCurrentGl() : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {}
    // With no context current beforehand, both arguments are null, which in SDL leaves none
    // current.
    ~KeepCurrentGl() { SDL_GL_MakeCurrent(context_ ? window_ : nullptr, context_); }
    KeepCurrentGl(const KeepCurrentGl&) = delete;
    KeepCurrentGl& operator=(const KeepCurrentGl&) = delete;

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

SdlDebugWindows::SdlDebugWindows() {
    SetOtherWindowSink([this](const SDL_Event& e) { Take(e); });
}

SdlDebugWindows::~SdlDebugWindows() {
    // The sink's lambda holds this object, so it is taken out before the windows it would reach go
    // away.
    SetOtherWindowSink(nullptr);
    windows_.clear();
    if (context_) SDL_GL_DeleteContext(context_);
}

DebugWindowView* SdlDebugWindows::Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) {
    if (tmpl.clientWidth <= 0 || tmpl.clientHeight <= 0 || tmpl.fontHeight <= 0 || !EnsureVideo()) return nullptr;
    gl::SetGlWindowAttributes();
    const std::string caption = Utf8FromCp932(tmpl.caption);
    SDL_Window* native =
        SDL_CreateWindow(caption.c_str(), 0, 0, tmpl.clientWidth, tmpl.clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!native) return nullptr;
    {
        KeepCurrentGl keep;
        // Setting up the renderer and uploading the atlas need a current context. No
        // SdlDebugWindow owns the native window yet, so a failure must destroy it here.
        if (!EnsureContext(native) || !EnsureFont(tmpl.fontHeight)) {
            SDL_DestroyWindow(native);
            return nullptr;
        }
    }
    windows_.push_back(std::make_unique<SdlDebugWindow>(native, tmpl, procedure, &fonts_));
    return windows_.back().get();
}

bool SdlDebugWindows::EnsureContext(SDL_Window* window) {
    // Later windows share the first one's context and only make it current.
    if (context_) return SDL_GL_MakeCurrent(window, context_) == 0;
    context_ = SDL_GL_CreateContext(window);
    if (!context_) return false;
    if (!renderer_.Init()) {
        // Dropping the context lets the next Create start afresh, instead of finding a context
        // whose renderer was never set up.
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

// Needs the context current.
bool SdlDebugWindows::EnsureFont(int pixelHeight) {
    if (!fonts_.Want(pixelHeight)) return true;
    // Without the Japanese face the windows still work, in ImGui's font.
    fonts_.Build();
    if (!fonts_.Atlas()->IsBuilt()) return false;
    renderer_.UploadAtlas(fonts_.Atlas());
    return true;
}

void SdlDebugWindows::Destroy(DebugWindowView* window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](const auto& w) { return w.get() == window; });
    if (it == windows_.end()) return;
    if (drawing_) {
        (*it)->MarkDead();
    } else {
        windows_.erase(it);
    }
}

void SdlDebugWindows::Take(const SDL_Event& e) {
    const uint32_t id = EventWindowId(e);
    for (const auto& w : windows_) {
        if (w->Id() != id || w->Dead()) continue;
        // A click gives a window the keyboard, as on a desktop with a window
        // manager, so that its edit fields take the typing.
        if (e.type == SDL_MOUSEBUTTONDOWN && SDL_GetKeyboardFocus() != w->Native() && !IsHeadless()) {
            SDL_SetWindowInputFocus(w->Native());
        }
        w->Take(e);
    }
}

void SdlDebugWindows::Draw() {
    if (windows_.empty()) return;
    drawing_ = true;
    const uint32_t now = SDL_GetTicks();
    std::vector<SdlDebugWindow*> toShow;
    // By index: a procedure may create a window.
    for (size_t i = 0; i < windows_.size(); ++i) {
        // A Create in here may reallocate the vector, but the windows are held by pointer and stay
        // put, so the entries in toShow remain valid.
        if (!windows_[i]->Dead()) Step(*windows_[i], now, &toShow);
    }
    if (!toShow.empty()) {
        KeepCurrentGl keep;
        for (SdlDebugWindow* w : toShow) {
            // A procedure run after a window was stepped may have hidden or destroyed it.
            if (!w->Dead() && w->IsWindowShown()) Present(*w);
        }
    }
    drawing_ = false;
    std::erase_if(windows_, [](const auto& w) { return w->Dead(); });
    UpdateTextInput();
}

void SdlDebugWindows::Step(SdlDebugWindow& w, uint32_t nowMs, std::vector<SdlDebugWindow*>* toShow) {
    std::vector<SdlDebugWindow::Action> actions;
    bool drew = w.Step(nowMs, SdlDebugWindow::Pace::Reading, &actions);
    DebugWindowProc* proc = w.Procedure();
    // The window is hidden before OnClose, so the procedure can still show it again. If it stays
    // hidden, Dispatch drops the actions gathered in this step.
    if (w.TakeCloseRequest() && w.IsWindowShown()) {
        w.ShowWindow(false);
        if (proc) proc->OnClose();
    }
    Dispatch(w, actions);
    // What the procedure did about the user's input shows in this frame too
    // (a clicked flag's editor), not at the reading pace.
    if (!actions.empty() && !w.Dead()) {
        actions.clear();
        // This happens once per Draw: what the procedure does about actions from this second step
        // waits for the next one.
        drew = w.Step(nowMs, SdlDebugWindow::Pace::Now, &actions) || drew;
        Dispatch(w, actions);
    }
    if (drew) toShow->push_back(&w);
}

void SdlDebugWindows::Dispatch(SdlDebugWindow& w, const std::vector<SdlDebugWindow::Action>& actions) {
    DebugWindowProc* proc = w.Procedure();
    for (const auto& a : actions) {
        // Tested before each action, since the one before it may have hidden or destroyed the
        // window.
        if (!proc || w.Dead() || !w.IsWindowShown()) break;
        if (a.kind == SdlDebugWindow::Action::Kind::Command) {
            proc->OnCommand(a.id);
        } else {
            proc->OnClick(a.x, a.y);
        }
    }
}

void SdlDebugWindows::Present(SdlDebugWindow& w) {
    if (SDL_GL_MakeCurrent(w.Native(), context_) != 0) return;
    // The game waits for the refresh; these windows never do.
    if (w.TakeFirstPresent()) SDL_GL_SetSwapInterval(0);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w.Native(), &width, &height);
    renderer_.Render(w.DrawData(), width, height, imgui::DebugWindowUi::kBackground);
    SDL_GL_SwapWindow(w.Native());
}

void SdlDebugWindows::UpdateTextInput() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    // Text input is one switch for all of SDL, so it is touched only when the wish changes, and
    // stopped only if it was started here.
    const bool want = std::any_of(windows_.begin(), windows_.end(), [focus](const auto& w) {
        return w->Native() == focus && w->HasEdit() && w->IsWindowShown();
    });
    if (want && !textInputOurs_) {
        SDL_StartTextInput();
        textInputOurs_ = true;
    } else if (!want && textInputOurs_) {
        SDL_StopTextInput();
        textInputOurs_ = false;
    }
}

}  // namespace plat::sdl
