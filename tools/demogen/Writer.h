#pragma once
// From recipe text to picture files.
#include <string>
#include <vector>

#include "platform/Image.h"
#include "tools/demogen/Painter.h"
#include "tools/demogen/Recipes.h"

namespace demogen {

// The picture a recipe draws; false with a message when it cannot be drawn.
// `drawn`: the earlier pictures its "shrink" commands name.
bool Draw(const Recipe& recipe, plat::Image* out, std::string* error, const DrawnPictures* drawn = nullptr);

// The file bytes of a picture: PNG, scrambled for ".gax".
bool Encode(const plat::Image& image, bool scrambled, std::vector<uint8_t>* out, std::string* error);

// Draws and writes every recipe into the folder (created when missing);
// a preview writes plain PNG only.
bool WriteAll(const std::string& recipes, const std::string& folder, bool preview, int* written,
              std::string* error);

}  // namespace demogen
