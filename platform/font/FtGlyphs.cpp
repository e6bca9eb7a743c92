/*
 * Finds faces by CP932 family name and weight and makes fonts from them. CreateFont asks FaceFor,
 * which looks in the by-name cache, then resolves a file and shares the face already opened for
 * it; a null face passes through to FtFont::Create, which returns null.
 */
#include "platform/font/FtGlyphs.h"

#include <algorithm>

#include "platform/TextCodec.h"
#include "platform/font/FtFont.h"

namespace plat::font {

FtGlyphs::FtGlyphs() : library_(std::make_shared<FtLibrary>()) {}

std::vector<std::string> FtGlyphs::FontFamilies() {
    std::vector<std::string> names;
    for (const std::string& family : resolver_.Families()) {
        std::string cp932;
        // Families that CP932 cannot spell are left out, as requests come in CP932.
        if (Utf8ToCp932(family, &cp932)) names.push_back(cp932);
    }
    // The names scenarios use stand for the installed Japanese Gothic face.
    if (resolver_.HasJapaneseGothic())
        for (const char* alias : {kFaceMsGothic, kFaceDfRoundGothic})
            if (std::find(names.begin(), names.end(), alias) == names.end()) names.push_back(alias);
    return names;
}

std::shared_ptr<FtFace> FtGlyphs::FaceFor(const std::string& cp932Face, int weight) {
    const auto key = std::make_pair(cp932Face, weight);
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    std::string utf8;
    if (!Cp932ToUtf8(cp932Face, &utf8)) utf8.clear();
    std::shared_ptr<FtFace> face;
    if (auto file = resolver_.Resolve(utf8, weight)) {
        auto& shared = byFile_[{file->path, file->index}];
        if (!shared) shared = FtFace::Open(library_, file->path, file->index);
        face = shared;
    }
    // A failed lookup is stored as null too, so the same request is not resolved again.
    byName_[key] = face;
    return face;
}

std::unique_ptr<Font> FtGlyphs::CreateFont(const FontRequest& request) {
    return FtFont::Create(FaceFor(request.face, request.weight), request.height, request.width);
}

}  // namespace plat::font
