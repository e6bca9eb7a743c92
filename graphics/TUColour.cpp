/*
 * Packs four float components into one 32 bit ARGB value and back. Fractions are cut off, so an
 * alpha of 0.5 ends up as byte 127.
 */
#include "graphics/TUColour.h"

namespace {

uint32_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<uint32_t>(v);
}

}  // namespace

uint32_t PackColour(const TUColour& c) {
    return ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b);
}

uint32_t WithAlphaByte(uint32_t argb, float alpha01) {
    return (argb & 0x00FFFFFFu) | ToByte(alpha01 * 255) << 24;
}

TUColour UnpackColour(uint32_t argb) {
    return {float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF), float(argb & 0xFF),
            float(argb >> 24)};
}
