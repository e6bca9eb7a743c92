#pragma once
// The pictures every screen puts on its own layers: the background, parts of
// a sheet, and the black cover a screen opens under.
#include <cstdint>

#include "graphics/LayerNumbers.h"


struct StagePicture {
    uint32_t layer = 0;
    const char* texture = "";
    float x = 0, y = 0;
    uint32_t width = 0, height = 0;
    uint32_t srcX = 0, srcY = 0;
    int group = kGroupStage;
    float alpha = 1.0f;
};

// The part of a picture from the texture store on a layer, opaque white
// unless alpha says otherwise.
void ShowStagePicture(const StagePicture& picture);
// A whole-screen picture on the background layer.
void ShowStageBackground(const char* texture);
// Black over the whole screen, faded out over ms.
void OpenFromBlack(uint32_t ms);
// The explanation strip at the foot of a settings screen: row `row` of its
// sheet in place of the last one, or none for a row below 0.
void ShowInfoLine(const char* sheet, int row);
