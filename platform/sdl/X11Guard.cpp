#include "platform/sdl/X11Guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace plat::sdl {
namespace {

std::atomic<bool> g_lost{false};  // not yet taken by the poll
std::atomic<bool> g_gone{false};
std::atomic<bool> g_connectionLost{false};
Window g_window = 0;

// Errors about the game's window mean it is gone; any other error is
// harmless to the game and is not allowed to end it.
void NoteLoss() {
    if (!g_gone.exchange(true)) g_lost = true;
}

int OnXError(Display*, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->resourceid == g_window) NoteLoss();
    return 0;
}

int OnIoError(Display*) { return 0; }

// Returning leaves the connection marked dead: every later Xlib call on it
// returns at once.
void OnIoErrorExit(Display*, void*) {
    g_connectionLost = true;
    NoteLoss();
}

// A DestroyNotify for the game's window, seen among SDL's raw events.
int WatchDestroy(void*, SDL_Event* e) {
    if (e->type == SDL_SYSWMEVENT && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = e->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == g_window) NoteLoss();
    }
    return 1;
}

}  // namespace

void GuardX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_window = info.info.x11.window;
    g_gone = false;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_DelEventWatch(WatchDestroy, nullptr);
    SDL_AddEventWatch(WatchDestroy, nullptr);
}

bool TakeX11Loss() { return g_lost.exchange(false); }

bool X11ConnectionLost() { return g_connectionLost; }

bool X11WindowGone() { return g_gone; }

}  // namespace plat::sdl
