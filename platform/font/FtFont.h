#pragma once
// One font: a face at a cell height and an average character width.
#include <memory>

#include "platform/Glyphs.h"
#include "platform/font/FtFace.h"

namespace plat::font {

class FtFont : public Font {
public:
    // Null when the face cannot take the size.
    static std::unique_ptr<FtFont> Create(std::shared_ptr<FtFace> face, int height, int width);
    ~FtFont() override;

    const FontMetrics& Metrics() const override { return metrics_; }
    bool Measure(uint16_t code, GlyphMetrics* out) override;
    bool Render(uint16_t code, GlyphBitmap* out) override;

private:
    FtFont() = default;
    // Loads and renders the glyph of a CP932 code into the face's slot.
    bool LoadGlyph(uint16_t code);
    GlyphMetrics SlotMetrics() const;

    std::shared_ptr<FtFace> face_;
    FT_Size size_ = nullptr;
    FontMetrics metrics_;
};

// The Unicode code point of one CP932 character code; 0 when it is none.
uint32_t Cp932CodeToUnicode(uint16_t code);

}  // namespace plat::font
