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

// The direction of the quad's top edge, which a spin turns; a quad of no
// width takes it from its left edge, one of no size is upright.
struct Tilt {
    float ux = 1, uy = 0;
    bool Upright() const { return ux == 1 && uy == 0; }
};

Tilt TiltOf(const LayerRecord& s) {
    const LayerVertex* v = s.vertices;
    const float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y;
    if (const float len = std::hypot(ax, ay); len > 0) return {ax / len, ay / len};
    const float bx = v[3].x - v[0].x, by = v[3].y - v[0].y;
    if (const float len = std::hypot(bx, by); len > 0) return {by / len, -bx / len};
    return {};
}

void CentreOf(const LayerRecord& s, float* cx, float* cy) {
    const LayerVertex* v = s.vertices;
    *cx = (v[0].x + v[1].x + v[2].x + v[3].x) / 4;
    *cy = (v[0].y + v[1].y + v[2].y + v[3].y) / 4;
}

// The top-left corner of the quad as it would stand upright about its own
// centre: what a move measures its way by.
void UprightCorner(const LayerRecord& s, float* x, float* y) {
    const LayerVertex* v = s.vertices;
    CentreOf(s, x, y);
    *x -= std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) / 2;
    *y -= std::hypot(v[3].x - v[0].x, v[3].y - v[0].y) / 2;
}

// Rebuilds the quad at (left, top) with the given size, keeping its tilt: a
// turned quad keeps the centre the upright one would have.
void PlaceKeepingTilt(LayerRecord& s, float left, float top, float w, float h) {
    const Tilt t = TiltOf(s);
    if (t.Upright()) {
        s.SetQuad(left, top, w, h);
        return;
    }
    const float cx = left + w / 2, cy = top + h / 2;
    s.SetQuad(cx - (t.ux * w - t.uy * h) / 2, cy - (t.uy * w + t.ux * h) / 2, w, h, t.ux, t.uy);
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
        // About the quad's centre as it now stands (a move or scale shifts
        // it): any other point would walk the quad away a little each turn.
        float cx = 0, cy = 0;
        CentreOf(s, &cx, &cy);
        Spin(s, now, AnimSpinSelf, cx, cy);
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
        PlaceKeepingTilt(s, s.targetX - 0.5f, s.targetY - 0.5f, float(s.width), float(s.height));
        s.Drop(AnimMove);
        s.tickLimit = 0;
        return;
    }
    float left = s.vertices[0].x, top = s.vertices[0].y;
    if (!TiltOf(s).Upright()) UprightCorner(s, &left, &top);
    auto passed = [](float target, float start, float pos) {
        return (target > start && pos >= target - 0.5f) || (target < start && pos <= target - 0.5f);
    };
    const bool still = s.targetX == s.x && s.targetY == s.y;
    if (!still && !passed(s.targetX, s.x, left) && !passed(s.targetY, s.y, top)) return;
    const float k = s.curScale == 0 ? 1.0f : s.curScale;
    PlaceKeepingTilt(s, s.targetX - 0.5f, s.targetY - 0.5f, float(s.width) * k, float(s.height) * k);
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
    // The top-left corner stays; a spin running beside keeps its turn.
    const Tilt t = TiltOf(s);
    s.SetQuad(s.vertices[0].x, s.vertices[0].y, float(s.width) * s.curScale, float(s.height) * s.curScale, t.ux,
              t.uy);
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
