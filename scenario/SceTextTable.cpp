/*
 * Stores texts by index and finds equal ones through a map from text to first index.
 */
#include "scenario/SceTextTable.h"

#include "scenario/SceImageLayout.h"
#include "scenario/SceWords.h"

int SceTextTable::Add(std::string_view text, bool share, bool* added) {
    *added = false;
    if (share) {
        auto it = first_.find(std::string(text));
        if (it != first_.end()) return it->second;
    }
    int index = Count();
    texts_.emplace_back(text);
    // Keeps the older index when an equal text was added unshared.
    first_.emplace(texts_.back(), index);
    *added = true;
    // The entry is stored even when -1 is returned.
    return Count() >= sce::kTextLimit ? -1 : index;
}

bool SceTextTable::Used(const std::vector<int>& list, std::string_view name) const {
    for (int i : list) {
        if (sce::SameNoCase(At(i), name)) return true;
    }
    return false;
}
