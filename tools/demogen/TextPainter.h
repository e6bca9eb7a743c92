#pragma once
// Draws CP932 text into a canvas with the platform's glyph rasteriser, the
// same fonts the game draws its messages with.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/GString.h"
#include "platform/Glyphs.h"
#include "tools/demogen/Canvas.h"

namespace demogen {

enum class Align { Left, Centre, Right };

struct TextStyle {
    int size = 24;          // cell height in pixels
    uint32_t colour = 0xFFFFFFFF;
    uint32_t shadow = 0;    // 0: none; else drawn 2 pixels down and right
    uint32_t outline = 0;   // 0: none; else a one-pixel ring around each glyph
    Align align = Align::Left;
    int weight = 400;
};

class TextPainter {
public:
    explicit TextPainter(std::string face) : face_(std::move(face)) {}

    // Draws the text in the box's width (aligned there), its cell's top at
    // the box's y. False when no font is available or the text is not CP932.
    bool Draw(Canvas& canvas, const Box& box, std::string_view cp932, const TextStyle& style);
    // The pen advance of the whole text.
    int Measure(std::string_view cp932, const TextStyle& style);

private:
    plat::Font* FontFor(const TextStyle& style);
    void DrawRun(Canvas& canvas, int x, int baseline, std::string_view cp932, uint32_t colour, int spread);

    std::string face_;
    int fontSize_ = 0;
    int fontWeight_ = 0;
    std::unique_ptr<plat::Font> font_;
};

// The CP932 characters of a text one by one (a lead byte joins its trail).
template <typename Fn>
void ForEachCharacter(std::string_view text, Fn fn) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const bool wide = GString::IsLeadByte(text[i]) && i + 1 < text.size();
        uint16_t code = lead;
        if (wide) code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[++i]));
        fn(code);
    }
}

}  // namespace demogen
