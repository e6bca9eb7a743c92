/*
 * Starts FreeType and shuts it down again if the start succeeded.
 */
#include "platform/font/FtLibrary.h"

namespace plat::font {

FtLibrary::FtLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FtLibrary::~FtLibrary() {
    if (library_) FT_Done_FreeType(library_);
}

}  // namespace plat::font
