/*
 * Builds the list of scenes the player may pick and keeps the scroll position and selection that
 * go with it. Build starts from nothing each time, filters the records in order and then lets
 * PlaceLastScene set top_. Rows and the scroll bar are both views of top_, so changing it moves
 * them together.
 */
#include "screens/FlowSceneList.h"

#include <algorithm>

#include "scenario/TUSceSystem.h"

int FlowSceneList::SceneLimit(const TUSceSystem& defs) {
    return std::min(defs.GetSceneCount(), TUSceSystem::kSceneLimit - 1);
}

bool FlowSceneList::IsSeen(std::span<const int32_t> globalFlags, int scene) {
    // Scene 1 reads flag 200. A flag past the end of the span counts as unseen.
    const size_t flag = static_cast<size_t>(kSeenFlagBase + scene);
    return scene > 0 && flag < globalFlags.size() && globalFlags[flag] > 0;
}

void FlowSceneList::Build(const TUSceSystem& defs, std::span<const int32_t> globalFlags, int route, uint32_t mask,
                          int32_t lastScene) {
    entries_.clear();
    top_ = 0;
    selected_ = -1;
    const int limit = SceneLimit(defs);
    for (int n = 1; n <= limit && Count() < kCapacity; ++n) {
        const TUSceSystem::Scene* s = defs.GetScene(n);
        // A number the file never defined is no scene, whatever its flag.
        if (!s || !s->used) continue;
        if (route != 0 && s->route != route) continue;
        // Every bit of mask must be present, so a mask of 0 lets all scenes through.
        if ((s->filterBits & mask) != mask) continue;
        if (!IsSeen(globalFlags, n)) continue;
        // Taken before the push, so Count() is the index the new entry is about to get.
        if (lastScene == kSeenFlagBase + n) selected_ = Count();
        entries_.push_back({static_cast<uint32_t>(n), s->title, s->description, s->filterBits,
                            static_cast<uint32_t>(s->route)});
    }
    if (lastScene > kSeenFlagBase) PlaceLastScene(lastScene);
}

void FlowSceneList::PlaceLastScene(int32_t lastScene) {
    const uint32_t scene = static_cast<uint32_t>(lastScene - kSeenFlagBase);
    for (int i = 0; i < kRows && i < Count(); ++i) {
        if (entries_[static_cast<size_t>(i)].scene == scene) return;
    }
    // Further down, the scene stands in the first row when a whole page
    // follows it, else in the last.
    for (int i = kRows; i < Count(); ++i) {
        if (entries_[static_cast<size_t>(i)].scene != scene) continue;
        // With 30 entries, entry 12 becomes the first row, since 12 + 9 is below 30. Entry 25 has
        // no full page after it, so top_ becomes 16 and it stands in the last row.
        top_ = i + kRows - 1 < Count() ? i : i - (kRows - 1);
        return;
    }
    // The scene was filtered out or never listed, so the list shows its end.
    top_ = std::max(Count() - kRows, 0);
}

int FlowSceneList::EntryAtRow(int row) const {
    const int entry = top_ + row;
    return row >= 0 && row < kRows && entry < Count() ? entry : -1;
}

void FlowSceneList::ScrollTo(int value) {
    // The bar runs opposite to top_: with 25 entries, value 15 gives top_ 0 and value 0 gives 15.
    // The inner max keeps the upper bound from going below 0 in a short list.
    top_ = std::clamp(Count() - kRows - value, 0, std::max(Count() - kRows, 0));
}
