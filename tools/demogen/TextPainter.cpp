/*
 * Paints a single line of text as rasterised glyphs. Draw measures the text to place it in its
 * box, then sends shadow, outline and fill through DrawRun, each over the one before. Measuring
 * and painting share the one font kept in the painter, so FontFor has to succeed before DrawRun
 * runs.
 */
#include "tools/demogen/TextPainter.h"

#include "platform/Platform.h"

namespace demogen {

// Makes a new font only when size or weight changes, which destroys the one returned before. After
// a failed creation font_ is null, so the next call tries again.
plat::Font* TextPainter::FontFor(const TextStyle& style) {
    if (!font_ || fontSize_ != style.size || fontWeight_ != style.weight) {
        plat::FontRequest request;
        request.face = face_;
        request.height = style.size;
        request.width = style.size / 2;
        request.weight = style.weight;
        font_ = plat::Glyphs().CreateFont(request);
        fontSize_ = style.size;
        fontWeight_ = style.weight;
    }
    return font_.get();
}

int TextPainter::Measure(std::string_view cp932, const TextStyle& style) {
    plat::Font* font = FontFor(style);
    if (!font) return 0;
    int width = 0;
    ForEachCharacter(cp932, [&](uint16_t code) {
        plat::GlyphMetrics m;
        if (font->Measure(code, &m)) width += m.cellIncX;
    });
    return width;
}

void TextPainter::DrawRun(Canvas& canvas, int x, int baseline, std::string_view cp932, uint32_t colour, int spread) {
    int pen = x;
    ForEachCharacter(cp932, [&](uint16_t code) {
        plat::GlyphBitmap g;
        // A character that cannot be rendered is skipped without moving the pen.
        if (!font_->Render(code, &g)) return;
        const int left = pen + g.metrics.originX, top = baseline - g.metrics.originY;
        for (int row = 0; row < g.metrics.blackBoxY; ++row) {
            for (int col = 0; col < g.metrics.blackBoxX; ++col) {
                const int level = g.bits[size_t(row) * size_t(g.pitch) + size_t(col)];
                if (level == 0) continue;
                // A spread of 1 blends each covered pixel into a 3 by 3 block, which forms the
                // outline; 0 touches the pixel alone.
                for (int dy = -spread; dy <= spread; ++dy) {
                    for (int dx = -spread; dx <= spread; ++dx) {
                        // Level 64 is full coverage, so 32 blends at 0.5.
                        canvas.Blend(left + col + dx, top + row + dy, colour, level / 64.0f);
                    }
                }
            }
        }
        pen += g.metrics.cellIncX;
    });
}

bool TextPainter::Draw(Canvas& canvas, const Box& box, std::string_view cp932, const TextStyle& style) {
    plat::Font* font = FontFor(style);
    if (!font) return false;
    const int width = Measure(cp932, style);
    int x = box.x;
    // For a box 200 wide and text 120 wide, centring adds 40 and right alignment 80. Wider text
    // gives a negative shift and starts left of the box.
    if (style.align == Align::Centre) x += (box.width - width) / 2;
    if (style.align == Align::Right) x += box.width - width;
    const int baseline = box.y + font->Metrics().ascent;
    if (style.shadow) DrawRun(canvas, x + 2, baseline + 2, cp932, style.shadow, 0);
    if (style.outline) DrawRun(canvas, x, baseline, cp932, style.outline, 1);
    DrawRun(canvas, x, baseline, cp932, style.colour, 0);
    return true;
}

}  // namespace demogen
