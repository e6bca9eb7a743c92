/*
 * Derives every glyph from the requested height and width alone, so text layout can be tested with
 * predictable numbers. The constructor fixes the metrics, Measure works out a glyph's box from
 * them, and Render calls Measure first and then fills that box.
 */
#include "platform/fake/FakeFont.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace plat {
namespace {

bool IsTrailByte(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace

FakeFont::FakeFont(const FontRequest& request) {
    int h = std::max(1, request.height);
    metrics_.height = h;
    // Integer division: height 16 gives descent 2 and ascent 14, while heights below 8 have no
    // descent.
    metrics_.descent = h / 8;
    metrics_.ascent = h - metrics_.descent;
    metrics_.averageCharWidth = std::max(1, request.width);
    metrics_.maxCharWidth = 2 * metrics_.averageCharWidth;
}

bool FakeFont::Measure(uint16_t code, GlyphMetrics* out) {
    bool wide = code > 0xFF;
    // A lead byte on its own is half a character, so it fails just as a bad pair does.
    if (wide ? !(IsCp932LeadByte(code >> 8) && IsTrailByte(code & 0xFF)) : IsCp932LeadByte(code)) return false;
    int advance = wide ? metrics_.maxCharWidth : metrics_.averageCharWidth;
    *out = GlyphMetrics{};
    out->cellIncX = advance;
    if (code == 0x20 || code == 0x8140) return true;
    out->blackBoxX = std::max(1, advance - 2);
    out->blackBoxY = std::max(1, metrics_.ascent - 1);
    out->originX = 1;
    out->originY = metrics_.ascent - 1;
    return true;
}

bool FakeFont::Render(uint16_t code, GlyphBitmap* out) {
    if (!Measure(code, &out->metrics)) return false;
    const GlyphMetrics& m = out->metrics;
    // Rows are padded to 4 bytes: a box 14 wide has pitch 16.
    out->pitch = (m.blackBoxX + 3) & ~3;
    out->bits.assign(size_t(out->pitch) * size_t(m.blackBoxY), 0);
    for (int y = 0; y < m.blackBoxY; ++y)
        std::fill_n(out->bits.begin() + ptrdiff_t(y) * out->pitch, m.blackBoxX, uint8_t(64));
    return true;
}

}  // namespace plat
