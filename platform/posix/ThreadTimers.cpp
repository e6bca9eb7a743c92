/*
 * Runs one thread per timer, which posts a message to the window at each period. Start gives the
 * thread a pointer to its Timer, and Stop sets the stop flag, wakes the thread and joins it before
 * freeing that Timer. The map and the id counter have no lock, so calls to Start and Stop must not
 * overlap.
 */
#include "platform/posix/ThreadTimers.h"

#include <chrono>

#include "platform/Platform.h"

namespace plat {

ThreadTimers::~ThreadTimers() {
    while (!timers_.empty()) Stop(timers_.begin()->first);
}

uint32_t ThreadTimers::Start(uint32_t periodMs, uint32_t message) {
    if (periodMs == 0) return 0;
    uint32_t id = nextId_++;
    // Skips 0 when the counter wraps, since Start returns 0 for no timer.
    if (nextId_ == 0) nextId_ = 1;
    auto timer = std::make_unique<Timer>();
    timer->thread = std::thread(Run, timer.get(), &Win(), periodMs, message);
    timers_[id] = std::move(timer);
    return id;
}

void ThreadTimers::Stop(uint32_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    Timer& t = *it->second;
    {
        // Without the lock the flag could change between the thread's test and its wait, and the
        // wake would be missed until the next deadline.
        std::lock_guard lock(t.mutex);
        t.stop = true;
    }
    t.wake.notify_all();
    t.thread.join();
    timers_.erase(it);
}

void ThreadTimers::Run(Timer* timer, Window* target, uint32_t periodMs, uint32_t message) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock lock(timer->mutex);
    while (!timer->wake.wait_until(lock, next, [&] { return timer->stop; })) {
        target->PostQuietMessage(message, 0, 0);
        next += period;
        // After a stall the next tick comes one period on, not in a burst.
        if (auto now = Clock::now(); next <= now) next = now + period;
    }
}

}  // namespace plat
