#pragma once
#include <map>

#include "platform/TimerService.h"

namespace plat {

// Timers kept as deadlines on the platform clock and looked at whenever the
// window takes its events: a quiet tick is only ever taken there, so a
// thread that sleeps to each deadline would only add wake-ups.
class PolledTimers : public TimerService {
public:
    uint32_t Start(uint32_t periodMs, uint32_t message) override;
    void Stop(uint32_t id) override { timers_.erase(id); }
    void PostDue(uint32_t nowMs) override;

private:
    struct Timer {
        uint32_t periodMs = 0;
        uint32_t message = 0;
        uint32_t dueMs = 0;
    };
    std::map<uint32_t, Timer> timers_;
    uint32_t nextId_ = 1;
};

}  // namespace plat
