#include "app/TUSysSave.h"

#include <algorithm>

void TUSysSave::ResetState() {
    current_ = PlayStateRecord{};
    std::fill(current_.midCgScale, current_.midCgScale + kScriptSlotCount, 1.0);
    current_.windowMode = 2;
    current_.fontSize = 24;
}

bool TUSysSave::ClearSlot(int slot) {
    if (slot < 0 || slot >= kSaveSlotCount) return false;
    records_[slot] = PlayStateRecord{};
    return true;
}
