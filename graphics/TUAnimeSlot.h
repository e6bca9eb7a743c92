#pragma once
// One named-animation slot: the frames it steps through on its layer. The
// layer table reads layerNumber for layers linked to a slot, which fade in
// and out together with the slot's layer.
#include <cstdint>
#include <vector>

#include "graphics/TUTexture.h"

struct TUAnimeSlot {
    uint32_t sheetX = 0, sheetY = 0, frameWidth = 0, frameHeight = 0;
    float x = 0, y = 0;
    int32_t width = 0, height = 0;
    double scale = 1;
    TUTexture* texture = nullptr;
    uint32_t loopWait = 0, loopJitter = 0, frameWait = 0;
    uint32_t nextTime = 0;
    bool running = false;
    int32_t repeat = 0;
    int32_t frameIndex = 0;
    std::vector<uint32_t> frames;  // with the end mark
    int32_t passes = 0;
    uint32_t mode = 0;
    uint32_t layerNumber = 0;
};
