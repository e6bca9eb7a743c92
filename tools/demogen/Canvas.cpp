/*
 * Draws into one ARGB image by walking a box row by row and skipping texels outside the image, so
 * a box may hang over an edge. Fill, Turn, Shrink and a plain Gradient overwrite texels, alpha
 * included. ShadedPanel and a Gradient with `over` go through Blend, which composites with what
 * earlier calls left there, so the order of calls shapes the result. Computed colours are split
 * into float channels by Channel, then rounded and clamped back to bytes by Pack.
 */
#include "tools/demogen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace demogen {
namespace {

float Channel(uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); }

// Clamping after rounding keeps a value slightly past 255 from spilling into the channel above;
// 127.5 rounds to 128.
uint32_t Pack(float a, float r, float g, float b) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// How much of a texel lies inside a rounded box inset by `inset`: 1 inside,
// 0 outside, a ramp over one pixel at the curved corners and the edges.
float Coverage(const Box& box, int radius, int inset, float px, float py) {
    const float left = box.x + inset, top = box.y + inset;
    const float right = box.x + box.width - inset, bottom = box.y + box.height - inset;
    // The radius shrinks with the inset, which keeps the inner and outer arcs of a border
    // concentric: radius 8 with inset 2 curves at 6.
    const float r = std::max(0, radius - inset);
    // The nearest point of the box shrunk by r. Its distance to the texel, less r, is the distance
    // to the rounded edge, negative inside.
    const float cx = std::clamp(px, left + r, right - r);
    const float cy = std::clamp(py, top + r, bottom - r);
    const float dx = px - cx, dy = py - cy;
    float outside;
    if (r > 0 && (dx != 0 || dy != 0)) {
        outside = std::sqrt(dx * dx + dy * dy) - r;
    } else {
        outside = std::max({left - px, px - right, top - py, py - bottom});
    }
    // A texel centre exactly on the edge is half covered; half a pixel further in gives 1.
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

}  // namespace

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto lerp = [&](int shift) { return Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t; };
    return Pack(lerp(24), lerp(16), lerp(8), lerp(0));
}

void Canvas::Fill(const Box& box, uint32_t colour) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (Inside(x, y)) image_.At(x, y) = colour;
        }
    }
}

void Canvas::Gradient(const Box& box, uint32_t from, uint32_t to, GradientKind kind, bool over) {
    const float cx = box.x + box.width / 2.0f, cy = box.y + box.height / 2.0f;
    // Half the diagonal, so a radial gradient comes close to `to` in the corners.
    const float reach = std::max(1.0f, std::hypot(box.width / 2.0f, box.height / 2.0f));
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (!Inside(x, y)) continue;
            float t;
            if (kind == GradientKind::Vertical) {
                // Dividing by height - 1 lets the last row reach `to` exactly: five rows give 0,
                // 0.25, 0.5, 0.75, 1. A single row stays at `from`.
                t = box.height > 1 ? float(y - box.y) / float(box.height - 1) : 0;
            } else if (kind == GradientKind::Horizontal) {
                t = box.width > 1 ? float(x - box.x) / float(box.width - 1) : 0;
            } else {
                t = std::min(1.0f, std::hypot(x + 0.5f - cx, y + 0.5f - cy) / reach);
            }
            if (over) {
                Blend(x, y, Mix(from, to, t), 1.0f);
            } else {
                image_.At(x, y) = Mix(from, to, t);
            }
        }
    }
}

void Canvas::Shrink(const plat::Image& from, const Box& box) {
    if (from.Empty() || box.width <= 0 || box.height <= 0) return;
    for (int y = 0; y < box.height; ++y) {
        const int y0 = y * from.height / box.height;
        // Neighbouring spans share their bounds, so no source row is skipped: 8 rows into 3 give
        // 0-2, 2-5 and 5-8, ends excluded. When enlarging, a span could be empty, and y0 + 1 keeps
        // one row in it.
        const int y1 = std::max(y0 + 1, (y + 1) * from.height / box.height);
        for (int x = 0; x < box.width; ++x) {
            if (!Inside(box.x + x, box.y + y)) continue;
            const int x0 = x * from.width / box.width;
            const int x1 = std::max(x0 + 1, (x + 1) * from.width / box.width);
            float sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t c = from.At(sx, sy);
                    for (int k = 0; k < 4; ++k) sum[k] += Channel(c, 24 - 8 * k);
                }
            }
            const float n = static_cast<float>((y1 - y0) * (x1 - x0));
            image_.At(box.x + x, box.y + y) = Pack(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
        }
    }
}

void Canvas::Turn(const Box& box, int x, int y) {
    // The copy lets source and target overlap; reading from image_ would pick up texels already
    // turned.
    const plat::Image source = image_;
    for (int sy = box.y; sy < box.y + box.height; ++sy) {
        for (int sx = box.x; sx < box.x + box.width; ++sx) {
            // The rightmost column becomes the top row: the top right texel of the box lands on
            // (x, y).
            const int tx = x + (sy - box.y), ty = y + (box.x + box.width - 1 - sx);
            if (Inside(sx, sy) && Inside(tx, ty)) image_.At(tx, ty) = source.At(sx, sy);
        }
    }
}

void Canvas::Blend(int x, int y, uint32_t colour, float coverage) {
    if (!Inside(x, y) || coverage <= 0) return;
    const float srcA = Channel(colour, 24) / 255.0f * std::min(coverage, 1.0f);
    const uint32_t dst = image_.At(x, y);
    const float dstA = Channel(dst, 24) / 255.0f;
    // Colours are not premultiplied, hence the division by outA below. 0x80FFFFFF over opaque
    // black gives srcA 0.502, outA 1 and the result 0xFF808080.
    const float outA = srcA + dstA * (1 - srcA);
    if (outA <= 0) {
        image_.At(x, y) = 0;
        return;
    }
    auto over = [&](int shift) {
        return (Channel(colour, shift) * srcA + Channel(dst, shift) * dstA * (1 - srcA)) / outA;
    };
    image_.At(x, y) = Pack(outA * 255.0f, over(16), over(8), over(0));
}

void Canvas::ShadedPanel(const Box& box, uint32_t top, uint32_t bottom, uint32_t border, int radius,
                         int borderWidth) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        const uint32_t fill = Mix(top, bottom, box.height > 1 ? float(y - box.y) / float(box.height - 1) : 0);
        for (int x = box.x; x < box.x + box.width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float outer = Coverage(box, radius, 0, px, py);
            if (outer <= 0) continue;
            if (borderWidth <= 0) {
                Blend(x, y, fill, outer);
                continue;
            }
            const float inner = Coverage(box, radius, borderWidth, px, py);
            // Border and fill share the outer coverage between them. Deep inside, the difference
            // is 0 and Blend returns without touching the texel.
            Blend(x, y, border, outer - inner);
            Blend(x, y, fill, inner);
        }
    }
}

}  // namespace demogen
