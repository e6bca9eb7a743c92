/*
 * Wraps one SDL window and turns SDL's event queue into the InputEvent list its base class works
 * with. Create starts video, makes the window hidden, hands it to the GL code and the X11 guard,
 * and then attaches the window procedure. PollEvents drains the queue through Convert, which sends
 * other windows' events away and passes window events on to ConvertWindowEvent. Along the way
 * Convert records the modifier keys and the last mouse position, which later mouse events and
 * NativeCursor rely on. The X11 loss flags decide which SDL calls may still be made.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "platform/TextCodec.h"
#include "platform/gl/GlWindow.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/WindowEventRoute.h"
#include "platform/sdl/X11Guard.h"

namespace plat {
namespace {

// Each KMOD mask covers the left and the right key, so either one sets the flag: right Alt alone
// is 0x0200, which meets the Alt mask 0x0300.
void SetModifiers(InputEvent* e, uint16_t mod) {
    e->alt = (mod & KMOD_ALT) != 0;
    e->ctrl = (mod & KMOD_CTRL) != 0;
    e->shift = (mod & KMOD_SHIFT) != 0;
}

// On false, out is left as it was and the caller drops the event.
bool ButtonFromSdl(uint8_t sdlButton, MouseButton* out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: *out = MouseButton::Left; return true;
        case SDL_BUTTON_MIDDLE: *out = MouseButton::Middle; return true;
        case SDL_BUTTON_RIGHT: *out = MouseButton::Right; return true;
        default: return false;  // side buttons have no message here
    }
}

}  // namespace

SdlWindow::~SdlWindow() { DestroyNative(); }

void SdlWindow::DestroyNative() {
    if (!window_) return;
    // The GL code must not keep a pointer to a window about to be destroyed. The comparison leaves
    // alone a window registered by someone else.
    if (gl::GameGlWindow() == window_) gl::SetGameGlWindow(nullptr);
    // After a lost connection the window is left to the process's end.
    if (!sdl::X11ConnectionLost()) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool SdlWindow::Create(std::string_view captionCp932, int clientWidth, int clientHeight,
                       WindowProc* procedure) {
    // The tests run from cheap to costly: video is started only for a usable size and when no
    // window exists yet.
    if (Exists() || clientWidth <= 0 || clientHeight <= 0 || !sdl::EnsureVideo()) return false;
    DestroyNative();  // the hidden surface of a destroyed window
    // The graphics device makes its GL context on this window.
    gl::SetGlWindowAttributes();
    // SDL takes titles as UTF-8, while the caller's caption is in code page 932.
    std::string title = Utf8FromCp932(captionCp932);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                               clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    gl::SetGameGlWindow(window_);
    // The guard needs the native window, so it comes after creation; a new window also resets its
    // "gone" flag, without which HideNative would go on skipping the hide.
    sdl::GuardX11(window_);
    shown_ = false;
    lastMouse_ = {};
    // Attached last, when a native window is there to back the procedure; each failure above
    // returns with nothing attached.
    Attach(procedure, clientWidth, clientHeight);
    return true;
}

void SdlWindow::Show() {
    if (!Exists()) return;
    SDL_ShowWindow(window_);
    shown_ = true;
}

void SdlWindow::Focus() {
    if (!Exists()) return;
    SDL_RaiseWindow(window_);
    // Raising may be no more than a request to the window manager, so the keyboard focus is also
    // set directly.
    SDL_SetWindowInputFocus(window_);
}

void SdlWindow::HideNative() {
    // The native window is hidden but kept, and window_ stays set until the next Create or the
    // destructor releases it.
    if (window_ && !sdl::X11WindowGone()) SDL_HideWindow(window_);
    shown_ = false;
}

bool SdlWindow::SetIcon(const uint32_t* argb, int width, int height) {
    if (!Exists() || !argb || width <= 0 || height <= 0) return false;
    // The surface borrows the caller's pixels, in rows of width * 4 bytes without padding. SDL
    // makes its own copy for the icon, so the surface can be freed at once and the array need not
    // outlive this call. The cast serves SDL's non-const parameter.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
    return true;
}

void SdlWindow::DetachInputMethod() {
    // Stopping text input keeps key presses from going into an input method's composition.
    if (sdl::VideoReady()) SDL_StopTextInput();
}

void SdlWindow::SetWindowed(int clientWidth, int clientHeight) {
    if (!window_) return;
    // Full screen is left first so that the size and position apply to the normal window. The size
    // comes before the position because SDL centres with the current size: 800 wide on a 1920
    // display gives x = 560.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, clientWidth, clientHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool SdlWindow::SetFullScreen() {
    if (!window_) return false;
    // Cover the display first: where no window manager acts on the request
    // (a bare X server), the window is then full screen all the same.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    // The result is that of SDL's request alone; a window that merely covers the display still
    // reports false if the request fails. The desktop variant keeps the display's current mode.
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// Zero without a window makes the positive flag tests come out false.
uint32_t SdlWindow::Flags() const { return window_ ? SDL_GetWindowFlags(window_) : 0; }

// SDL's desktop full-screen value includes this bit, so one test recognises both kinds of full
// screen.
bool SdlWindow::IsFullScreen() const { return (Flags() & SDL_WINDOW_FULLSCREEN) != 0; }

bool SdlWindow::IsActive() {
    if (!Exists() || !shown_) return false;
    uint32_t f = Flags();
    // Tested before the headless rule, so a minimized window is inactive under any driver.
    if (f & SDL_WINDOW_MINIMIZED) return false;
    // Headless drivers have no keyboard focus: the shown window counts.
    return (f & SDL_WINDOW_INPUT_FOCUS) || sdl::IsHeadless();
}

void SdlWindow::TakeFocusOnClick() {
    // A click takes the keyboard back from a debug window where no window
    // manager does it (a debug window's click takes it for itself).
    if (!sdl::IsHeadless() && !(Flags() & SDL_WINDOW_INPUT_FOCUS)) SDL_SetWindowInputFocus(window_);
}

// Requiring shown_ keeps a window that was not shown yet, or was hidden through HideNative, from
// counting as idle.
bool SdlWindow::IsIdle() { return shown_ && (Flags() & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)); }

Size SdlWindow::WindowPixelSize() {
    Size s;
    if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// Tries the sources in order of accuracy: SDL's position while the mouse is in our window, the
// global position where the driver has one, and otherwise the position of the last mouse event.
Point SdlWindow::NativeCursor() {
    if (!window_) return lastMouse_;
    Point p;
    if (SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&p.x, &p.y);
        return p;
    }
    if (sdl::HasGlobalMouse()) {
        // Outside the window, relative to its client area as Win32 reports.
        int wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&p.x, &p.y);
        SDL_GetWindowPosition(window_, &wx, &wy);
        // Coordinates may be negative or beyond the size: a window at (100, 50) and a cursor at
        // (90, 60) give (-10, 10).
        return {p.x - wx, p.y - wy};
    }
    return lastMouse_;
}

void SdlWindow::CaptureMouse(bool on) {
    if (sdl::VideoReady()) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::PushEvent(const InputEvent& event) {
    // Only posted messages travel through SDL's queue, which is thread-safe.
    uint32_t type = sdl::PostedEventType();
    // Before EnsureVideo, or when SDL had no event type left, the type is 0 and the message is
    // dropped.
    if (!type || event.kind != InputEvent::Kind::Posted) return;
    SDL_Event e{};
    e.type = type;
    e.user.code = static_cast<Sint32>(event.message);
    // The pointer fields carry plain integers, never addresses to follow; Convert casts them back.
    e.user.data1 = reinterpret_cast<void*>(event.wParam);
    e.user.data2 = reinterpret_cast<void*>(event.lParam);
    SDL_PushEvent(&e);
}

void SdlWindow::PollEvents(std::vector<InputEvent>* out, uint32_t waitMs) {
    if (!sdl::VideoReady()) return;
    // A window destroyed from outside or a lost display closes the game.
    if (sdl::TakeX11Loss()) out->push_back({.kind = InputEvent::Kind::Close});
    // Leaves before any SDL call that would use the dead connection; the Close pushed above still
    // reaches the caller.
    if (sdl::X11ConnectionLost()) return;
    SDL_Event e;
    // The wait takes the first event off the queue, so it is converted here, ahead of the batch,
    // to keep the order.
    if (waitMs > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(waitMs))) Convert(e, out);
    // SDL_PeepEvents does not gather new input itself, so it has to be pumped in first.
    SDL_PumpEvents();
    SDL_Event batch[64];
    int n;
    // Empties the queue in batches: 150 waiting events come as 64, 64 and 22, and the next call
    // returns 0. An error is negative and ends the loop too.
    while ((n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < n; ++i) Convert(batch[i], out);
    }
}

void SdlWindow::Convert(const SDL_Event& e, std::vector<InputEvent>* out) {
    using K = InputEvent::Kind;
    // Must come before the switch: a debug window's keys would otherwise change queuedMods_, and
    // its mouse would change lastMouse_.
    if (window_ && sdl::RouteToOtherWindow(e, SDL_GetWindowID(window_))) return;
    InputEvent ie;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ie.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            ie.key = sdl::VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            ie.scancode = e.key.keysym.scancode;
            ie.repeat = e.key.repeat != 0;
            queuedMods_ = e.key.keysym.mod;
            SetModifiers(&ie, queuedMods_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!ButtonFromSdl(e.button.button, &ie.button)) return;
            ie.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::ButtonDown : K::ButtonUp;
            if (ie.kind == K::ButtonDown) TakeFocusOnClick();
            ie.x = e.button.x;
            ie.y = e.button.y;
            // SDL's mouse events carry no modifier state, so the keys last seen in the queue are
            // used.
            SetModifiers(&ie, queuedMods_);
            lastMouse_ = {ie.x, ie.y};
            break;
        case SDL_MOUSEMOTION:
            ie.kind = K::Motion;
            ie.x = e.motion.x;
            ie.y = e.motion.y;
            // Drops the side buttons, as ButtonFromSdl does: left plus the first side button is
            // 0x09 and becomes 0x01.
            ie.buttons = e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK);
            SetModifiers(&ie, queuedMods_);
            lastMouse_ = {ie.x, ie.y};
            break;
        case SDL_MOUSEWHEEL:
            ie.kind = K::Wheel;
            // The precise value keeps fractions of a notch; the whole-step value stands in when it
            // is zero.
            ie.wheel = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped device reports the opposite sign, so it is turned back to one common
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ie.wheel = -ie.wheel;
            ie.x = e.wheel.mouseX;
            ie.y = e.wheel.mouseY;
            SetModifiers(&ie, queuedMods_);
            break;
        case SDL_WINDOWEVENT:
            ConvertWindowEvent(e, out);
            return;
        case SDL_QUIT:
            ie.kind = K::Close;
            break;
        default:
            // The type is registered at run time, so it cannot be a case label.
            if (e.type != sdl::PostedEventType()) return;
            ie.kind = K::Posted;
            ie.message = static_cast<uint32_t>(e.user.code);
            ie.wParam = reinterpret_cast<WPARAM>(e.user.data1);
            ie.lParam = reinterpret_cast<LPARAM>(e.user.data2);
            break;
    }
    out->push_back(ie);
}

void SdlWindow::ConvertWindowEvent(const SDL_Event& e, std::vector<InputEvent>* out) {
    InputEvent ie;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: ie.kind = InputEvent::Kind::Close; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Keys changed while another window had the focus sent no events.
            queuedMods_ = static_cast<uint16_t>(SDL_GetModState());
            ie.kind = InputEvent::Kind::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ie.kind = InputEvent::Kind::FocusLost; break;
        // The device shows an unchanged frame only once; show it again.
        case SDL_WINDOWEVENT_EXPOSED: gl::NoteWindowExposed(); return;
        default: return;
    }
    out->push_back(ie);
}

}  // namespace plat
