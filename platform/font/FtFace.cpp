#include "platform/font/FtFace.h"

#include FT_TRUETYPE_TABLES_H

#include <cstdlib>

namespace plat::font {

std::shared_ptr<FtFace> FtFace::Open(std::shared_ptr<FtLibrary> library, const std::string& path, int index) {
    if (!library || !library->Get()) return nullptr;
    std::shared_ptr<FtFace> face(new FtFace);
    face->library_ = std::move(library);
    if (FT_New_Face(face->library_->Get(), path.c_str(), index, &face->face_) != 0) {
        face->face_ = nullptr;
        return nullptr;
    }
    FT_Face f = face->face_;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return nullptr;
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    // The horizontal header's ascent and descent: for the Japanese Gothic
    // faces they span exactly the em, as in the faces scenarios are made for.
    face->cellAscent_ = f->ascender;
    face->cellDescent_ = std::abs(f->descender);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (face->cellAscent_ <= 0 && os2 && os2->version != 0xFFFF) {
        face->cellAscent_ = os2->usWinAscent;
        face->cellDescent_ = os2->usWinDescent;
    }
    if (face->cellAscent_ + face->cellDescent_ <= 0) {
        face->cellAscent_ = f->units_per_EM;
        face->cellDescent_ = 0;
    }
    return face;
}

FtFace::~FtFace() {
    if (face_) FT_Done_Face(face_);
}

}  // namespace plat::font
