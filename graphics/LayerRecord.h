#pragma once
// One numbered 2D layer: a textured quad with its position, colour and the
// animations running on it. Callers fill a record of their own and hand it
// to the layer table, which copies it under its number.
#include <cstdint>

#include "graphics/TUColour.h"
#include "graphics/TUTexture.h"

struct TUAnimeSlot;

// Animation kinds still running on a layer (LayerRecord::animFlags).
enum LayerAnim : uint32_t {
    AnimMove = 0x1,
    AnimFadeIn = 0x2,
    AnimFadeOut = 0x4,
    AnimColourOnce = 0x20,
    AnimColourLoop = 0x40,
    AnimDelayed = 0x80,
    AnimSpinScreen = 0x100,
    AnimSpinSelf = 0x200,
    AnimGrow = 0x1000,
    AnimShrink = 0x2000,
    AnimJitterX = 0x10000,
    AnimJitterY = 0x20000,
    AnimAlpha = 0x10000000,
    AnimEndless = 0x20000000,
    AnimScale = 0x40000000,
    AnimJitter = 0x80000000,
};

// A pre-transformed vertex as the device draws it: x, y, z, rhw, diffuse
// A8R8G8B8, one texture coordinate pair (28 bytes).
struct LayerVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(LayerVertex) == 28);

struct LayerRecord {
    uint32_t number = 0;
    int32_t group = 0;
    uint32_t animFlags = 0;
    uint8_t inUse = 0;
    uint8_t takeNextFree = 0;
    uint8_t allocated = 0;
    uint8_t visible = 0;
    uint8_t releaseTexture = 0;
    float x = 0, y = 0;
    float alpha = 0;
    float scale = 0;
    TUColour colour;
    uint32_t width = 0, height = 0;
    uint32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    uint32_t repeatX = 0, repeatY = 0;
    TUColour colour2;
    uint32_t startTime = 0;
    uint32_t endTime = 0;  // the duration until the animation is prepared
    uint32_t delay = 0;    // the start delay until prepared, then the deadline
    float elapsedTicks = 0;
    float tickLimit = 0;
    float stepX = 0, stepY = 0;
    float alphaStep = 0;
    float scaleStep = 0;
    float angle = 0;
    float curScale = 0, targetScale = 0;
    float targetX = 0, targetY = 0;
    float targetAlpha = 0;
    float jitterRangeX = 0, jitterRangeY = 0;
    float jitterBaseX = 0, jitterBaseY = 0;
    int32_t jitterCount = 0;
    int32_t jitterPeriod = 0;
    uint32_t jitterSeed = 0;
    int32_t jitterEndless = 0;
    float jitterElapsed = 0, jitterDuration = 0;
    TUColour keyColours[4];
    LayerVertex vertices[4];  // top-left, top-right, bottom-right, bottom-left
    TUTexture* texture = nullptr;
    char textureName[256] = {};
    TUAnimeSlot* linkedAnime = nullptr;

    // An empty table slot: every value zero, the group -1.
    void ClearSlot() {
        *this = LayerRecord();
        group = -1;
    }
    // Copies a name into textureName, cut to fit on a character boundary.
    void SetTextureName(const char* name);

    // Places the quad's corners; colours and texture coordinates stay. The
    // top edge runs along the unit vector (ux, uy): a spin turns it.
    void SetQuad(float left, float top, float quadWidth, float quadHeight, float ux = 1, float uy = 0);
    void SetDiffuse(uint32_t argb);
    // The alpha byte of all four vertices, their colour bytes kept.
    void SetVertexAlpha(float alpha01);
    bool Has(uint32_t flags) const { return (animFlags & flags) != 0; }
    void Drop(uint32_t flags) { animFlags &= ~flags; }
};
