#pragma once
// Pixels written straight into an SDL window on the x11 driver. With a
// software GL renderer every swap copies the whole buffer to the window and
// asks the server for the window's size; a small change put this way is a
// small copy, and the renderer's threads stay asleep for the second pass a
// swap would draw. Platform-internal.
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace plat::sdl {

class X11WindowPut {
public:
    // Null unless the window is on the x11 driver with a 24-bit true-colour
    // visual that takes 32-bit 0x00RRGGBB pixels.
    static std::unique_ptr<X11WindowPut> Open(SDL_Window* window);
    ~X11WindowPut();
    X11WindowPut(const X11WindowPut&) = delete;
    X11WindowPut& operator=(const X11WindowPut&) = delete;

    // Rows of `width` 0xAARRGGBB texels (alpha ignored), the top row first,
    // to window pixel (x, y). False when nothing was sent.
    bool Put(const uint32_t* texels, int x, int y, int width, int height);

    struct Native;

private:
    X11WindowPut() = default;

    std::unique_ptr<Native> native_;
};

}  // namespace plat::sdl
