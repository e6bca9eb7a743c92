#pragma once
// The position files of the debug windows: the left edge in decimal, CR LF,
// the top edge in decimal, no line end after it.
#include <optional>
#include <string>

#include "platform/DebugWindowView.h"

namespace dbgwin {

// A dialog's cancel command (Esc): it closes the window as its close box does.
constexpr int kCancelId = 2;

struct Position {
    int x = 0;
    int y = 0;
};

// The stored position, or none when the file is missing, too long or not
// two numbers in range.
std::optional<Position> ReadPosition(const std::string& path);
// Replaces the file whole (temporary file, then rename).
bool WritePosition(const std::string& path, Position at);
// Moves the view to its stored position, or to `fallback` when there is none
// or it lies off every screen; the width stays, the height becomes `height`.
void PlaceWindow(plat::DebugWindowView& view, const std::string& path, Position fallback, int height);
// Writes the view's current left and top.
bool SaveWindowPosition(const plat::DebugWindowView& view, const std::string& path);
// Writes the position and destroys the window (a view made elsewhere only
// loses its owner); the view becomes null.
void CloseWindow(plat::DebugWindowView** view, const std::string& path);

}  // namespace dbgwin
