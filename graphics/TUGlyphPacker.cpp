/*
 * Turns single- and double-byte text into one layout record per character and, when a texture can
 * be locked, into white pixels whose alpha is the glyph's coverage. Pack splits the text, PackOne
 * gives each character a cell at the shared pen, and Blit copies the ink there. The pen is not
 * reset between calls, so another Pack on the same object goes on where the last one stopped.
 */
#include "graphics/TUGlyphPacker.h"

#include <algorithm>
#include <cstring>

#include "foundation/GString.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"

namespace {

constexpr uint16_t kOpeningBracket = 0x8175;  // 「

}  // namespace

TUGlyphPacker::TUGlyphPacker(int fontWidth, int fontHeight, const char* face) : height_(fontHeight) {
    plat::FontRequest request;
    request.face = face ? face : plat::kFaceMsGothic;
    request.height = fontHeight;
    request.width = fontWidth;
    request.weight = 400;
    font_ = plat::Glyphs().CreateFont(request);
}

int TUGlyphPacker::IndentWidth() {
    plat::GlyphMetrics m;
    return font_ && font_->Measure(kOpeningBracket, &m) ? m.cellIncX : 0;
}

bool TUGlyphPacker::IsNoLineStart(uint16_t code) {
    // 。 、 ！ 」 っ ？
    static constexpr uint16_t codes[] = {0x8142, 0x8141, 0x8149, 0x8176, 0x82C1, 0x8148};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

void TUGlyphPacker::Pack(const char* text, TUTexture* texture, GlyphInfo* infos) {
    if (!font_ || !text) return;
    plat::LockedRect pixels;
    const bool locked = texture && texture->Lock(&pixels, false);
    // One bound serves both axes, hence the shorter side.
    if (locked) side_ = std::min(texture->Width(), texture->Height());
    int count = 0;
    for (const char* p = text; *p && count < kMaxTextChars;) {
        const auto lead = static_cast<unsigned char>(p[0]);
        // A lead byte right before the terminator counts as a single byte, so p can't step past
        // the end.
        const bool wide = GString::IsLeadByte(p[0]) && p[1];
        const uint16_t code = wide ? uint16_t(lead << 8 | static_cast<unsigned char>(p[1])) : lead;
        PackOne(code, wide ? 2 : 1, infos[count++], locked ? &pixels : nullptr);
        p += wide ? 2 : 1;
    }
    if (locked) texture->Unlock();
}

void TUGlyphPacker::PackOne(uint16_t code, int bytes, GlyphInfo& info,
                            const plat::LockedRect* pixels) {
    plat::GlyphBitmap glyph;
    const bool ok = pixels ? font_->Render(code, &glyph) : font_->Measure(code, &glyph.metrics);
    const plat::GlyphMetrics& m = glyph.metrics;
    // A glyph that fails takes no room but still gets its info, which keeps infos in step with the
    // characters.
    const int advance = ok ? std::max(m.cellIncX, m.blackBoxX) : 0;
    if (penX_ + advance > side_) {
        penX_ = 0;
        penY_ += height_;
    }
    info = GlyphInfo();
    info.x = penX_;
    info.y = penY_;
    info.rowHeight = height_;
    info.originX = m.originX;
    info.widthFactor = bytes == 2 ? 1.0f : 0.5f;
    info.noLineStart = bytes == 2 && IsNoLineStart(code);
    // Once the rows are used up the character keeps its metrics but no cell.
    info.clipped = penY_ + height_ > side_;
    // Ascent 20 and originY 18 put the top ink row 2 below the cell's top. originX is not added,
    // so the ink starts at the pen.
    if (pixels && ok && !info.clipped) {
        Blit(glyph, penX_, penY_ + font_->Metrics().ascent - m.originY, *pixels);
    }
    int moved = advance;
    // The left bearing is dropped when the rest still covers the ink: with advance 24 and originX
    // 2, a blackBoxX of 20 moves the pen 22, but one of 23 keeps 24.
    if (advance - m.originX >= m.blackBoxX) moved -= m.originX;
    info.width = moved;
    penX_ += moved;
}

void TUGlyphPacker::Blit(const plat::GlyphBitmap& glyph, int left, int top,
                         const plat::LockedRect& pixels) {
    const plat::GlyphMetrics& m = glyph.metrics;
    for (int row = 0; row < m.blackBoxY; ++row) {
        const int ty = top + row;
        if (ty < 0 || ty >= side_) continue;
        const size_t at = size_t(row) * size_t(glyph.pitch);
        if (at + size_t(m.blackBoxX) > glyph.bits.size()) break;
        uint32_t* out = pixels.Row(ty);
        for (int col = 0; col < m.blackBoxX; ++col) {
            const int tx = left + col;
            if (tx < 0 || tx >= side_) continue;
            const int v = std::min<int>(glyph.bits[at + size_t(col)], 64);
            // Coverage 1 to 64 becomes alpha 3 to 255. Zero needs its own branch, since 4 * 0 - 1
            // would wrap to opaque.
            if (v) {
                out[tx] = uint32_t(4 * v - 1) << 24 | 0x00FFFFFFu;
            } else if (!(out[tx] >> 24)) {
                out[tx] = 0x00FFFFFFu;  // transparent white, never over a neighbour's ink
            }
        }
    }
}
