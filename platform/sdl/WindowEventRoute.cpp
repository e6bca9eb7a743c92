/*
 * Separates events that name another window from those of the game and hands them to one
 * replaceable sink. Events without a window id stay with the game.
 */
#include "platform/sdl/WindowEventRoute.h"

#include <SDL.h>

#include <utility>

namespace plat::sdl {
namespace {

// Built on first use, so a sink can be set even during static initialization.
WindowEventSink& Sink() {
    static WindowEventSink sink;
    return sink;
}

}  // namespace

uint32_t EventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.windowID;
        case SDL_TEXTEDITING: return e.edit.windowID;
        case SDL_TEXTINPUT: return e.text.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        default: return 0;
    }
}

void SetOtherWindowSink(WindowEventSink sink) { Sink() = std::move(sink); }

bool RouteToOtherWindow(const SDL_Event& e, uint32_t gameWindowId) {
    const uint32_t id = EventWindowId(e);
    if (id == 0 || id == gameWindowId) return false;
    // Without a sink the event still counts as taken, so the game does not see it.
    if (Sink()) Sink()(e);
    return true;
}

}  // namespace plat::sdl
