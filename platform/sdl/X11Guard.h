#pragma once
// The X connection under an SDL window (the x11 driver only). By default
// Xlib ends the process on an error about a window that was destroyed from
// outside, and on a lost connection (the server stopped, the client
// killed): the game would end without writing its files. Here both are
// noted instead, and the event poll turns them into a close of the window.
// Platform-internal.
struct SDL_Window;

namespace plat::sdl {

// Watches the window's connection; does nothing for other drivers.
void GuardX11(SDL_Window* window);
// True once after the window or the connection was lost.
bool TakeX11Loss();
// The connection is gone: nothing more may be asked of it.
bool X11ConnectionLost();
// The window or its connection is gone: hiding it would wait for ever for
// an answer that cannot come.
bool X11WindowGone();

}  // namespace plat::sdl
