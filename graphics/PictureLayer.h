#pragma once
// The one way the program puts a picture (or a plain colour) on a
// layer: a visible layer with its place, source rectangle and texture, every
// other field of its record zero.
#include <cstdint>

#include "graphics/TUColour.h"
#include "graphics/TUTexture.h"

struct PictureLayer {
    uint32_t number = 0;
    int32_t group = 0;
    float x = 0, y = 0;
    uint32_t width = 0, height = 0;
    uint32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    uint32_t repeatY = 0;
    float alpha = 1.0f;
    TUColour colour{255, 255, 255, 255};
    TUTexture* texture = nullptr;
    const char* textureName = nullptr;
};

void SetPictureLayer(const PictureLayer& picture);
