// The changed part of a scene, from its recorded commands alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gl/SceneDamage.h"

namespace {

using plat::Rect;
using plat::gl::SceneCommandKind;
using plat::gl::SceneDamage;
using plat::gl::SceneKey;

// Corners run from the top left to top right, bottom right and bottom left, all moved back by half
// a pixel: Quad(100, 100, 32, 32) spans 99.5 to 131.5 both ways.
SceneKey Quad(float x, float y, float w, float h, uint64_t texture = 1) {
    SceneKey k;
    const float l = x - 0.5f, t = y - 0.5f;
    const float xs[4] = {l, l + w, l + w, l}, ys[4] = {t, t, t + h, t + h};
    for (int i = 0; i < 4; ++i) k.vertices[i] = {xs[i], ys[i], 0, 1, 0xFFFFFFFF, 0, 0};
    k.texture = texture;
    return k;
}

SceneKey ClearKey(uint32_t colour) {
    SceneKey k;
    k.kind = SceneCommandKind::Clear;
    k.clearFlags = 1;
    k.clearColour = colour;
    return k;
}

// Shared edges count as inside. When a case gives the same rectangle for `least` and `most`, the
// two checks together therefore pin the damage to exactly that rectangle, the empty one included.
bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// `least` is the union of the old and new places of whatever changed, and `most` allows three
// pixels more on each side. For "moved", 100 to 132 joined with 110 to 142 gives x 100, width 42;
// with the margin that is x 97, width 48. Changes far apart still give one box: 100 to 564 across
// is 464.
TEST(SceneDamageTest, ChangesAreBoundedByTheQuadsTheyTouch) {
    const std::vector<SceneKey> base = {ClearKey(0), Quad(0, 0, 1024, 768), Quad(100, 100, 32, 32),
                                        Quad(500, 400, 64, 64)};
    const Rect whole{0, 0, 1024, 768};
    SceneKey faded = base[2];
    // One corner's colour is enough to damage the whole quad, as colours blend between corners.
    faded.vertices[0].diffuse = 0x80FFFFFF;
    SceneKey written = base[3];
    // The texture number stays the same, so the version alone tells that its pixels changed.
    written.textureVersion = 1;
    // Together with the quad it replaces, the box starts at 500, 400 and is cut at 1024, 768,
    // which leaves 524 by 368. The margin is cut there too.
    SceneKey spun = Quad(900, 700, 200, 200);  // past the corner
    SceneKey broken = base[2];
    // No bounds can be worked out from such a corner, so the answer falls back to the whole
    // screen.
    broken.vertices[2].x = std::nanf("");
    SceneKey intoTexture = base[2];
    intoTexture.target = 7;
    const struct {
        const char* what;
        std::vector<SceneKey> now;
        Rect least, most;  // the damage holds `least` and lies within `most`
    } cases[] = {
        {"the same scene", base, {}, {}},
        {"moved", {base[0], base[1], Quad(110, 100, 32, 32), base[3]}, {100, 100, 42, 32}, {97, 97, 48, 38}},
        {"faded", {base[0], base[1], faded, base[3]}, {100, 100, 32, 32}, {97, 97, 38, 38}},
        {"its texture written", {base[0], base[1], base[2], written}, {500, 400, 64, 64}, {497, 397, 70, 70}},
        {"a layer gone", {base[0], base[1], base[3]}, {100, 100, 32, 32}, {97, 97, 38, 38}},
        {"a layer added", {base[0], base[1], base[2], Quad(300, 300, 10, 10), base[3]}, {300, 300, 10, 10},
         {297, 297, 16, 16}},
        {"changes far apart", {base[0], base[1], faded, written}, {100, 100, 464, 364}, {97, 97, 470, 370}},
        {"clipped at the edge", {base[0], base[1], base[2], spun}, {500, 400, 524, 368}, {497, 397, 527, 371}},
        {"another clear", {ClearKey(0xFF00FF00), base[1], base[2], base[3]}, whole, whole},
        {"a corner not a number", {base[0], base[1], broken, base[3]}, whole, whole},
        {"drawn into a texture", {base[0], base[1], intoTexture, base[3]}, whole, whole},
    };
    for (const auto& c : cases) {
        const Rect damage = SceneDamage(c.now, base, 1024, 768);
        EXPECT_TRUE(Holds(damage, c.least)) << c.what;
        EXPECT_TRUE(Holds(c.most, damage)) << c.what << ": " << damage.x << "," << damage.y << " " << damage.width
                                           << "x" << damage.height;
        // What vanished needs repainting as much as what appeared, so swapping the scenes must not
        // change the result.
        EXPECT_EQ(SceneDamage(base, c.now, 1024, 768), damage) << c.what << ", the other way";
    }
}

}  // namespace
