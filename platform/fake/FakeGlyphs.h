#pragma once
// The rasteriser of fake fonts (FakeFont.h): no font files, no fontconfig.
#include "platform/fake/FakeFont.h"

namespace plat {

class FakeGlyphs : public GlyphRasteriser {
public:
    // "ＭＳ ゴシック" and "FakeSans".
    std::vector<std::string> FontFamilies() override;
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;
};

}  // namespace plat
