#pragma once
// The per-frame step of every animation kind of a layer, in the order the
// kinds run: delayed start, move, colour once, colour loop, alpha, scale,
// spins and jitter. Moves, fades, scale and jitter advance by ticks (8 ms);
// colours and delays follow the clock; spins turn once per frame.
#include <cstdint>

#include "graphics/LayerRecord.h"

class TULayerAnimator {
public:
    static void Advance(LayerRecord& s, uint32_t now, float ticks);

    // Moves the shared random generator on by `count` draws at once.
    static void SkipDraws(uint32_t count);

private:
    static bool ReachDeadline(LayerRecord& s, uint32_t now);
    static void Move(LayerRecord& s, float ticks);
    static void Colour(LayerRecord& s, uint32_t now, bool loop);
    static void Alpha(LayerRecord& s, float ticks);
    static void Scale(LayerRecord& s, float ticks);
    static void Spin(LayerRecord& s, uint32_t now, uint32_t flag, float cx, float cy);
    static void Jitter(LayerRecord& s, float ticks);
    static void JitterAxis(LayerRecord& s, bool xAxis);
};
