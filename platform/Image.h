#pragma once
// A picture in memory: 32-bit ARGB texels (0xAARRGGBB), rows top-down,
// tightly packed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0)
        : width(w), height(h), argb(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0), fill) {}

    uint32_t& At(int x, int y) { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace plat
