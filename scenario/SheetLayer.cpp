/*
 * Fills in a full picture layer from the short sheet description, in white and at the sheet's own
 * scale, since source and target share one size.
 */
#include "scenario/SheetLayer.h"

#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "scenario/ScenarioGlobals.h"
#include "graphics/PictureLayer.h"
#include "app/TUSysConfig.h"
#include "graphics/TUTextureControl.h"

void SetSheetLayer(const SheetLayer& s) {
    SetPictureLayer({.number = s.number, .group = s.group, .x = s.x, .y = s.y, .width = s.width,
                     .height = s.height, .srcX = s.srcX, .srcY = s.srcY, .srcWidth = s.width,
                     .srcHeight = s.height, .alpha = s.alpha, .colour = {255, 255, 255, s.alpha * 255.0f},
                     .texture = g_Textures.LoadTexture(nullptr, s.sheet, 0, true), .textureName = s.sheet});
}

// Only the low byte counts: 255 gives 1.0, 51 gives 0.2.
float WindowAlpha() { return float(g_Config.GetData()->windowAlpha & 0xFF) / 255.0f; }
