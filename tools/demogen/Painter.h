#pragma once
// Runs a recipe's drawing commands on a canvas.
#include <map>
#include <string>

#include "tools/demogen/Canvas.h"
#include "tools/demogen/Recipes.h"
#include "tools/demogen/TextPainter.h"

namespace demogen {

// False with a message naming the line when a command is malformed.
// `drawn` holds the earlier pictures that "shrink" may name.
using DrawnPictures = std::map<std::string, plat::Image>;
bool Paint(const Recipe& recipe, Canvas* canvas, TextPainter* text, std::string* error,
           const DrawnPictures* drawn = nullptr);

}  // namespace demogen
