#pragma once
// The pictures every screen puts on its own layers: the background, parts of
// a sheet, and the black cover a screen opens under.
#include <cstdint>

#include "graphics/LayerNumbers.h"

// Sizes the screens' button sheets share: the wide buttons (back and the
// screens' own actions), a setting's radio button, and the settings
// screens' slider bars and knob.
constexpr int kWideButtonWidth = 254, kWideButtonHeight = 50;
constexpr int kOptionWidth = 126, kOptionHeight = 24;
constexpr int kLongSliderWidth = 401, kSliderHeight = 27;
constexpr int kKnobWidth = 19, kKnobHeight = 32;
constexpr float kKnobSrcX = 2, kKnobSrcY = 510;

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
