#pragma once
// A periodic timer that only posts the stream message (WM_APP + 1) to the
// game window through the platform's timers; the window procedure then
// feeds the music on the main thread.
#include <cstdint>

class GMMTimer {
public:
    static constexpr uint32_t kMessage = 0x8001;
    static constexpr uint32_t kStreamPeriodMs = 60;

    GMMTimer() = default;
    virtual ~GMMTimer();
    GMMTimer(const GMMTimer&) = delete;
    GMMTimer& operator=(const GMMTimer&) = delete;

    // Stops a running timer first.
    void Start(uint32_t periodMs);
    void Stop();
    bool IsRunning() const { return id_ != 0; }
    virtual void OnTimer() {}

private:
    uint32_t id_ = 0;
};
