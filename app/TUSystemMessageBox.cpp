/*
 * Shows a yes/no box as three picture layers and two buttons, with its message cut from a sheet of
 * ready-drawn lines. Open locks the interface beneath before it makes the buttons, so those two
 * still answer. The message number also records whether a box is open: while it is negative,
 * CreateButtons does nothing.
 */
#include "app/TUSystemMessageBox.h"

#include "app/Globals.h"
#include "graphics/PictureLayer.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"

namespace {

constexpr char kBackdrop[] = "pMsgBoxBase";
constexpr char kSheet[] = "pMsgbox";

struct BoxLayer {
    uint32_t number;
    const char* texture;
    float x, y;
    uint32_t width, height;
    uint32_t srcX, srcY;
};

void ShowBoxLayer(const BoxLayer& b) {
    // Submitted with alpha 0, so the layer is not seen until the fade-in raises it.
    SetPictureLayer({.number = b.number, .group = kGroupSystemBox, .x = b.x, .y = b.y, .width = b.width,
                     .height = b.height, .srcX = b.srcX, .srcY = b.srcY, .srcWidth = b.width,
                     .srcHeight = b.height, .alpha = 0, .colour = {255, 255, 255, 0},
                     .texture = g_Textures.LoadTexture(nullptr, b.texture, 0, true), .textureName = b.texture});
    g_Layers.FadeInLayer(b.number, 1);
}

}  // namespace

bool TUSystemMessageBox::Open(int message) {
    message_ = message;
    if (message < 0) return false;
    if (g_Config.GetData()->confirm == 0) {
        message_ = -1;  // no box: a later rebuild must not make its buttons
        return false;
    }
    // Must come before CreateButtons, since it locks each element in use at that moment.
    g_Ui.LockAll();
    // Lines lie 55 rows apart in the sheet: message 2 starts at row 188 + 110 = 298.
    const uint32_t line = 188 + 55 * static_cast<uint32_t>(message);
    ShowBoxLayer({kSystemBoxLayer, kBackdrop, 0, 0, 1024, 768, 0, 0});
    ShowBoxLayer({kSystemBoxLayer + 1, kSheet, 307, 295, 416, 184, 2, 2});
    ShowBoxLayer({kSystemBoxLayer + 2, kSheet, 307, 328, 416, 53, 2, line});
    CreateButtons();
    return true;
}

void TUSystemMessageBox::CreateButtons() {
    if (message_ < 0) return;
    const float xs[2] = {390, 542};
    const float srcXs[2] = {420, 532};
    for (int i = 0; i < 2; ++i) {
        const int id = kHitYes + i;
        // Removing first keeps a rebuild from leaving two elements with one id.
        g_Ui.Remove(id);
        g_Ui.CreateButton({.id = id, .x = xs[i], .y = 384, .width = 110, .height = 55, .srcX = srcXs[i], .srcY = 2,
                           .texture = kSheet, .onTop = true});
    }
}
