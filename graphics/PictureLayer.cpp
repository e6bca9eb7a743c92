/*
 * Turns a picture description into a fresh layer record and stores it, without taking a texture
 * reference.
 */
#include "graphics/PictureLayer.h"

#include "graphics/GraphicsGlobals.h"
#include "graphics/TU2DLayerControl.h"

void SetPictureLayer(const PictureLayer& p) {
    LayerRecord r;
    r.number = p.number;
    r.group = p.group;
    r.visible = 1;
    r.alpha = p.alpha;
    r.colour = p.colour;
    r.x = p.x;
    r.y = p.y;
    r.width = p.width;
    r.height = p.height;
    r.srcX = p.srcX;
    r.srcY = p.srcY;
    r.srcWidth = p.srcWidth;
    r.srcHeight = p.srcHeight;
    r.repeatY = p.repeatY;
    r.texture = p.texture;
    // A null name is allowed and leaves the record's name empty; the texture pointer is set
    // independently of it.
    if (p.textureName) r.SetTextureName(p.textureName);
    g_Layers.SetLayer(r);
}
