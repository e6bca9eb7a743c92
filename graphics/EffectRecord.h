#pragma once
// The parameter records of screen effects and soft-focus pictures. Both are
// stored verbatim in the save record, so their layouts are fixed to the byte.
#include <cstddef>
#include <cstdint>

// A numbered screen effect (transition, colour fill, spin or shake).
struct EffectRecord {
    int32_t kind = 0;
    int32_t duration = 0;  // ms; for a shake a count of 8 ms ticks
    uint8_t bytes[5] = {};  // colour fill: red, green, blue, start alpha, end alpha
    uint8_t reserved[3] = {};
    float value = 0;  // spinning fade: angle in degrees
    float shakeX = 0, shakeY = 0;  // shake amplitudes in pixels
    int32_t shakeA = 0;  // ticks per new random offset
    int32_t shakeB = 0;  // 0: repeatable shake, else free
};
static_assert(sizeof(EffectRecord) == 36);
static_assert(offsetof(EffectRecord, value) == 16);
static_assert(offsetof(EffectRecord, shakeB) == 32);

// The soft-focus parameters of a picture: three offset pairs along one
// angle and the fade times of the copies.
struct BlurRecord {
    uint8_t reserved[8] = {};
    double angle = 0;  // radians
    float strength = 0;
    float distance = 0;
    double offsets[3][2] = {};  // copy i: x, y
    int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;  // fade times of the copies; p4 1: spin them
    float p5 = 0;  // the spin's angle
    uint8_t reserved2[4] = {};
};
static_assert(sizeof(BlurRecord) == 96);
static_assert(offsetof(BlurRecord, offsets) == 24);
static_assert(offsetof(BlurRecord, p1) == 72);
static_assert(offsetof(BlurRecord, p5) == 88);

// Effect kinds the engine gives a meaning of its own.
enum EffectKind : int32_t {
    kEffectQuickFade = 0,
    kEffectCrossfade = 1,
    kEffectSlideDown = 2,
    kEffectSlideUp = 3,
    kEffectSlideRight = 4,
    kEffectSlideLeft = 5,
    kEffectRandomTiles = 10,
    kEffectRandomSmallTiles = 11,
    kEffectSweep = 20,
    kEffectSpiral = 21,
    kEffectClosingColumns = 30,
    kEffectWipeRight = 31,
    kEffectClosingRows = 32,
    kEffectOpeningBox = 33,
    kEffectWideningBars = 34,
    kEffectBarsInTurn = 35,
    kEffectColourFill = 40,
    kEffectPulse = 70,
    kEffectShake = 71,
};
