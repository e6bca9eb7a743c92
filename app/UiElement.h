#pragma once
// One clickable control of the UI element table: a button, a slider or a
// scroll bar, or a part (knob, cap) of one of the latter.
#include <cstdint>

#include "graphics/TUTexture.h"

enum UiKind : int32_t {
    kUiButton = 0,
    kUiSlider = 1,
    kUiScrollBar = 3,
    kUiScrollBarB = 4,
};

// Picture states, also the index into the source positions.
enum UiState : int32_t {
    kUiNormal = 0,
    kUiHover = 1,
    kUiOn = 2,
};

// Toggle values of a button.
constexpr int32_t kTogglePlain = -1;
constexpr int32_t kToggleNoHover = -2;

constexpr int kUiTextSize = 260;

struct UiElement {
    int32_t kind;
    int32_t state;
    int32_t toggle;  // -1 plain, 0 off, 1 on, -2 never shows hover
    int32_t id;      // also the hit-rectangle index
    int32_t radioGroup;  // -1 none
    int32_t layer;
    float x, y;
    int32_t width, height;
    char textureName[kUiTextSize];
    TUTexture* texture;
    float srcX[3], srcY[3];  // normal, hover, on
    uint8_t inUse;
    uint8_t locked;
    int32_t userValue;
    int32_t partLayer[3];  // knob, upper cap, lower cap
    int32_t partSlot[3];
    int32_t steps;
    uint8_t isPart;
    int32_t trackLength;
    char userText[kUiTextSize];
};
