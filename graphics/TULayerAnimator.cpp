#include "graphics/TULayerAnimator.h"

#include <cmath>

#include "foundation/GRandom.h"
#include "graphics/GraphicsLinks.h"

namespace {

// Clock times wrap at 2^32 ms: compare them by their signed difference.
int32_t Diff(uint32_t a, uint32_t b) { return int32_t(a - b); }

TUColour Lerp(const TUColour& p, const TUColour& q, double f) {
    auto mix = [f](float a, float b) { return float(a + f * (b - a)); };
    return {mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// The colour at t (1 at the start, 0 at the end): from `colour` through the
// key colours 0, 1 and 2 to key colour 3.
TUColour ColourAt(const LayerRecord& s, double t) {
    const TUColour* k = s.keyColours;
    if (t > 0.75) return Lerp(k[0], s.colour, (t - 0.75) * 4);
    if (t > 0.5) return Lerp(k[1], k[0], (t - 0.5) * 4);
    if (t > 0.25) return Lerp(k[2], k[1], (t - 0.25) * 4);
    return Lerp(k[3], k[2], t * 4);
}

}  // namespace

void TULayerAnimator::Advance(LayerRecord& s, uint32_t now, float ticks) {
    if (s.Has(AnimDelayed) && !ReachDeadline(s, now)) return;
    if (s.Has(AnimMove)) Move(s, ticks);
    if (s.Has(AnimColourOnce)) Colour(s, now, false);
    if (s.Has(AnimColourLoop)) Colour(s, now, true);
    if (s.Has(AnimAlpha)) Alpha(s, ticks);
    if (s.Has(AnimScale)) Scale(s, ticks);
    if (s.Has(AnimSpinScreen)) Spin(s, now, AnimSpinScreen, 512, 384);
    if (s.Has(AnimSpinSelf)) {
        Spin(s, now, AnimSpinSelf, s.x + float(s.width) * 0.5f, s.y + float(s.height) * 0.5f);
    }
    if (s.Has(AnimJitter)) Jitter(s, ticks);
}

bool TULayerAnimator::ReachDeadline(LayerRecord& s, uint32_t now) {
    if (Diff(now, s.delay) < 0) return false;
    s.startTime = now;
    s.endTime = now + s.endTime;
    s.Drop(AnimDelayed);
    s.visible = 1;
    return true;
}

void TULayerAnimator::Move(LayerRecord& s, float ticks) {
    for (auto& v : s.vertices) {
        v.x += s.stepX * ticks;
        v.y += s.stepY * ticks;
    }
    s.elapsedTicks += ticks;
    if (s.tickLimit != 0) {
        if (s.elapsedTicks < s.tickLimit) return;
        s.SetQuad(s.targetX - 0.5f, s.targetY - 0.5f, float(s.width), float(s.height));
        s.Drop(AnimMove);
        s.tickLimit = 0;
        return;
    }
    const float left = s.vertices[0].x, top = s.vertices[0].y;
    auto passed = [](float target, float start, float pos) {
        return (target > start && pos >= target - 0.5f) || (target < start && pos <= target - 0.5f);
    };
    const bool still = s.targetX == s.x && s.targetY == s.y;
    if (!still && !passed(s.targetX, s.x, left) && !passed(s.targetY, s.y, top)) return;
    const float k = s.curScale == 0 ? 1.0f : s.curScale;
    s.SetQuad(s.targetX - 0.5f, s.targetY - 0.5f, float(s.width) * k, float(s.height) * k);
    s.x = s.targetX;
    s.y = s.targetY;
    s.Drop(AnimMove);
}

void TULayerAnimator::Colour(LayerRecord& s, uint32_t now, bool loop) {
    const uint32_t flag = loop ? AnimColourLoop : AnimColourOnce;
    const uint32_t period = s.endTime - s.startTime;
    // Relative times in double: exact however long the program has run.
    double t = period ? double(Diff(s.endTime, now)) / double(period) : -1;
    if (t < 0 && loop && period) {
        s.startTime = now;
        s.endTime = now + period;
        t = 1;
    }
    if (t < 0) {
        // Finished, or a period of 0 that would never advance: end at once
        // with the layer's own colour.
        t = 1;
        s.Drop(flag);
    }
    s.SetDiffuse(PackColour(ColourAt(s, t)));
}

void TULayerAnimator::Alpha(LayerRecord& s, float ticks) {
    s.alpha += s.alphaStep * ticks;
    if (s.Has(AnimFadeIn)) {
        if (s.alpha >= s.targetAlpha) {
            s.alpha = s.targetAlpha;
            s.Drop(AnimFadeIn | AnimAlpha);
        }
    } else if (s.alpha <= s.targetAlpha) {
        s.alpha = s.targetAlpha;
        s.Drop(AnimFadeOut | AnimAlpha);
        if (!s.animFlags) {
            s.inUse = 0;
            s.visible = 0;
        }
    }
    s.SetVertexAlpha(s.alpha);
}

void TULayerAnimator::Scale(LayerRecord& s, float ticks) {
    s.curScale += s.scaleStep * ticks;
    s.elapsedTicks += ticks;
    const bool grow = s.Has(AnimGrow);
    if (grow ? s.curScale > s.targetScale : s.curScale < s.targetScale) s.curScale = s.targetScale;
    const float left = s.vertices[0].x, top = s.vertices[0].y;
    s.SetQuad(left, top, float(s.width) * s.curScale, float(s.height) * s.curScale);
    if (grow ? s.curScale >= s.targetScale : s.curScale <= s.targetScale) {
        s.Drop((grow ? AnimGrow : AnimShrink) | AnimScale);
    }
}

void TULayerAnimator::Spin(LayerRecord& s, uint32_t now, uint32_t flag, float cx, float cy) {
    if (Diff(s.endTime, now) <= 0 && !s.Has(AnimEndless)) s.Drop(flag);
    // Half the angle per frame, whatever the ticks.
    const float h = s.angle * 0.017453292f / 2;
    const float c = std::cos(h), sn = std::sin(h);
    for (auto& v : s.vertices) {
        const float px = v.x - cx, py = v.y - cy;
        v.x = cx + (px * c - py * sn);
        v.y = cy + (px * sn + py * c);
    }
}

void TULayerAnimator::Jitter(LayerRecord& s, float ticks) {
    s.jitterElapsed += ticks;
    if (s.jitterElapsed <= s.jitterDuration || s.jitterEndless) {
        if (s.jitterPeriod == 0) return;  // a shake stop: wait for the end
        const int32_t k = int32_t(s.jitterElapsed) / s.jitterPeriod;
        if (k < s.jitterCount) return;
        bool took = false;
        if (s.Has(AnimJitterX)) {
            if (s.jitterSeed) {
                GRandom::Seed(s.jitterSeed);
                SkipDraws(uint32_t(k));
            }
            if (s.jitterRangeX != 0) {
                JitterAxis(s, true);
                took = true;
            }
        }
        if (s.Has(AnimJitterY) && s.jitterRangeY != 0) {
            JitterAxis(s, false);
            took = true;
        }
        if (took) ++s.jitterCount;
        return;
    }
    const float bx = s.jitterBaseX - 0.5f, by = s.jitterBaseY - 0.5f;
    s.SetQuad(bx, by, float(s.width), float(s.height));
    s.Drop(AnimJitter | AnimJitterX | AnimJitterY);
    s.jitterDuration = 0;
    gralink::ClearShakeRecord();
}

void TULayerAnimator::JitterAxis(LayerRecord& s, bool xAxis) {
    const int r = int(xAxis ? s.jitterRangeX : s.jitterRangeY);
    const int draw = GRandom::Next();
    // A range below one pixel has no offset to pick (and must not divide by 0).
    const float d = float(r != 0 ? draw % r : 0) - 0.5f - float(r / 2);
    if (xAxis) {
        const float left = s.jitterBaseX + d, right = left + float(s.width);
        s.vertices[0].x = s.vertices[3].x = left;
        s.vertices[1].x = s.vertices[2].x = right;
    } else {
        const float top = s.jitterBaseY + d, bottom = top + float(s.height);
        s.vertices[0].y = s.vertices[1].y = top;
        s.vertices[2].y = s.vertices[3].y = bottom;
    }
}

void TULayerAnimator::SkipDraws(uint32_t count) {
    // The generator is x -> a x + c; compose that map with itself by squaring
    // so that a long skip costs log(count) steps instead of count draws.
    uint32_t mulAcc = 1, addAcc = 0;
    uint32_t mul = 214013u, add = 2531011u;
    while (count) {
        if (count & 1) {
            mulAcc *= mul;
            addAcc = addAcc * mul + add;
        }
        add = add * mul + add;
        mul *= mul;
        count >>= 1;
    }
    GRandom::Seed(GRandom::State() * mulAcc + addAcc);
}
