#pragma once
// Rasterises the characters of a plain text with one font and packs their
// cells left to right, row by row, into a text texture (or only measures).
#include <memory>

#include "graphics/GlyphInfo.h"
#include "graphics/TUTexture.h"
#include "platform/Glyphs.h"
#include "platform/GraphicsDevice.h"

class TUGlyphPacker {
public:
    // The text texture's side; cells never go past it.
    static constexpr int kTextureSide = 512;

    TUGlyphPacker(int fontWidth, int fontHeight, const char* face);
    bool HasFont() const { return font_ != nullptr; }
    // The advance of the opening bracket in this font.
    int IndentWidth();
    // One info per character, at most kMaxTextChars; texture may be null.
    void Pack(const char* text, TUTexture* texture, GlyphInfo* infos);

    static bool IsNoLineStart(uint16_t code);

private:
    void PackOne(uint16_t code, int bytes, GlyphInfo& info, const plat::LockedRect* pixels);
    void Blit(const plat::GlyphBitmap& glyph, int left, int top, const plat::LockedRect& pixels);

    std::unique_ptr<plat::Font> font_;
    int height_ = 0;
    int penX_ = 0, penY_ = 0;
    int side_ = kTextureSide;
};
