#pragma once
#include "platform/Clock.h"

namespace plat {

// A clock that moves only when told to; Sleep advances it.
class FakeClock : public Clock {
public:
    uint32_t TimeGetTime() override { return now_; }
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }
    LocalTime Now() override { return local_; }

    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }
    void SetLocalTime(const LocalTime& t) { local_ = t; }

private:
    uint32_t now_ = 100000;
    LocalTime local_{2026, 12, 19, 6, 10, 30, 0, 0};
};

}  // namespace plat
