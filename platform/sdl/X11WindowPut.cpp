/*
 * Copies rectangles of pixels into an SDL window through Xlib, without a GL swap. Open checks the
 * driver, the connection, the visual and the image layout once, then creates the graphics context
 * that Put uses for each copy. Put wraps the caller's texels in a temporary XImage and sends them.
 * The display and window belong to SDL; the context is the one X resource kept here.
 */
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
    const Visual* v = a.visual;
    // With these masks a texel needs no conversion: 0xFF112233 shows red 0x11, green 0x22 and blue
    // 0x33, and the top byte lies outside all three.
    return a.depth == 24 && v && (v->c_class == TrueColor || v->c_class == DirectColor) && v->red_mask == 0xFF0000 &&
           v->green_mask == 0x00FF00 && v->blue_mask == 0x0000FF;
}

// XDestroyImage also frees the pixel data, which here belongs to the caller, so the pointer is
// cleared first.
void Release(XImage* image) {
    image->data = nullptr;
    XDestroyImage(image);
}

// An image over the texels (it only borrows them: Release clears its data
// pointer first); null when the server's image layout for the visual is not
// 32-bit little-endian pixels.
XImage* Borrow(const X11WindowPut::Native& n, const uint32_t* texels, int width, int height) {
    XImage* image = XCreateImage(n.display, n.visual, unsigned(n.depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(texels)), unsigned(width),
                                 unsigned(height), 32, width * 4);
    if (image && (image->bits_per_pixel != 32 || image->byte_order != LSBFirst)) {
        Release(image);
        return nullptr;
    }
    return image;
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
    const uint32_t texel = 0;
    // One dummy texel tests the image layout now, so an unsuitable server is refused here and not
    // at the first Put.
    XImage* probe = Borrow(n, &texel, 1, 1);
    if (!probe) return nullptr;
    Release(probe);
    n.gc = XCreateGC(n.display, n.window, 0, nullptr);
    if (!n.gc) return nullptr;
    return put;
}

X11WindowPut::~X11WindowPut() {
    // The context is null when Open gave up early. After a lost connection there is no server left
    // to free it on.
    if (native_ && native_->gc && !X11ConnectionLost()) XFreeGC(native_->display, native_->gc);
}

bool X11WindowPut::Put(const uint32_t* texels, int x, int y, int width, int height) {
    if (!texels || width <= 0 || height <= 0 || X11WindowGone()) return false;
    const Native& n = *native_;
    XImage* image = Borrow(n, texels, width, height);
    if (!image) return false;
    XPutImage(n.display, n.window, n.gc, image, 0, 0, x, y, unsigned(width), unsigned(height));
    Release(image);
    // Xlib buffers requests; without a flush the pixels could wait there until some later call.
    XFlush(n.display);
    return true;
}

}  // namespace plat::sdl
