/*
 * Turns an effect record into animations that the layer table then carries out. Run chooses by
 * kind: tile kinds pass through Tiles, which works out rectangles and start delays, and LayTiles,
 * which puts them on stencil-writing layers. Where a tile has drawn, the outgoing pictures above
 * are masked and the new scene shows through. Other kinds fade, slide or pulse the outgoing group
 * as the new pictures fade in, except the colour fill, which only sets its own layer. The old
 * scene must already be in the outgoing group when Run is called.
 */
#include "graphics/ScreenTransition.h"

#include <algorithm>

#include "foundation/GRandom.h"
#include "graphics/GraphicsGlobals.h"
#include "graphics/PictureLayers.h"
#include "graphics/TU2DLayerControl.h"
#include "platform/Platform.h"

namespace {

constexpr uint32_t kQuickFadeMs = 10;
constexpr int kGrid = 16;

struct Grid {
    int columns, rows;
    uint32_t width, height;
};
// Both grids cover the 1024 by 768 screen exactly: 8 x 128 by 8 x 96 here, 16 x 64 by 16 x 48
// below.
constexpr Grid kCoarse{8, 8, 128, 96};
constexpr Grid kFine{kGrid, kGrid, 64, 48};

ScreenTransition::Tile At(uint32_t layer, float x, float y, uint32_t w, uint32_t h, uint32_t delay) {
    ScreenTransition::Tile t;
    t.layer = layer;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    t.delay = delay;
    return t;
}

// A grid row by row from the top left; delayOf(row, column) per tile.
template <typename Fn>
std::vector<ScreenTransition::Tile> GridTiles(const Grid& g, Fn delayOf) {
    std::vector<ScreenTransition::Tile> tiles;
    for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.columns; ++col) {
            // Layer numbers follow the row order, so no two tiles share one. Row 1, column 2 of
            // the coarse grid is layer 110 at (256, 96); the fine grid ends at layer 355.
            tiles.push_back(At(kTileLayer + uint32_t(col + g.columns * row), float(g.width * uint32_t(col)),
                               float(g.height * uint32_t(row)), g.width, g.height, delayOf(row, col)));
        }
    }
    return tiles;
}

// Full-height bars from left to right. Pitch is the distance between left edges, so a smaller
// width leaves gaps: width 10 at pitch 36 leaves 26 pixels. A target scale of 0 means the bars do
// not grow.
std::vector<ScreenTransition::Tile> Bars(int count, uint32_t width, uint32_t pitch, uint32_t delayStep,
                                         float targetScale, uint32_t d) {
    std::vector<ScreenTransition::Tile> tiles;
    for (int k = 0; k < count; ++k) {
        ScreenTransition::Tile t = At(kTileLayer + uint32_t(k), float(pitch * uint32_t(k)), 0, width,
                                      uint32_t(kScreenH), delayStep * uint32_t(k));
        t.targetScale = targetScale;
        t.growTime = d;
        tiles.push_back(t);
    }
    return tiles;
}

// Pairs closing in from both edges: tile c at c x pitch and its mirror.
std::vector<ScreenTransition::Tile> Closing(int count, bool columns, uint32_t delayStep) {
    std::vector<ScreenTransition::Tile> tiles;
    const float far = columns ? kScreenW - 32 : kScreenH - 32;
    for (int c = 0; c < count; ++c) {
        const uint32_t delay = delayStep * uint32_t(c);
        // The two sides interleave instead of meeting in the middle. For columns, near runs 0, 64
        // ... 960 and mirror runs 992, 928 ... 32, so 16 pairs of 32-pixel strips fill all 1024
        // pixels without overlap. Twelve pairs of rows fill 768 the same way.
        const float near = float(64 * c), mirror = far - float(64 * c);
        const uint32_t even = kTileLayer + uint32_t(2 * c);
        if (columns) {
            tiles.push_back(At(even, near, 0, 32, uint32_t(kScreenH), delay));
            tiles.push_back(At(even + 1, mirror, 0, 32, uint32_t(kScreenH), delay));
        } else {
            tiles.push_back(At(even, 0, near, uint32_t(kScreenW), 32, delay));
            tiles.push_back(At(even + 1, 0, mirror, uint32_t(kScreenW), 32, delay));
        }
    }
    return tiles;
}

}  // namespace

bool ScreenTransition::IsTileKind(int32_t kind) {
    switch (kind) {
        case kEffectRandomTiles: case kEffectRandomSmallTiles: case kEffectSweep: case kEffectSpiral:
        case kEffectClosingColumns: case kEffectWipeRight: case kEffectClosingRows:
        case kEffectOpeningBox: case kEffectWideningBars: case kEffectBarsInTurn:
            return true;
        default:
            return false;
    }
}

// Numbers the fine grid's tiles 0 to 255 along a clockwise inward spiral. Row 1, column 14 lies in
// ring 1, where n is 14 and first is 60; it is 13 steps along the top row, so its step is 73.
uint32_t ScreenTransition::SpiralStep(int row, int column) {
    // Ring r is the r-th border inwards; its side has n = 16 - 2r tiles and
    // it holds 4(n - 1) steps after the 4 r (16 - r) of the outer rings.
    const int ring = std::min(std::min(row, column), std::min(kGrid - 1 - row, kGrid - 1 - column));
    const int n = kGrid - 2 * ring;
    const int first = 4 * ring * (kGrid - ring);
    const int r = row - ring, c = column - ring;
    int along;
    // The top row must be tested before the left column: the ring's first corner belongs to both,
    // and the left column's formula would give it 4(n - 1), the number where the next ring starts.
    if (r == 0) {
        along = c;  // top row, left to right
    } else if (c == n - 1) {
        along = (n - 1) + r;  // right column, downwards
    } else if (r == n - 1) {
        along = 2 * (n - 1) + (n - 1 - c);  // bottom row, right to left
    } else {
        along = 3 * (n - 1) + (n - 1 - r);  // left column, upwards
    }
    return uint32_t(first + along);
}

std::vector<ScreenTransition::Tile> ScreenTransition::Tiles(int32_t kind, uint32_t d) {
    switch (kind) {
        case kEffectRandomTiles:
            // The shift divides the duration into 64 whole-millisecond steps: 1000 ms gives steps
            // of 15 and delays up to 945. Draws may repeat, so several tiles can start together. A
            // duration below 64 ms makes every delay 0.
            return GridTiles(kCoarse, [d](int, int) { return (d >> 6) * uint32_t(GRandom::Next() % 64); });
        case kEffectRandomSmallTiles:
            return GridTiles(kFine, [d](int, int) { return (d >> 8) * uint32_t(GRandom::Next() % 256); });
        case kEffectSweep:
            // Delays follow reading order. At 1000 ms a step is 3 ms, so row 2, column 3 starts
            // after 35 x 3 = 105 ms.
            return GridTiles(kFine, [d](int row, int col) { return (d >> 8) * uint32_t(kGrid * row + col); });
        case kEffectSpiral:
            return GridTiles(kFine, [d](int row, int col) { return (d >> 8) * SpiralStep(row, col); });
        case kEffectClosingColumns:
            // One step per strip but one delay per pair, so the last pair starts near half time:
            // 15 x 31 = 465 ms of 1000.
            return Closing(16, true, d >> 5);
        case kEffectWipeRight:
            return Bars(32, 32, 32, d >> 5, 0, 0);
        case kEffectClosingRows:
            return Closing(12, false, d / 24);
        case kEffectOpeningBox: {
            std::vector<Tile> tiles;
            for (uint32_t k = 0; k < 32; ++k) {
                // Boxes grow around the centre (512, 384), each covering the one before: the first
                // is 32 by 24 at (496, 372), the last the whole screen at (0, 0).
                tiles.push_back(At(kTileLayer + k, float(512 - 16 * int(k + 1)), float(384 - 12 * int(k + 1)),
                                   32 * (k + 1), 24 * (k + 1), (d >> 5) * k));
            }
            return tiles;
        }
        case kEffectWideningBars: {
            std::vector<Tile> tiles = Bars(31, 10, 36, 0, 4, d);
            // The bars have a delay step of 0, so they share one start and grow together over the
            // whole duration.
            for (Tile& t : tiles) t.delay = 1;
            return tiles;
        }
        case kEffectBarsInTurn:
            // Here each bar starts one step after its left neighbour, and each takes the full
            // duration to grow.
            return Bars(32, 9, 32, d >> 6, 8, d);
        default:
            return {};
    }
}

void ScreenTransition::LayTiles(const std::vector<Tile>& tiles) {
    for (const Tile& t : tiles) {
        LayerRecord r;
        r.number = t.layer;
        r.group = kGroupTiles;
        r.colour = {255, 255, 255, 255};
        r.alpha = 1;
        r.x = t.x;
        r.y = t.y;
        r.width = t.width;
        r.height = t.height;
        r.delay = t.delay;
        // The tile is stored with visible still 0 and its delay relative; the delay becomes a
        // deadline once the animation is prepared.
        r.animFlags = AnimDelayed;
        // Zero marks a tile of fixed size. For the others endTime holds a duration, not a clock
        // time.
        if (t.targetScale != 0) {
            r.animFlags |= AnimScale | AnimGrow;
            r.curScale = 1;
            r.targetScale = t.targetScale;
            r.endTime = t.growTime;
        }
        g_Layers.SetLayer(r);
    }
}

void ScreenTransition::NewSceneIn(uint32_t duration) { g_Layers.FadeInGroup(kGroupPictures, duration); }

void ScreenTransition::OldSceneOutAt(uint32_t d) {
    g_Layers.BlinkGroup(kGroupOutgoing, d);
    // Each outgoing picture holds its own reference: it goes when the layer does.
    for (uint32_t n = kBackgroundOutLayer; n <= kMidOutLayer + 9; ++n) {
        LayerRecord& r = g_Layers.GetLayer(n);
        if (r.inUse && r.group == kGroupOutgoing && r.texture) r.releaseTexture = 1;
    }
}

void ScreenTransition::ColourFill(uint32_t d, const uint8_t bytes[5]) {
    const float from = bytes[3], to = bytes[4];
    LayerRecord r;
    r.number = kColourFillLayer;
    r.group = kGroupOutgoing;
    r.visible = 1;
    r.width = uint32_t(kScreenW);
    r.height = uint32_t(kScreenH);
    // With a duration the fill starts at the start alpha and moves to the end alpha; without one
    // it takes the end alpha at once.
    if (d != 0) {
        r.colour = {float(bytes[0]), float(bytes[1]), float(bytes[2]), from};
        r.alpha = from / 255;
        r.targetAlpha = to / 255;
        r.startTime = plat::Time().TimeGetTime();
        r.endTime = d;
        // Equal alphas set neither flag, so the fill simply stays. From 0 to 128 it fades in to
        // about 0.5.
        if (to > from) r.animFlags = AnimAlpha | AnimFadeIn;
        if (to < from) r.animFlags = AnimAlpha | AnimFadeOut;
    } else {
        r.colour = {float(bytes[0]), float(bytes[1]), float(bytes[2]), to};
        r.alpha = to / 255;
    }
    g_Layers.SetLayer(r);
}

void ScreenTransition::Run(const EffectRecord& e) {
    // A negative duration counts as 0; converted directly, -1 would become over four billion
    // milliseconds.
    const uint32_t d = uint32_t(std::max(e.duration, 0));
    if (IsTileKind(e.kind)) {
        LayTiles(Tiles(e.kind, d));
        OldSceneOutAt(d);
        // The new scene comes in quickly whatever the duration, since it must be there when the
        // first tiles uncover it. The tile delays do the pacing.
        NewSceneIn(kQuickFadeMs);
        return;
    }
    switch (e.kind) {
        case kEffectQuickFade:
            g_Layers.FadeOutGroup(kGroupOutgoing, kQuickFadeMs, true);
            NewSceneIn(kQuickFadeMs);
            return;
        case kEffectSlideDown: case kEffectSlideUp: case kEffectSlideRight: case kEffectSlideLeft: {
            static const float kSlide[4][2] = {{0, 768}, {0, -770}, {1024, 0}, {-1024, 0}};
            // The table relies on the four slide kinds being consecutive: kind 4 picks row 2, a
            // move of 1024 pixels to the right.
            const float* v = kSlide[e.kind - kEffectSlideDown];
            g_Layers.MoveGroup(kGroupOutgoing, d, v[0], v[1]);
            g_Layers.FadeOutGroup(kGroupOutgoing, d, true);
            NewSceneIn(kQuickFadeMs);
            return;
        }
        case kEffectColourFill:
            ColourFill(d, e.bytes);
            return;
        case kEffectPulse:
            g_Layers.PulseGroup(kGroupOutgoing, d, e.value);
            g_Layers.FadeOutGroup(kGroupOutgoing, d, true);
            NewSceneIn(d);
            return;
        default:  // 1 and every number without a meaning of its own
            g_Layers.FadeOutGroup(kGroupOutgoing, d, true);
            NewSceneIn(d);
            return;
    }
}
