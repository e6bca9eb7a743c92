/*
 * Times one code at a time; Check compares the elapsed time measured by the last Tick, so a caller
 * has to tick before it checks.
 */
#include "app/TUComTimer.h"

#include "platform/Platform.h"

void TUComTimer::Start(uint32_t code, uint32_t interval) {
    start_ = plat::Time().TimeGetTime();
    if (start_ == 0) start_ = 1;  // 0 means idle
    elapsed_ = 0;
    interval_ = interval;
    code_ = code;
}

int TUComTimer::Check(uint32_t code) {
    if (start_ != 0 && code_ == code) {
        if (elapsed_ < interval_) return 1;
        start_ = 0;
        return 2;
    }
    start_ = 0;
    return 0;
}

void TUComTimer::Release(uint32_t code) {
    if (code_ == code) start_ = 0;
}

void TUComTimer::Tick() {
    // Unsigned subtraction stays right when the millisecond counter wraps to 0.
    if (start_ != 0) elapsed_ = plat::Time().TimeGetTime() - start_;
}
