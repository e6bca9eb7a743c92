#pragma once
// The part of the back buffer a scene changes against the scene before it.
// A pixel outside it meets the same commands, in the same order, in both
// scenes, so the retained back buffer already holds it: recomposing only
// inside it (a scissor) gives the pixels a whole recompose would.
#include <vector>

#include "platform/Letterbox.h"
#include "platform/gl/SceneKey.h"

namespace plat::gl {

// Empty when the scenes draw the same; the whole buffer when a clear or a
// draw into a texture differs (their effect is not bounded by a quad).
Rect SceneDamage(const std::vector<SceneKey>& now, const std::vector<SceneKey>& last, int width, int height);

// The smallest rectangle holding both (an empty one adds nothing).
Rect UnionOf(const Rect& a, const Rect& b);

// Whether the command may change a pixel inside the area: a draw into the
// back buffer whose quad lies outside it cannot (a clear or a draw into a
// texture always may).
bool Reaches(const SceneKey& key, const Rect& area, int width, int height);

}  // namespace plat::gl
