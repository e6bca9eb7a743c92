/*
 * Keeps patches of composed pixels, most recently used first, and returns one only when area,
 * commands and the pixels before them all match.
 */
#include "platform/gl/PatchCache.h"

#include <algorithm>

namespace plat::gl {

const std::vector<uint32_t>* PatchCache::Find(const Rect& area, const std::vector<SceneKey>& commands,
                                              const std::vector<uint32_t>& before) {
    const auto found = std::find_if(patches_.begin(), patches_.end(), [&](const Patch& p) {
        return p.area == area && p.commands == commands && p.before == before;
    });
    if (found == patches_.end()) return nullptr;
    // The hit moves to the front; later calls reorder the list, so the returned pointer is for
    // immediate use.
    std::rotate(patches_.begin(), found, found + 1);
    return &patches_.front().after;
}

void PatchCache::Store(const Rect& area, std::vector<SceneKey> commands, std::vector<uint32_t> before,
                       std::vector<uint32_t> after) {
    if (!Fits(area)) return;
    // The last entry is the one unused for longest.
    if (patches_.size() >= kPatches) patches_.pop_back();
    patches_.insert(patches_.begin(), {area, std::move(commands), std::move(before), std::move(after)});
}

}  // namespace plat::gl
