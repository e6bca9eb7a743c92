/*
 * Reads elapsed time from the monotonic clock, which changes to the wall clock don't move, and
 * calendar time from the realtime clock in the local zone.
 */
#include "platform/posix/PosixClock.h"

#include <time.h>

#include <cerrno>

namespace plat {

uint32_t PosixClock::TimeGetTime() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Offset so that the value is never 0 right after boot.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000 + 1000u;
    // Keeps the low 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

void PosixClock::Sleep(uint32_t milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep stores the unslept time back in ts, so an interrupted sleep goes on with the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

LocalTime PosixClock::Now() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    LocalTime lt;
    lt.year = t.tm_year + 1900;
    lt.month = t.tm_mon + 1;
    lt.day = t.tm_mday;
    lt.dayOfWeek = t.tm_wday;
    lt.hour = t.tm_hour;
    lt.minute = t.tm_min;
    lt.second = t.tm_sec;
    lt.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return lt;
}

}  // namespace plat
