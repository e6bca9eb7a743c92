#include "platform/gl/GlSurface.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/gl/GlWindow.h"

namespace plat::gl {
namespace {

SDL_Window* g_gameWindow = nullptr;
std::atomic<bool> g_exposed{false};

// The software rasteriser wakes all its workers for every draw it runs,
// however small: with one per core, a click wait whose frames change a
// 32-pixel cursor costs more in wake-ups than in drawing. Four keep a
// full-screen transition at the display's rate; a setting of the player's
// own always wins.
constexpr char kSoftwareRasteriserThreads[] = "4";

}  // namespace

void LimitSoftwareRasteriser() { setenv("LP_NUM_THREADS", kSoftwareRasteriserThreads, 0); }

void SetGlWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The device draws into a back buffer of its own, with its own depth
    // and stencil; the window only ever receives that buffer's colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void SetGameGlWindow(SDL_Window* window) { g_gameWindow = window; }

SDL_Window* GameGlWindow() { return g_gameWindow; }

void NoteWindowExposed() { g_exposed.store(true); }

bool TakeWindowExposed() { return g_exposed.exchange(false); }

std::unique_ptr<GlSurface> GlSurface::Open(int width, int height, std::string* error) {
    std::unique_ptr<GlSurface> s(new GlSurface);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    s->videoStarted_ = true;
    SetGlWindowAttributes();
    s->window_ = GameGlWindow();
    if (!s->window_) {
        s->window_ = SDL_CreateWindow("brambleway", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        s->ownsWindow_ = s->window_ != nullptr;
    }
    if (!s->window_) {
        *error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    s->context_ = SDL_GL_CreateContext(s->window_);
    if (!s->context_) {
        *error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    s->MakeCurrent();
    return s;
}

GlSurface::~GlSurface() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlSurface::MakeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }

void GlSurface::DrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

void GlSurface::Swap() const { SDL_GL_SwapWindow(window_); }

int GlSurface::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

bool GlSurface::KeepsBackBuffer(const char* renderer) const {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !renderer) return false;
    if (std::strcmp(driver, "offscreen") == 0) return true;
    const bool software = std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe");
    return software && std::strcmp(driver, "x11") == 0;
}

}  // namespace plat::gl
