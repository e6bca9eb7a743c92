#pragma once
// Glyphs with fixed metrics, no font files: a double-byte character is a
// full cell (advance = 2 x width), a single-byte one half of it; the bitmap
// is a solid box of level 64 one pixel inside the advance, from the ascent
// line down to the baseline. Spaces (0x20, 0x8140) have no bitmap.
#include "platform/Glyphs.h"

namespace plat {

class FakeFont : public Font {
public:
    explicit FakeFont(const FontRequest& request);
    const FontMetrics& Metrics() const override { return metrics_; }
    bool Measure(uint16_t code, GlyphMetrics* out) override;
    bool Render(uint16_t code, GlyphBitmap* out) override;

private:
    FontMetrics metrics_;
};

}  // namespace plat
