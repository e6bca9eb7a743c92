#include "app/TUSystemMessageBox.h"

#include "app/Globals.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"

namespace {

constexpr int kBoxGroup = 113;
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
    LayerRecord r;
    r.number = b.number;
    r.group = kBoxGroup;
    r.visible = 1;
    r.alpha = 0;
    r.colour = {255, 255, 255, 0};
    r.x = b.x;
    r.y = b.y;
    r.width = r.srcWidth = b.width;
    r.height = r.srcHeight = b.height;
    r.srcX = b.srcX;
    r.srcY = b.srcY;
    r.texture = g_Textures.LoadTexture(nullptr, b.texture, 0, true);
    r.SetTextureName(b.texture);
    g_Layers.SetLayer(r);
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
    g_Ui.LockAll();
    const uint32_t line = 188 + 55 * static_cast<uint32_t>(message);
    ShowBoxLayer({5205, kBackdrop, 0, 0, 1024, 768, 0, 0});
    ShowBoxLayer({5206, kSheet, 307, 295, 416, 184, 2, 2});
    ShowBoxLayer({5207, kSheet, 307, 328, 416, 53, 2, line});
    CreateButtons();
    return true;
}

void TUSystemMessageBox::CreateButtons() {
    if (message_ < 0) return;
    const float xs[2] = {390, 542};
    const float srcXs[2] = {420, 532};
    for (int i = 0; i < 2; ++i) {
        const int id = kHitYes + i;
        g_Ui.Remove(id);
        g_Ui.CreateButton({.id = id, .x = xs[i], .y = 384, .width = 110, .height = 55, .srcX = srcXs[i], .srcY = 2,
                           .texture = kSheet, .onTop = true});
    }
}
