/*
 * Turns recipe text into picture files. WriteAll parses the list, then takes each recipe in order
 * through drawing, PNG encoding, optional scrambling and saving, and stops at the first failure.
 * Pictures that a "shrink" command names stay in memory after they are written, so that recipes
 * further down the list can use them.
 */
#include "tools/demogen/Writer.h"

#include <cstring>
#include <set>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/Glyphs.h"
#include "platform/Platform.h"
#include "platform/PngCodec.h"
#include "tools/demogen/Painter.h"

namespace demogen {

bool Draw(const Recipe& recipe, plat::Image* out, std::string* error, const DrawnPictures* drawn) {
    Canvas canvas(recipe.width, recipe.height);
    // The game's default message face, so labels look like its text.
    TextPainter text(plat::kFaceDfRoundGothic);
    // On failure the output image is left as it was.
    if (!Paint(recipe, &canvas, &text, error, drawn)) return false;
    *out = canvas.Image();
    return true;
}

bool Encode(const plat::Image& image, bool scrambled, std::vector<uint8_t>* out, std::string* error) {
    // The PNG lands in out first; when scrambling is asked for, it serves as the input and is
    // replaced at the end.
    if (!plat::EncodePng(image, out, error)) return false;
    if (!scrambled) return true;
    GFileMem plain, secret;
    plain.Alloc(static_cast<uint32_t>(out->size()));
    std::memcpy(plain.GetMemBuffer(), out->data(), out->size());
    // EncodeMem reports success as 0, as do Alloc and SaveToFileAtomic below.
    if (GSecretFile().EncodeMem(&plain, &secret) != 0) {
        *error = "cannot scramble";
        return false;
    }
    out->assign(secret.GetMemBuffer(), secret.GetMemBuffer() + secret.GetMemSize());
    return true;
}

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    GFileMem file;
    if (file.Alloc(static_cast<uint32_t>(bytes.size())) != 0) return false;
    std::memcpy(file.GetMemBuffer(), bytes.data(), bytes.size());
    return file.SaveToFileAtomic(path.c_str(), static_cast<uint32_t>(bytes.size())) == 0;
}

// The pictures that a later "shrink" names: only those are kept in memory.
std::set<std::string> ShrunkNames(const std::vector<Recipe>& list) {
    std::set<std::string> names;
    for (const Recipe& r : list) {
        for (const Command& c : r.commands) {
            // The size check keeps a "shrink" without an argument from reading past the words; a
            // name used twice is stored once.
            if (c.words.size() > 1 && c.words[0] == "shrink") names.insert(c.words[1]);
        }
    }
    return names;
}

}  // namespace

bool WriteAll(const std::string& recipes, const std::string& folder, bool preview, int* written,
              std::string* error) {
    std::vector<Recipe> list;
    if (!ParseRecipes(recipes, &list, error)) return false;
    if (!plat::Files().IsDirectory(folder) && !plat::Files().MakeDirectory(folder)) {
        *error = "cannot make " + folder;
        return false;
    }
    *written = 0;
    const std::set<std::string> kept = ShrunkNames(list);
    DrawnPictures drawn;
    // Files written before a failure stay in the folder, and the count tells how many there are.
    for (const Recipe& r : list) {
        plat::Image image;
        std::vector<uint8_t> bytes;
        std::string why;
        const bool scrambled = r.scrambled && !preview;
        const std::string path = folder + "/" + r.name + (scrambled ? ".gax" : ".png");
        // The steps run left to right and stop at the first that fails. Drawing and encoding
        // receive why for their message, but WriteFile has none, so an empty why below stands for
        // a failed write.
        if (!Draw(r, &image, &why, &drawn) || !Encode(image, scrambled, &bytes, &why) || !WriteFile(path, bytes)) {
            *error = r.name + ": " + (why.empty() ? "cannot write " + path : why);
            return false;
        }
        // The image can be moved out because its file is already written. It is stored only now,
        // so a "shrink" finds just the pictures of earlier recipes.
        if (kept.count(r.name)) drawn[r.name] = std::move(image);
        ++*written;
    }
    return true;
}

}  // namespace demogen
