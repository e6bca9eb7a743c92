#include "platform/sdl/X11WindowPut.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl/X11Guard.h"

namespace plat::sdl {

struct X11WindowPut::Native {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

namespace {

// The software renderer's swap puts the same 32-bit pixels into the window
// (a direct-colour visual maps them as it maps the swap's).
bool TakesOurTexels(const XWindowAttributes& a) {
    return a.depth == 24 && a.visual && (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
           a.visual->red_mask == 0xFF0000 &&
           a.visual->green_mask == 0x00FF00 && a.visual->blue_mask == 0x0000FF;
}

}  // namespace

std::unique_ptr<X11WindowPut> X11WindowPut::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (X11ConnectionLost()) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ||
        !TakesOurTexels(attributes))
        return nullptr;
    auto put = std::unique_ptr<X11WindowPut>(new X11WindowPut);
    put->native_ = std::make_unique<Native>();
    Native& n = *put->native_;
    n.display = info.info.x11.display;
    n.window = info.info.x11.window;
    n.visual = attributes.visual;
    n.depth = attributes.depth;
    n.gc = XCreateGC(n.display, n.window, 0, nullptr);
    if (!n.gc) return nullptr;
    return put;
}

X11WindowPut::~X11WindowPut() {
    if (native_ && native_->gc && !X11ConnectionLost()) XFreeGC(native_->display, native_->gc);
}

bool X11WindowPut::Put(const uint32_t* texels, int x, int y, int width, int height) {
    if (!texels || width <= 0 || height <= 0 || X11WindowGone()) return false;
    Native& n = *native_;
    // The image only borrows the texels: its data pointer is cleared before
    // it goes.
    XImage* image = XCreateImage(n.display, n.visual, unsigned(n.depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(texels)), unsigned(width),
                                 unsigned(height), 32, width * 4);
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    if (fits) XPutImage(n.display, n.window, n.gc, image, 0, 0, x, y, unsigned(width), unsigned(height));
    image->data = nullptr;
    XDestroyImage(image);
    if (fits) XFlush(n.display);
    return fits;
}

}  // namespace plat::sdl
