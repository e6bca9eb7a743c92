#pragma once
// A colour of four floats; layers keep 0..255, text requests 0..1.
#include <cstdint>

struct TUColour {
    float r = 0, g = 0, b = 0, a = 0;
};

// A8R8G8B8 from components 0..255, each truncated (and held to a byte).
uint32_t PackColour(const TUColour& c);
// The same with a replaced alpha byte.
uint32_t WithAlphaByte(uint32_t argb, float alpha01);
// Components 0..255 of an A8R8G8B8 value.
TUColour UnpackColour(uint32_t argb);
