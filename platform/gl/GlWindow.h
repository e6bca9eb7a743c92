#pragma once
// Platform-internal seam between the window service and the graphics device.
// The window service calls SetGlWindowAttributes() before it creates the
// game's SDL window (with SDL_WINDOW_OPENGL), then SetGameGlWindow(window);
// and SetGameGlWindow(nullptr) before the window goes. Without a game window
// (tests, tools) the device makes a hidden window of its own.
struct SDL_Window;

namespace plat::gl {

// GL 3.3 core, double-buffered, 24-bit depth and 8-bit stencil.
void SetGlWindowAttributes();
void SetGameGlWindow(SDL_Window* window);
SDL_Window* GameGlWindow();

}  // namespace plat::gl
