#pragma once
// FreeType's library, shared by the faces opened from it.
#include <ft2build.h>
#include FT_FREETYPE_H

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

}  // namespace plat::font
