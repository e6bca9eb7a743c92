/*
 * Turns a shared FreeType face and a cell height into a font that measures and renders CP932
 * characters. Create works out the em size from the cell and keeps it in an FT_Size of the font's
 * own. Measure and Render both go through LoadGlyph, which leaves the glyph in the face's slot,
 * and SlotMetrics then reads that slot. Fonts on one face share the slot, so its contents must be
 * used before another glyph is loaded.
 */
#include "platform/font/FtFont.h"

#include <cmath>
#include <string>

#include FT_SIZES_H

#include "platform/TextCodec.h"

namespace plat::font {
namespace {

// One code point from UTF-8; 0 unless the text is exactly one.
uint32_t SingleCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    int length = p[0] < 0x80 ? 1 : p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 0;
    if (length == 0 || size_t(length) != s.size()) return 0;
    // The lead byte of a longer sequence keeps its low 7 - length bits: for E3 81 82 that is 3,
    // then 1 and 2 are shifted in, giving 0x3042.
    uint32_t cp = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) cp = cp << 6 | (p[i] & 0x3F);
    return cp;
}

// Rounds a 26.6 fixed-point value to whole pixels, halves up: 96 (1.5) gives 2, 95 gives 1.
int Round26(FT_Pos v) { return int((v + 32) >> 6); }

}  // namespace

uint32_t Cp932CodeToUnicode(uint16_t code) {
    std::string bytes;
    if (code > 0xFF) {
        if (!IsCp932LeadByte(code >> 8)) return 0;
        bytes = {char(code >> 8), char(code & 0xFF)};
    } else {
        if (IsCp932LeadByte(code)) return 0;
        bytes = {char(code)};
    }
    std::string utf8;
    if (!Cp932ToUtf8(bytes, &utf8)) return 0;
    return SingleCodePoint(utf8);
}

std::unique_ptr<FtFont> FtFont::Create(std::shared_ptr<FtFace> face, int height, int width) {
    if (!face || height <= 0 || height > 2048 || width < 0 || width > 4096) return nullptr;
    std::unique_ptr<FtFont> font(new FtFont);
    font->face_ = std::move(face);
    FT_Face f = font->face_->Get();
    if (FT_New_Size(f, &font->size_) != 0) {
        // Cleared so that the destructor does not free a size that was never made.
        font->size_ = nullptr;
        return nullptr;
    }
    FT_Activate_Size(font->size_);
    const int ascentUnits = font->face_->CellAscent();
    const int cellUnits = ascentUnits + font->face_->CellDescent();
    // The em is the part of the cell the face's own metrics give it; a width
    // of half the height keeps the face's shape.
    const FT_F26Dot6 yPpem = FT_F26Dot6(std::llround(double(height) * f->units_per_EM * 64 / cellUnits));
    const FT_F26Dot6 xPpem = width > 0 ? FT_F26Dot6(std::llround(double(yPpem) * 2 * width / height)) : yPpem;
    // At 72 dpi a point is a pixel, so the 26.6 sizes go in as they are. A 24-pixel cell of 1200
    // units on a 1000-unit em gives 1280, or 20 pixels.
    if (FT_Set_Char_Size(f, std::max<FT_F26Dot6>(xPpem, 1), std::max<FT_F26Dot6>(yPpem, 1), 72, 72) != 0)
        return nullptr;
    FontMetrics& m = font->metrics_;
    m.height = height;
    m.ascent = int(std::lround(double(height) * ascentUnits / cellUnits));
    m.descent = height - m.ascent;
    m.internalLeading = std::max(0, height - Round26(yPpem));
    m.averageCharWidth = width > 0 ? width : std::max(1, Round26(yPpem) / 2);
    m.maxCharWidth = int(std::lround(double(f->max_advance_width) * xPpem / 64 / f->units_per_EM));
    return font;
}

FtFont::~FtFont() {
    // This runs before face_ is released, as the size belongs to that face.
    if (size_) FT_Done_Size(size_);
}

bool FtFont::LoadGlyph(uint16_t code) {
    const uint32_t unicode = Cp932CodeToUnicode(code);
    if (unicode == 0) return false;
    FT_Face f = face_->Get();
    // Another font may have made its own size current on the shared face since the last call.
    FT_Activate_Size(size_);
    const FT_UInt index = FT_Get_Char_Index(f, unicode);
    return FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) == 0 &&
           FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

GlyphMetrics FtFont::SlotMetrics() const {
    const FT_GlyphSlot slot = face_->Get()->glyph;
    GlyphMetrics m;
    m.cellIncX = Round26(slot->advance.x);
    m.cellIncY = 0;
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return m;  // whitespace
    m.blackBoxX = int(slot->bitmap.width);
    m.blackBoxY = int(slot->bitmap.rows);
    m.originX = slot->bitmap_left;
    m.originY = slot->bitmap_top;
    return m;
}

bool FtFont::Measure(uint16_t code, GlyphMetrics* out) {
    if (!LoadGlyph(code)) return false;
    *out = SlotMetrics();
    return true;
}

bool FtFont::Render(uint16_t code, GlyphBitmap* out) {
    if (!LoadGlyph(code)) return false;
    out->metrics = SlotMetrics();
    const GlyphMetrics& m = out->metrics;
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives a pitch of 8.
    out->pitch = (m.blackBoxX + 3) & ~3;
    out->bits.assign(size_t(out->pitch) * size_t(m.blackBoxY), 0);
    const FT_Bitmap& bitmap = face_->Get()->glyph->bitmap;
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
    for (int y = 0; y < m.blackBoxY; ++y) {
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        // A negative pitch means the bottom row comes first in memory.
        if (bitmap.pitch < 0) row = bitmap.buffer + ptrdiff_t(m.blackBoxY - 1 - y) * -bitmap.pitch;
        uint8_t* dst = out->bits.data() + ptrdiff_t(y) * out->pitch;
        for (int x = 0; x < m.blackBoxX; ++x) {
            const int gray = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * levels
                                                                       : row[x];
            // Rescales coverage to 0..64, rounded: with 255 levels, 128 becomes 8319 / 255 = 32
            // and 255 becomes 64.
            dst[x] = uint8_t((gray * 64 + levels / 2) / levels);
        }
    }
    return true;
}

}  // namespace plat::font
