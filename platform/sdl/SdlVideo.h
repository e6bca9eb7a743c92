#pragma once
// SDL's video and event subsystems, started once for the window and the
// display services. Platform-internal.
#include <cstdint>

namespace plat::sdl {

// Starts SDL video and events. False when nothing starts: without a display
// server (no DISPLAY or WAYLAND_DISPLAY) and no SDL_VIDEODRIVER chosen, or
// when the display cannot be reached. A headless driver (offscreen) runs
// only when SDL_VIDEODRIVER asks for it.
bool EnsureVideo();
// True once EnsureVideo succeeded.
bool VideoReady();
// The SDL event type that carries posted messages (0 before EnsureVideo).
uint32_t PostedEventType();
// The offscreen or dummy driver: no real display, no keyboard focus.
bool IsHeadless();
// DISPLAY or WAYLAND_DISPLAY names a display server.
bool HasDisplayServer();
// The driver can tell where the cursor is outside our window (X11).
bool HasGlobalMouse();

}  // namespace plat::sdl
