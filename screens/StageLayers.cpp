/*
 * Puts textured rectangles and a black cover on fixed layers for the screens. ShowStagePicture
 * does the common work, and the background and the explanation strip are calls to it with their
 * own layer and place. OpenFromBlack sets up its layer directly, since its cover has no texture.
 */
#include "screens/StageLayers.h"

#include "app/Globals.h"
#include "graphics/PictureLayer.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"

namespace {

// The strip's place, and the rows' size and pitch on an explanation sheet.
constexpr float kInfoX = 76, kInfoY = 633;
constexpr uint32_t kInfoWidth = 486, kInfoHeight = 28, kInfoPitch = 30;

}  // namespace

void ShowStagePicture(const StagePicture& p) {
    // The source size equals the drawn size, so the part is shown unscaled; a caller gives one
    // size for both.
    SetPictureLayer({.number = p.layer, .group = p.group, .x = p.x, .y = p.y, .width = p.width, .height = p.height,
                     .srcX = p.srcX, .srcY = p.srcY, .srcWidth = p.width, .srcHeight = p.height, .alpha = p.alpha,
                     .colour = {255, 255, 255, 255 * p.alpha}, .texture = g_Textures.LoadTexture(nullptr, p.texture, 0, true),
                     .textureName = p.texture});
}

void ShowStageBackground(const char* texture) {
    ShowStagePicture({.layer = kStageBackLayer, .texture = texture, .width = 1024, .height = 768});
}

void OpenFromBlack(uint32_t ms) {
    SetPictureLayer({.number = kStageCoverLayer, .group = kGroupStage, .width = 1024, .height = 768,
                     .srcWidth = 1024, .srcHeight = 768, .colour = {0, 0, 0, 255}});
    g_Layers.FadeOutLayer(kStageCoverLayer, ms, false);
}

void ShowInfoLine(const char* sheet, int row) {
    // The old strip goes first, so a negative row simply leaves none, and never reaches the
    // unsigned source offset below. Row 3 reads from y = 2 + 30 * 3 = 92.
    g_Layers.DeleteGroup(kGroupStageInfo);
    if (row < 0) return;
    ShowStagePicture({.layer = kStageInfoLayer, .texture = sheet, .x = kInfoX, .y = kInfoY, .width = kInfoWidth,
                      .height = kInfoHeight, .srcX = 2, .srcY = 2 + kInfoPitch * static_cast<uint32_t>(row),
                      .group = kGroupStageInfo});
}
