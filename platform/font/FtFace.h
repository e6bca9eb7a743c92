#pragma once
// FreeType's library and faces, shared by the fonts made from them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace plat::font {

class FtLibrary {
public:
    FtLibrary();
    ~FtLibrary();
    FtLibrary(const FtLibrary&) = delete;
    FtLibrary& operator=(const FtLibrary&) = delete;
    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

class FtFace {
public:
    // Null when the file cannot be opened as a scalable face.
    static std::shared_ptr<FtFace> Open(std::shared_ptr<FtLibrary> library, const std::string& path, int index);
    ~FtFace();
    FtFace(const FtFace&) = delete;
    FtFace& operator=(const FtFace&) = delete;
    FT_Face Get() const { return face_; }
    // Ascent and descent in font units: the cell a height request fills.
    int CellAscent() const { return cellAscent_; }
    int CellDescent() const { return cellDescent_; }

private:
    FtFace() = default;

    std::shared_ptr<FtLibrary> library_;
    FT_Face face_ = nullptr;
    int cellAscent_ = 0;
    int cellDescent_ = 0;
};

}  // namespace plat::font
