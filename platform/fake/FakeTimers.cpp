/*
 * Keeps started timers by id and posts their messages on demand.
 */
#include "platform/fake/FakeTimers.h"

#include "platform/Platform.h"

namespace plat {

uint32_t FakeTimers::Start(uint32_t periodMs, uint32_t message) {
    // Ids start at 1, so 0 means nothing started.
    if (periodMs == 0) return 0;
    running_[nextId_] = {periodMs, message};
    return nextId_++;
}

void FakeTimers::Tick() {
    for (const auto& [id, timer] : running_) Win().PostQuietMessage(timer.message, 0, 0);
}

}  // namespace plat
