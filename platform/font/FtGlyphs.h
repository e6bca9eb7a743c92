#pragma once
// Glyphs from FreeType, faces found through fontconfig. One thread at a
// time (the main thread, or a tool's).
#include <map>
#include <memory>
#include <string>

#include "platform/Glyphs.h"
#include "platform/font/FontResolver.h"
#include "platform/font/FtFace.h"

namespace plat::font {

class FtGlyphs : public GlyphRasteriser {
public:
    FtGlyphs();
    void Prepare() override { resolver_.StartLoading(); }
    std::vector<std::string> FontFamilies() override;
    std::unique_ptr<Font> CreateFont(const FontRequest& request) override;

private:
    std::shared_ptr<FtFace> FaceFor(const std::string& cp932Face, int weight);

    std::shared_ptr<FtLibrary> library_;
    FontResolver resolver_;
    // Faces by requested name and weight, and by file, so that every font
    // made from one file shares its parsed face.
    std::map<std::pair<std::string, int>, std::shared_ptr<FtFace>> byName_;
    std::map<std::pair<std::string, int>, std::shared_ptr<FtFace>> byFile_;
};

}  // namespace plat::font
