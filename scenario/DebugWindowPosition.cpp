/*
 * Keeps a debug window's top-left corner in a small text file, the left edge on the first line and
 * the top edge on the second. PlaceWindow reads it when a window is set up, and CloseWindow writes
 * it before the window is destroyed. A missing or malformed file counts as no position, so the
 * caller's fallback is used.
 */
#include "scenario/DebugWindowPosition.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/GFileMem.h"
#include "platform/Platform.h"

namespace dbgwin {
namespace {

// Two numbers of at most 11 characters and a line end.
constexpr uint32_t kFileLimit = 64;
// Far beyond any desktop: a larger number is garbage, not a position.
constexpr int kCoordinateLimit = 1000000;

// The whole text must be one number: "12a", " 12" and an empty string all fail, and out is then
// left unchanged.
bool ParseCoordinate(std::string_view text, int* out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (value < -kCoordinateLimit || value > kCoordinateLimit) return false;
    *out = value;
    return true;
}

}  // namespace

std::optional<Position> ReadPosition(const std::string& path) {
    GFileMem file;
    if (file.LoadWholeFile(path.c_str(), kFileLimit) != 0) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(file.GetMemBuffer()), file.GetMemSize());
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    // "100\r\n200\r\n" splits into "100" and "200\r\n", which the loop trims to "200".
    std::string_view second = text.substr(end + 2);
    // A line end after the top edge is tolerated: a hand-edited file has one.
    while (!second.empty() && (second.back() == '\n' || second.back() == '\r')) second.remove_suffix(1);
    Position at;
    // Both numbers must parse; a half-read position is never returned.
    if (!ParseCoordinate(text.substr(0, end), &at.x) || !ParseCoordinate(second, &at.y)) return std::nullopt;
    return at;
}

bool WritePosition(const std::string& path, Position at) {
    const std::string text = std::to_string(at.x) + "\r\n" + std::to_string(at.y);
    GFileMem file;
    if (file.Alloc(static_cast<uint32_t>(text.size())) != 0) return false;
    std::memcpy(file.GetMemBuffer(), text.data(), text.size());
    return file.SaveToFileAtomic(path.c_str(), static_cast<uint32_t>(text.size())) == 0;
}

void PlaceWindow(plat::DebugWindowView& view, const std::string& path, Position fallback, int height) {
    Position at = ReadPosition(path).value_or(fallback);
    // A position saved on a display that has since been removed would put the window out of reach.
    if (!view.IsOnScreen(at.x, at.y)) at = fallback;
    plat::DebugWindowRect rect = view.GetRect();
    // The width stays as the view has it; the height comes from the caller.
    view.SetRect({at.x, at.y, rect.width, height});
}

bool SaveWindowPosition(const plat::DebugWindowView& view, const std::string& path) {
    const plat::DebugWindowRect rect = view.GetRect();
    return WritePosition(path, {rect.x, rect.y});
}

void CloseWindow(plat::DebugWindowView** view, const std::string& path) {
    if (!*view) return;
    // The position is read from the view, so it is saved before Destroy. A failed save does not
    // stop the close.
    SaveWindowPosition(**view, path);
    plat::DebugWins().Destroy(*view);
    *view = nullptr;
}

}  // namespace dbgwin
