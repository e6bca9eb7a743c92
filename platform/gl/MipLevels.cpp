#include "platform/gl/MipLevels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat::gl {
namespace {

// The source texels one target texel covers along one side, with integer
// weights that sum to the source size.
struct Taps {
    int first = 0;
    int count = 0;
    uint32_t weight[3] = {};
};

// Target texel i covers [i*from, (i+1)*from] and source texel j covers
// [j*to, (j+1)*to], both in units of 1/(from*to) of the whole side.
std::vector<Taps> SideTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const int64_t begin = int64_t(i) * from, end = begin + from;
        Taps& t = taps[size_t(i)];
        t.first = int(begin / to);
        for (int j = t.first; j < from && int64_t(j) * to < end && t.count < 3; ++j) {
            const int64_t overlap = std::min(end, int64_t(j + 1) * to) - std::max(begin, int64_t(j) * to);
            t.weight[t.count++] = uint32_t(overlap);
        }
    }
    return taps;
}

// Both sides even: each target texel is the rounded mean of a 2x2 block,
// two channels at a time in 16-bit lanes.
void HalveEven(const Image& level, Image* next) {
    constexpr uint32_t kLanes = 0x00FF00FF;
    for (int y = 0; y < next->height; ++y) {
        const uint32_t* top = &level.argb[size_t(2 * y) * size_t(level.width)];
        const uint32_t* bottom = top + level.width;
        uint32_t* out = &next->argb[size_t(y) * size_t(next->width)];
        for (int x = 0; x < next->width; ++x) {
            const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            const uint32_t low = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + 0x00020002;
            const uint32_t high =
                (a >> 8 & kLanes) + (b >> 8 & kLanes) + (c >> 8 & kLanes) + (d >> 8 & kLanes) + 0x00020002;
            out[x] = (low >> 2 & kLanes) | (high >> 2 & kLanes) << 8;
        }
    }
}

// Any sides: area weights along each side, multiplied.
void Average(const Image& level, Image* next) {
    const int width = next->width, height = next->height;
    const std::vector<Taps> across = SideTaps(level.width, width), down = SideTaps(level.height, height);
    const uint64_t total = uint64_t(level.width) * uint64_t(level.height);
    for (int y = 0; y < height; ++y) {
        const Taps& ty = down[size_t(y)];
        for (int x = 0; x < width; ++x) {
            const Taps& tx = across[size_t(x)];
            uint64_t sum[4] = {};
            for (int j = 0; j < ty.count; ++j) {
                const uint32_t* row = &level.argb[size_t(ty.first + j) * size_t(level.width)];
                for (int i = 0; i < tx.count; ++i) {
                    const uint64_t weight = uint64_t(ty.weight[j]) * tx.weight[i];
                    const uint32_t texel = row[tx.first + i];
                    for (int c = 0; c < 4; ++c) sum[c] += weight * (texel >> (8 * c) & 0xFF);
                }
            }
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) out |= uint32_t((sum[c] + total / 2) / total) << (8 * c);
            next->At(x, y) = out;
        }
    }
}

}  // namespace

Image NextMipLevel(const Image& level) {
    Image next(std::max(1, level.width / 2), std::max(1, level.height / 2));
    if (level.Empty()) return next;
    if (level.width % 2 == 0 && level.height % 2 == 0) {
        HalveEven(level, &next);
    } else {
        Average(level, &next);
    }
    return next;
}

}  // namespace plat::gl
