#pragma once
// A visible layer showing one rectangle of a named picture sheet, the sheet
// loaded (and held by the layer) through the texture store.
#include <cstdint>

struct SheetLayer {
    uint32_t number = 0;
    int32_t group = 0;
    const char* sheet = "";
    float x = 0, y = 0;
    uint32_t width = 0, height = 0;
    uint32_t srcX = 0, srcY = 0;
    float alpha = 1.0f;
};

void SetSheetLayer(const SheetLayer& layer);
// The message-window alpha setting as a layer alpha.
float WindowAlpha();
