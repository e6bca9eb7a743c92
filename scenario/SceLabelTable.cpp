/*
 * Collects labels and jump references in source order during a compile, so that they can be
 * matched by name at the end.
 */
#include "scenario/SceLabelTable.h"

#include "scenario/SceImageLayout.h"

// The entry is stored even when the result is false: the 6000th is kept and reports the table
// full.
bool SceLabelTable::Define(const std::string& name, uint32_t offset) {
    labels_.push_back({name, offset});
    return static_cast<int>(labels_.size()) < sce::kLabelLimit;
}

bool SceLabelTable::Refer(const std::string& name, uint32_t patchPosition) {
    refs_.push_back({name, patchPosition});
    return static_cast<int>(refs_.size()) < sce::kLabelLimit;
}

bool SceLabelTable::Find(const std::string& name, uint32_t* offset) const {
    for (const Label& l : labels_) {
        if (l.name == name) {
            *offset = l.offset;
            return true;
        }
    }
    return false;
}

void SceLabelTable::Clear() {
    labels_.clear();
    refs_.clear();
}
