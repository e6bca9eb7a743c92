#pragma once
// A FreeType face, shared by the fonts made from it.
#include <memory>
#include <string>

#include "platform/font/FtLibrary.h"

namespace plat::font {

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
