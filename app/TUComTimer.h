#pragma once
// A one-shot interval timer for one input code: paces key repeat.
#include <cstdint>

class TUComTimer {
public:
    TUComTimer() = default;
    virtual ~TUComTimer() = default;

    void Start(uint32_t code, uint32_t interval);
    // 1 while the interval runs for this code, 2 (and stop) once it has
    // passed, 0 (and stop) when idle or timing another code.
    int Check(uint32_t code);
    void Release(uint32_t code);
    void Stop() { start_ = 0; }
    void Tick();

private:
    uint32_t start_ = 0;  // 0 = idle
    uint32_t elapsed_ = 0;
    uint32_t interval_ = 0;
    uint32_t code_ = 0;
};
