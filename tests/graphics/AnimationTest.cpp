// Layer animation: each kind's steps and end rule, driven by frames of a
// fake clock (ticks of 8 ms counted at the end of each frame).
#include <cmath>
#include <vector>

#include "GraphicsFixture.h"
#include "app/TUSysSave.h"
#include "foundation/GRandom.h"
#include "graphics/TULayerAnimator.h"

class Animation : public GraphicsTest {
protected:
    static LayerRecord& Set(LayerRecord r) {
        g_Layers.SetLayer(r);
        return Slot(r.number);
    }
};

TEST_F(Animation, MoveReachesItsTarget) {
    struct Case {
        const char* what;
        uint32_t duration;
        float targetX, targetY;
        int frames;  // 16 ms frames until the move has ended
    };
    const Case cases[] = {
        {"under one tick: the first update with a tick", 5, 300, 40, 1},
        {"target equal to the start: even a frame of 0 ticks", 100, 10, 20, 0},
        {"80 ms: 10 ticks, 5 frames", 80, 110, 20, 5},
        {"leftwards and up", 80, -90, -80, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerRecord r = Layer(600, 10, 20);
        r.animFlags = AnimMove;
        r.targetX = c.targetX;
        r.targetY = c.targetY;
        r.endTime = c.duration;
        Set(r);
        Frame(0);  // a frame of 0 ticks leaves the move where it is
        EXPECT_FLOAT_EQ(Slot(600).vertices[0].x, c.frames ? 9.5f : c.targetX - 0.5f);
        for (int i = 0; i < c.frames; ++i) {
            EXPECT_TRUE(Slot(600).Has(AnimMove)) << i;
            Frame(16);
        }
        const LayerRecord& s = Slot(600);
        EXPECT_FALSE(s.Has(AnimMove));
        EXPECT_FLOAT_EQ(s.x, c.targetX);
        EXPECT_FLOAT_EQ(s.vertices[0].x, c.targetX - 0.5f);
        EXPECT_FLOAT_EQ(s.vertices[2].y, c.targetY - 0.5f + 50);
        EXPECT_EQ(s.animFlags, 0u);
    }
}

TEST_F(Animation, MoveWithATickLimitEndsByCountAndKeepsItsPosition) {
    LayerRecord r = Layer(600, 0, 0);
    r.animFlags = AnimMove;
    r.targetX = 1000;
    r.endTime = 800;  // far slower than the limit
    r.tickLimit = 4;
    Set(r);
    Frame(16);
    EXPECT_TRUE(Slot(600).Has(AnimMove));
    Frame(16);
    EXPECT_FALSE(Slot(600).Has(AnimMove));
    EXPECT_FLOAT_EQ(Slot(600).vertices[1].x, 1099.5f);
    EXPECT_EQ(Slot(600).x, 0);
    EXPECT_EQ(Slot(600).tickLimit, 0);
}

TEST_F(Animation, FadeInEndsExactlyOnItsTarget) {
    // 200 ms are 25 ticks; 16 ms frames bring 2: the 13th frame ends it.
    LayerRecord r = Layer(600, 0, 0);
    r.animFlags = AnimAlpha | AnimFadeIn;
    r.alpha = 0;
    r.targetAlpha = 1;
    r.endTime = 200;
    Set(r);
    for (int i = 0; i < 12; ++i) Frame(16);
    EXPECT_TRUE(Slot(600).Has(AnimFadeIn));
    Frame(16);
    EXPECT_EQ(Slot(600).animFlags, 0u);
    EXPECT_EQ(Slot(600).alpha, 1.0f);
    EXPECT_EQ(Slot(600).vertices[3].diffuse, 0xFFFFFFFFu);
    EXPECT_TRUE(Slot(600).inUse);
}

TEST_F(Animation, DelayedStartWaitsForItsDeadlineAcrossTheClockWrap) {
    Clock().Set(0xFFFFFF00u);
    g_GraSystem.RestartTicks();
    g_GraSystem.EndFrame();
    LayerRecord r = Layer(600, 0, 0);
    r.visible = 0;
    r.animFlags = AnimDelayed | AnimMove;
    r.delay = 400;  // the deadline lies past the wrap
    r.targetX = 100;
    r.endTime = 5;
    Set(r);
    for (int i = 0; i < 24; ++i) Frame(16);  // 384 ms
    EXPECT_TRUE(Slot(600).Has(AnimDelayed));
    EXPECT_FALSE(Slot(600).visible);
    Frame(16);
    EXPECT_FALSE(Slot(600).Has(AnimDelayed));
    EXPECT_TRUE(Slot(600).visible);
    EXPECT_FALSE(Slot(600).Has(AnimMove));  // and ran in the same frame
}

TEST_F(Animation, ColourOnceRunsThroughTheKeysAndEndsWithItsOwnColour) {
    LayerRecord r = Layer(600, 0, 0);
    r.animFlags = AnimColourOnce;
    r.colour = {255, 255, 255, 255};
    const TUColour keys[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 128}};
    std::copy(keys, keys + 4, r.keyColours);
    r.endTime = 1000;
    Set(r);
    Clock().Advance(250);  // t = 0.75: key colour 0
    g_Layers.UpdateLayers();
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0xFFFF0000u);
    Clock().Advance(375);  // t = 0.375: half way from key 2 to key 1
    g_Layers.UpdateLayers();
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0xFF007F7Fu);
    Clock().Advance(375);  // t = 0: key colour 3
    g_Layers.UpdateLayers();
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0x80000000u);
    Clock().Advance(1);
    g_Layers.UpdateLayers();
    EXPECT_FALSE(Slot(600).Has(AnimColourOnce));
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0xFFFFFFFFu);  // its own colour, not key 3
}

TEST_F(Animation, ColourTimesStayExactAfterHoursAndAZeroPeriodEndsAtOnce) {
    // Near 2^32 ms a float cannot tell two milliseconds apart.
    Clock().Set(0xFFFFF000u);
    LayerRecord r = Layer(600, 0, 0);
    r.animFlags = AnimColourLoop;
    r.colour = {0, 0, 0, 255};
    for (auto& k : r.keyColours) k = {255, 255, 255, 255};
    r.endTime = 8;
    Set(r);
    Clock().Advance(1);  // t = 7/8: half way from the colour to key 0
    g_Layers.UpdateLayers();
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0xFF7F7F7Fu);
    Clock().Advance(4103);  // past the wrap, into a later period
    g_Layers.UpdateLayers();
    EXPECT_TRUE(Slot(600).Has(AnimColourLoop));
    EXPECT_EQ(Slot(600).vertices[0].diffuse, 0xFF000000u);  // restarted: t = 1

    for (uint32_t kind : {uint32_t(AnimColourOnce), uint32_t(AnimColourLoop)}) {
        LayerRecord z = Layer(601, 0, 0);
        z.animFlags = kind;
        z.colour = {10, 20, 30, 255};
        z.endTime = 0;
        Set(z);
        g_Layers.UpdateLayers();
        EXPECT_EQ(Slot(601).animFlags, 0u) << kind;
        EXPECT_EQ(Slot(601).vertices[0].diffuse, 0xFF0A141Eu);
    }
}

TEST_F(Animation, ScaleGrowsAndShrinksToItsTarget) {
    struct Case {
        uint32_t flag;
        float from, to;
    };
    for (const Case& c : {Case{AnimGrow, 0.5f, 2.0f}, Case{AnimShrink, 1.5f, 0.25f}}) {
        LayerRecord r = Layer(600, 100, 100, 100, 40);
        r.animFlags = AnimScale | c.flag;
        r.curScale = c.from;
        r.targetScale = c.to;
        r.endTime = 40;  // 5 ticks
        Set(r);
        Frame(16);
        Frame(16);
        EXPECT_TRUE(Slot(600).Has(AnimScale));
        Frame(16);  // 6 ticks: held to the target
        const LayerRecord& s = Slot(600);
        EXPECT_EQ(s.animFlags, 0u);
        EXPECT_FLOAT_EQ(s.curScale, c.to);
        EXPECT_FLOAT_EQ(s.vertices[0].x, 99.5f);  // the top-left corner stays
        EXPECT_FLOAT_EQ(s.vertices[2].x, 99.5f + 100 * c.to);
        EXPECT_FLOAT_EQ(s.vertices[2].y, 99.5f + 40 * c.to);
    }
}

TEST_F(Animation, SpinsTurnHalfTheAngleEveryFrameWhateverTheTicks) {
    LayerRecord r = Layer(600, 412, 384, 200, 0);
    r.animFlags = AnimSpinScreen;
    r.angle = 180;  // a quarter turn per frame
    r.endTime = 20;
    Set(r);
    // The top-right corner lies at (99.5, -0.5) from the centre; a frame of
    // 0 ticks still turns it to (0.5, 99.5).
    Frame(0);
    EXPECT_NEAR(Slot(600).vertices[1].x, 512.5f, 1e-3);
    EXPECT_NEAR(Slot(600).vertices[1].y, 483.5f, 1e-3);
    Frame(16);
    Frame(16);  // past the end: the last turn still happens, then it stops
    EXPECT_FALSE(Slot(600).Has(AnimSpinScreen));
    const float x = Slot(600).vertices[1].x;
    Frame(16);
    EXPECT_EQ(Slot(600).vertices[1].x, x);

    LayerRecord e = Layer(601, 100, 100, 20, 20);
    e.animFlags = AnimSpinSelf | AnimEndless;
    e.angle = 360;  // half a turn per frame about its own centre (110, 110)
    e.endTime = 1;
    Set(e);
    Frame(16);
    Frame(16);
    EXPECT_TRUE(Slot(601).Has(AnimSpinSelf));
    EXPECT_NEAR(Slot(601).vertices[0].x, 99.5f, 1e-3);  // two half turns: back
}

TEST_F(Animation, AQuadThatScalesAndSpinsKeepsTurning) {
    // Each frame turns the quad by half its angle while the scale change
    // stretches its edges along the turned directions; a self-spin turns it
    // about where it now stands, so it does not wander off.
    struct Case {
        const char* what;
        uint32_t spin;
    };
    const Case cases[] = {{"about itself", AnimSpinSelf}, {"about the screen centre", AnimSpinScreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerRecord r = Layer(600, 100, 100, 20, 20);
        r.animFlags = c.spin | AnimEndless | AnimScale | AnimGrow;
        r.angle = 20;  // 10 degrees a frame
        r.curScale = 1;
        r.targetScale = 3;
        r.endTime = 160;  // 20 ticks: 0.2 a frame of 16 ms
        Set(r);
        for (int n = 1; n <= 14; ++n) {
            Frame(16);
            const LayerVertex* v = Slot(600).vertices;
            const float side = 20 * std::min(1 + 0.2f * float(n), 3.0f);
            const float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y;
            const float bx = v[3].x - v[0].x, by = v[3].y - v[0].y;
            const double turned = std::atan2(ay, ax) * 180 / M_PI;
            EXPECT_NEAR(turned, 10.0 * n, 1e-2) << n;
            EXPECT_NEAR(std::hypot(ax, ay), side, 1e-3) << n;
            EXPECT_NEAR(std::hypot(bx, by), side, 1e-3) << n;
            EXPECT_NEAR(ax * bx + ay * by, 0, 1e-2) << n;  // still square
            EXPECT_NEAR(v[2].x, v[1].x + bx, 1e-3) << n;
        }
        if (c.spin == AnimSpinSelf) {
            // Full size: further turns keep it where it stands.
            const LayerVertex* v = Slot(600).vertices;
            const float cx = (v[0].x + v[2].x) / 2, cy = (v[0].y + v[2].y) / 2;
            for (int n = 0; n < 36; ++n) {
                Frame(16);
                EXPECT_NEAR((v[0].x + v[2].x) / 2, cx, 1.0f) << n;
                EXPECT_NEAR((v[0].y + v[2].y) / 2, cy, 1.0f) << n;
            }
        }
        g_Layers.HideLayer(600);
    }
}

TEST_F(Animation, SeededJitterRepeatsItsOffsets) {
    auto run = [&](uint32_t unrelatedSeed) {
        GRandom::Seed(unrelatedSeed);
        LayerRecord r = Layer(600, 0, 0);
        r.animFlags = AnimJitter | AnimJitterX | AnimJitterY;
        r.jitterRangeX = 9;
        r.jitterRangeY = 5;
        r.jitterBaseX = 200;
        r.jitterBaseY = 100;
        r.jitterPeriod = 2;
        r.jitterDuration = 40;
        r.jitterSeed = 4242;
        Set(r);
        std::vector<float> offsets;
        for (int i = 0; i < 22; ++i) {
            Frame(16);
            offsets.push_back(Slot(600).vertices[0].x - 200);
            offsets.push_back(Slot(600).vertices[0].y - 100);
        }
        return offsets;
    };
    const auto first = run(1), second = run(777);
    EXPECT_EQ(first, second);
    // Frame n (2 ticks each) reaches offset k = n: the generator is seeded,
    // k draws dropped, then x = (draw mod 9) - 0.5 - 4 and, from the next
    // draw, y = (draw mod 5) - 0.5 - 2.
    for (uint32_t n = 1; n <= 20; ++n) {
        uint32_t state = 4242;
        auto draw = [&state] {
            state = state * 214013u + 2531011u;
            return int(state >> 16 & 0x7FFF);
        };
        for (uint32_t i = 0; i < n; ++i) draw();
        const float dx = float(draw() % 9) - 0.5f - 4, dy = float(draw() % 5) - 0.5f - 2;
        EXPECT_EQ(first[2 * (n - 1)], dx) << n;
        EXPECT_EQ(first[2 * (n - 1) + 1], dy) << n;
    }
    // Past its 40 ticks the quad rests where it was put.
    EXPECT_EQ(first[2 * 20], -0.5f);
    EXPECT_EQ(first[2 * 20 + 1], -0.5f);
}

TEST_F(Animation, JitterEndRestsTheQuadAndClearsTheShakeRecord) {
    uint32_t* shake = g_Save.GetData()->shake;
    shake[0] = 71;
    shake[8] = 3;
    LayerRecord r = Layer(600, 0, 0, 100, 50);
    r.animFlags = AnimJitter | AnimJitterX | AnimJitterY;
    r.jitterRangeX = 0.5f;  // below one pixel: no offset, and no division by 0
    r.jitterRangeY = 0.9f;
    r.jitterBaseX = 30;
    r.jitterBaseY = 40;
    r.jitterPeriod = 0;  // a shake stop
    r.jitterDuration = 0;
    Set(r);
    Frame(4);  // no tick yet: nothing happens
    EXPECT_TRUE(Slot(600).Has(AnimJitter));
    EXPECT_EQ(shake[0], 71u);
    Frame(8);
    EXPECT_EQ(Slot(600).animFlags, 0u);
    EXPECT_FLOAT_EQ(Slot(600).vertices[0].x, 29.5f);
    EXPECT_FLOAT_EQ(Slot(600).vertices[2].y, 89.5f);
    EXPECT_EQ(shake[0], 0u);
    EXPECT_EQ(shake[8], 0u);

    LayerRecord tiny = Layer(601, 0, 0);
    tiny.animFlags = AnimJitter | AnimJitterX;
    tiny.jitterRangeX = 0.5f;
    tiny.jitterBaseX = 30;
    tiny.jitterPeriod = 1;
    tiny.jitterEndless = 1;
    Set(tiny);
    Frame(16);
    EXPECT_FLOAT_EQ(Slot(601).vertices[0].x, 29.5f);
}

TEST_F(Animation, SkippingDrawsMatchesDrawingThem) {
    for (uint32_t count : {0u, 1u, 2u, 7u, 1000u, 123457u}) {
        GRandom::Seed(99);
        for (uint32_t i = 0; i < count; ++i) GRandom::Next();
        const int expected = GRandom::Next();
        GRandom::Seed(99);
        TULayerAnimator::SkipDraws(count);
        EXPECT_EQ(GRandom::Next(), expected) << count;
    }
}
