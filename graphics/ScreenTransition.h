#pragma once
// The screen effects that work on layer groups alone: crossfades, slides,
// the tile patterns that cut the old scene away through the stencil, the
// colour fill and the spinning fade. The old scene lies in group 101 above
// the new one in group 100 (at alpha 0), as the picture display leaves them.
#include <cstdint>
#include <vector>

#include "graphics/EffectRecord.h"

class ScreenTransition {
public:
    // One untextured stencil tile: it appears once its delay has passed and
    // stays under the new scene until the next picture change.
    struct Tile {
        uint32_t layer = 0;
        float x = 0, y = 0;
        uint32_t width = 0, height = 0;
        uint32_t delay = 0;
        float targetScale = 0;  // 0: the tile does not grow
        uint32_t growTime = 0;
    };

    // Every effect kind but the shake (which needs the pictures).
    static void Run(const EffectRecord& effect);
    // The tiles of a tile kind (10, 11, 20, 21, 30-35) of d ms, in the order
    // they are laid; kinds 10 and 11 draw one random number per tile.
    static std::vector<Tile> Tiles(int32_t kind, uint32_t d);
    static bool IsTileKind(int32_t kind);
    // Step of the tile at (row, column) on the clockwise spiral of the 16 x
    // 16 grid that starts at the top left.
    static uint32_t SpiralStep(int row, int column);

private:
    static void LayTiles(const std::vector<Tile>& tiles);
    static void ColourFill(uint32_t d, const uint8_t bytes[5]);
    static void NewSceneIn(uint32_t duration);
    static void OldSceneOutAt(uint32_t d);
};
