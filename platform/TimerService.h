#pragma once
// Periodic timers that only post a message to the game window (the sound
// streams' 60 ms tick, message WM_APP + 1).
#include <cstdint>

namespace plat {

class TimerService {
public:
    virtual ~TimerService() = default;
    // Posts `message` (wParam and lParam 0) quietly to the window every
    // periodMs until stopped; a late tick is not made up by extra ones, and
    // ticks the window has not taken yet count as one. Returns the
    // timer's id, never 0; 0 when no timer can start.
    virtual uint32_t Start(uint32_t periodMs, uint32_t message) = 0;
    // Stops the timer (no tick is posted after this returns); unknown ids are
    // ignored.
    virtual void Stop(uint32_t id) = 0;
    // Posts the ticks due by nowMs; the window calls this as it takes its
    // events, so a quiet tick needs no thread of its own to wake.
    virtual void PostDue(uint32_t nowMs) = 0;
};

}  // namespace plat
