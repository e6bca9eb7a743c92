/*
 * Implements the Clock interface on POSIX calls and keeps no state.
 */
#pragma once
#include "platform/Clock.h"

namespace plat {

class PosixClock : public Clock {
public:
    uint32_t TimeGetTime() override;
    void Sleep(uint32_t milliseconds) override;
    LocalTime Now() override;
};

}  // namespace plat
