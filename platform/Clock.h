#pragma once
// Time services: the millisecond clock, sleeping and the local time.
#include <cstdint>

namespace plat {

struct LocalTime {
    int year = 0;    // e.g. 2026
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int dayOfWeek = 0;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from a monotonic clock, wrapping at 2^32; never 0 at start.
    virtual uint32_t TimeGetTime() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual LocalTime Now() = 0;
    // Timer resolution requests: the clock is exact to the millisecond
    // already, so these do nothing and report success (0).
    uint32_t BeginPeriod(uint32_t) { return 0; }
    uint32_t EndPeriod(uint32_t) { return 0; }
};

}  // namespace plat
