#include "platform/PolledTimers.h"

#include "platform/Platform.h"

namespace plat {
namespace {

// The clock wraps after 49 days: compare by difference.
bool Reached(uint32_t now, uint32_t due) { return int32_t(now - due) >= 0; }

}  // namespace

uint32_t PolledTimers::Start(uint32_t periodMs, uint32_t message) {
    if (periodMs == 0) return 0;
    const uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    timers_[id] = {periodMs, message, Time().TimeGetTime() + periodMs};
    return id;
}

void PolledTimers::PostDue(uint32_t nowMs) {
    for (auto& [id, timer] : timers_) {
        if (!Reached(nowMs, timer.dueMs)) continue;
        Win().PostQuietMessage(timer.message, 0, 0);
        timer.dueMs += timer.periodMs;
        // After a stall the next tick comes one period on, not in a burst.
        if (Reached(nowMs, timer.dueMs)) timer.dueMs = nowMs + timer.periodMs;
    }
}

}  // namespace plat
