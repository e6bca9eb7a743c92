/*
 * Fills in the parts of a layer record that need more than an assignment: the fitted texture name,
 * the corners of a turned quad and the vertex colours.
 */
#include "graphics/LayerRecord.h"

#include <cstring>

#include "foundation/GString.h"

void LayerRecord::SetTextureName(const char* name) {
    GString::CopyFitting(textureName, sizeof(textureName), name);
}

void LayerRecord::SetQuad(float left, float top, float quadWidth, float quadHeight, float ux, float uy) {
    // Exact for an upright quad: the cross terms are zeros.
    const float ax = ux * quadWidth, ay = uy * quadWidth;     // along the top edge
    // The left edge is the top edge's direction turned a quarter. With (ux, uy) = (0, 1), a 100 by
    // 50 quad at the origin has its top edge end at (0, 100) and its left edge at (-50, 0).
    const float bx = -uy * quadHeight, by = ux * quadHeight;  // down the left edge
    const float xs[4] = {left, left + ax, left + ax + bx, left + bx};
    const float ys[4] = {top, top + ay, top + ay + by, top + by};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        vertices[i].z = 0;
        vertices[i].rhw = 1;
    }
}

void LayerRecord::SetDiffuse(uint32_t argb) {
    for (auto& v : vertices) v.diffuse = argb;
}

void LayerRecord::SetVertexAlpha(float alpha01) {
    for (auto& v : vertices) v.diffuse = WithAlphaByte(v.diffuse, alpha01);
}
