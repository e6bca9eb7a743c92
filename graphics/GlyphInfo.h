#pragma once
// Where one character of a text lies in the text texture, and how it sets.
#include <cstdint>

// Characters of one text, and codes of its code stream, at most.
constexpr int kMaxTextChars = 1000;

struct GlyphInfo {
    int32_t x = 0, y = 0;       // top-left of the cell in the texture
    int32_t width = 0;          // advance taken in the texture
    int32_t rowHeight = 0;      // the font height
    int32_t originX = 0;        // horizontal origin offset of the glyph
    float widthFactor = 1.0f;   // 1 double-byte, 0.5 single-byte
    uint8_t noLineStart = 0;    // 1 for characters that must not begin a line
    uint8_t clipped = 0;        // 1: no room was left in the texture
};
