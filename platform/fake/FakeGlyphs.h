#pragma once
// The rasteriser of fake fonts (FakeFont.h): no font files, no fontconfig.
#include "platform/fake/FakeFont.h"

namespace plat {

class FakeGlyphs : public GlyphRasteriser {
public:
    std::vector<std::string> FontFamilies() override { return families; }
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;

    // "ＭＳ ゴシック" and "FakeSans" unless a test sets others.
    std::vector<std::string> families = {kFaceMsGothic, "FakeSans"};
};

}  // namespace plat
