#pragma once
// The program's shared random generator: the C library's linear congruential
// rule, kept here so that every effect draws from one known sequence.
#include <cstdint>

class GRandom {
public:
    static void Seed(uint32_t seed) { state_ = seed; }
    // state = state * 214013 + 2531011; the draw is bits 16-30.
    static int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    static uint32_t State() { return state_; }

private:
    static inline uint32_t state_ = 1;
};
