#pragma once
// Platform-internal seam between the window service and the graphics device.
// The window service calls SetGlWindowAttributes() before it creates the
// game's SDL window (with SDL_WINDOW_OPENGL), then SetGameGlWindow(window);
// and SetGameGlWindow(nullptr) before the window goes. Without a game window
// (tests, tools) the device makes a hidden window of its own. The device
// shows an unchanged frame only once, so the window service calls
// NoteWindowExposed() when the window's content was lost (an expose event).
struct SDL_Window;

namespace plat::gl {

// GL 3.3 core, double-buffered, no depth or stencil of the window's own.
void SetGlWindowAttributes();
// Caps the software rasteriser's worker threads unless the player set their
// number; only before any thread starts.
void LimitSoftwareRasteriser();
void SetGameGlWindow(SDL_Window* window);
SDL_Window* GameGlWindow();
// Safe from any thread; the next present shows the back buffer again.
void NoteWindowExposed();
// True once after NoteWindowExposed (the device asks).
bool TakeWindowExposed();

}  // namespace plat::gl
