#pragma once
#include <map>

#include "platform/TimerService.h"

namespace plat {

// Timers that tick only when a test says so.
class FakeTimers : public TimerService {
public:
    struct Timer {
        uint32_t periodMs = 0;
        uint32_t message = 0;
    };
    uint32_t Start(uint32_t periodMs, uint32_t message) override;
    void Stop(uint32_t id) override { running_.erase(id); }
    // Ticks come from Tick() only.
    void PostDue(uint32_t) override {}

    // Every running timer posts its message once to the window.
    void Tick();
    const std::map<uint32_t, Timer>& Running() const { return running_; }

private:
    std::map<uint32_t, Timer> running_;
    uint32_t nextId_ = 1;
};

}  // namespace plat
