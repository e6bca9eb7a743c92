/*
 * Keeps texture reference counts in step with the layer table by pairing each stored texture with
 * one reference and returning it on replacement or removal.
 */
#include "graphics/OwnedLayer.h"

#include "graphics/GraphicsGlobals.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUTextureControl.h"

namespace {
void GiveBack(LayerRecord& slot) {
    // A layer the table already released has no texture left.
    if (slot.texture) g_Textures.ReleaseTexture(slot.texture);
    slot.texture = nullptr;
    slot.releaseTexture = 0;
}
}  // namespace

bool SetOwnedLayer(LayerRecord& record) {
    if (record.number >= TU2DLayerControl::kLayerCount) return false;
    // The new reference comes first: if the layer already shows this texture, giving back first
    // could drop its last reference.
    if (record.texture) g_Textures.AddRef(record.texture);
    GiveBack(g_Layers.GetLayer(record.number));
    return g_Layers.SetLayer(record);
}

void DropOwnedLayer(uint32_t number) {
    if (number >= TU2DLayerControl::kLayerCount) return;
    GiveBack(g_Layers.GetLayer(number));
    g_Layers.HideLayer(number);
}
