#pragma once
// A message box of our own: the text drawn with the game's own fonts into a
// plain window with one OK button. SDL's box on X needs core fonts that
// many X servers lack, and then shows nothing at all. Platform-internal.
#include <string_view>

struct SDL_Window;

namespace plat::sdl {

// Shows the box and waits until it is closed (OK, Enter, Space, Escape, its
// close box, an end signal). False when it cannot be shown.
bool ShowOwnBox(std::string_view captionCp932, std::string_view textCp932, SDL_Window* parent);

}  // namespace plat::sdl
