#pragma once
// Fitting a control's UTF-8 text into its width: lines at '\n', broken
// further at any character when the text may wrap, or cut with "..." when
// it may not. Japanese text has no spaces to break at, so every character
// boundary is a break.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::imgui {

// Width of a piece of text in pixels.
using MeasureText = std::function<float(std::string_view)>;

enum class Overflow { Clip, Wrap, Ellipsis };

std::vector<std::string> FitLines(std::string_view utf8, float width, Overflow overflow, const MeasureText& measure);

// Length of the UTF-8 character beginning at `s[0]` (1 for a stray byte).
size_t Utf8CharLength(std::string_view s);

}  // namespace plat::imgui
