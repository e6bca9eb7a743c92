#pragma once
// The window the device presents into and the GL context on it.
#include <SDL.h>

#include <memory>
#include <string>

namespace plat::gl {

class GlSurface {
public:
    // The game window when one is registered, else a hidden window of the
    // given size. Null with a reason when no GL 3.3 context can be made.
    static std::unique_ptr<GlSurface> Open(int width, int height, std::string* error);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    SDL_Window* Window() const { return window_; }
    void MakeCurrent() const;
    // The window's drawable size in pixels.
    void DrawableSize(int* width, int* height) const;
    void Swap() const;
    // The display's refresh rate in Hz (60 when unknown).
    int RefreshRate() const;
    // Whether the window's buffer still holds the last present when the next
    // is drawn, so that a present may draw only what changed: true for the
    // software renderers on X11, which copy one retained buffer to the
    // window, and off screen; elsewhere the buffer's content after a swap is
    // not known. `renderer` is GL_RENDERER.
    bool KeepsBackBuffer(const char* renderer) const;

private:
    GlSurface() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsWindow_ = false;
    bool videoStarted_ = false;
};

}  // namespace plat::gl
