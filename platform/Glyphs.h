#pragma once
// Fonts and glyph bitmaps, as the text renderer and the asset tool use them:
// CPU bitmaps only, no device needed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// What a font is asked for. Face names are CP932; a face the system lacks
// (such as the Gothic faces scenarios name) resolves to an installed face of
// its kind. height is the cell height in pixels (ascent + descent), width
// the average character width (height / 2 gives the face's own shape).
struct FontRequest {
    std::string face;
    int height = 24;
    int width = 12;
    int weight = 400;
};

struct FontMetrics {
    int height = 0;           // cell height = ascent + descent
    int ascent = 0;           // above the baseline
    int descent = 0;          // below the baseline
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

struct GlyphMetrics {
    int blackBoxX = 0;  // bitmap width and height in pixels
    int blackBoxY = 0;
    int originX = 0;    // left bearing: from the pen to the bitmap's left edge
    int originY = 0;    // from the baseline up to the bitmap's top row
    int cellIncX = 0;   // pen advance
    int cellIncY = 0;
};

// A gray bitmap with 65 levels (0 = empty .. 64 = full), rows top-down,
// `pitch` = blackBoxX rounded up to 4 bytes. Whitespace has no bitmap
// (black box 0 x 0, bits empty) but an advance.
struct GlyphBitmap {
    GlyphMetrics metrics;
    int pitch = 0;
    std::vector<uint8_t> bits;
};

class Font {
public:
    virtual ~Font() = default;
    virtual const FontMetrics& Metrics() const = 0;
    // `code` is one CP932 character: a single byte, or a lead byte (high) and
    // its trail byte (low). False for a code that is no character; a
    // character the face lacks gives its replacement glyph.
    virtual bool Measure(uint16_t code, GlyphMetrics* out) = 0;
    virtual bool Render(uint16_t code, GlyphBitmap* out) = 0;
};

class GlyphRasteriser {
public:
    virtual ~GlyphRasteriser() = default;
    // Starts finding the installed faces in the background, so that the
    // first question need not wait for all of it.
    virtual void Prepare() {}
    // Installed family names (CP932), each once, including the Gothic names
    // that resolve to an installed face.
    virtual std::vector<std::string> FontFamilies() = 0;
    // Null when no usable face exists at all.
    virtual std::unique_ptr<Font> CreateFont(const FontRequest& request) = 0;
};

// The face names scenarios use by default (CP932).
inline constexpr const char* kFaceMsGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
inline constexpr const char* kFaceDfRoundGothic =
    "\x82\x63\x82\x65\x91\xbe\x8a\xdb\x83\x53\x83\x56\x83\x62\x83\x4e\x91\xcc";

}  // namespace plat
