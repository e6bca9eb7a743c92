#pragma once
// Small recomposed parts of the back buffer, kept by what made them. A
// looping animation (the click-wait cursor) shows the same few pictures in
// turn; taking one from here costs an upload of its texels instead of the
// driver's whole draw path, which on a software rasteriser wakes all of its
// threads for a few hundred pixels.
//
// A part's pixels follow from the pixels it held before and the commands
// that reach it, in order (the scenes need not clear the colour), so both
// are the key.
#include <cstdint>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/gl/SceneKey.h"

namespace plat::gl {

class PatchCache {
public:
    static constexpr size_t kPatches = 8;
    static constexpr int64_t kMostPixels = 128 * 128;

    static bool Fits(const Rect& area) { return area.width > 0 && int64_t(area.width) * area.height <= kMostPixels; }

    // The pixels `commands` left in `area` over `before`, or null.
    const std::vector<uint32_t>* Find(const Rect& area, const std::vector<SceneKey>& commands,
                                      const std::vector<uint32_t>& before);
    void Store(const Rect& area, std::vector<SceneKey> commands, std::vector<uint32_t> before,
               std::vector<uint32_t> after);
    void Clear() { patches_.clear(); }

private:
    struct Patch {
        Rect area;
        std::vector<SceneKey> commands;
        std::vector<uint32_t> before;
        std::vector<uint32_t> after;
    };
    std::vector<Patch> patches_;  // the most recently used first
};

}  // namespace plat::gl
