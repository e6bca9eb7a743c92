// Screen transitions: the tile layouts by table, the union of the tiles
// against the screen, and each kind's effect on the layer groups.
#include <algorithm>
#include <vector>

#include "PictureFixture.h"
#include "foundation/GRandom.h"
#include "graphics/ScreenTransition.h"

namespace {

using Tiles = std::vector<ScreenTransition::Tile>;

// How many tiles (at their final size) cover each screen pixel.
std::vector<int> Coverage(const Tiles& tiles) {
    // One counter per pixel, row by row: pixel (x, y) is at y * 1024 + x.
    std::vector<int> hits(1024 * 768, 0);
    for (const auto& t : tiles) {
        // A target scale of 0 means the tile keeps its size. Otherwise it grows right and down
        // from its corner: a bar 10 wide with scale 4 ends up 40 wide.
        const float k = t.targetScale != 0 ? t.targetScale : 1;
        const int x1 = std::min(1024, int(t.x + float(t.width) * k));
        const int y1 = std::min(768, int(t.y + float(t.height) * k));
        // Clips to the screen. A tile wholly outside, such as the bar at x 1080, adds nothing,
        // because its start lies beyond the clipped end of 1024.
        for (int y = std::max(0, int(t.y)); y < y1; ++y)
            for (int x = std::max(0, int(t.x)); x < x1; ++x) ++hits[size_t(y * 1024 + x)];
    }
    return hits;
}

}  // namespace

TEST(TransitionTiles, EachKindLaysItsTilesAsTabled) {
    struct Case {
        int32_t kind;
        uint32_t d;
        size_t count;
        size_t index;  // one tile checked in full
        uint32_t layer;
        float x, y;
        uint32_t w, h, delay;
        float targetScale;
        bool exactlyOnce;  // the union covers the screen once, else at least once
    };
    // The sweep has 256 tiles in 16 columns, so tile 17 is row 1, column 1, at (64, 48), and waits
    // 17 x 2560 / 256 = 170. The spiral's tile 135 is row 8, column 7; it comes last in the
    // spiral, at step 255, and waits 2550. Closing rows take 240 / 24 = 10 a step, so the last
    // tile waits 11 steps, 110.
    const Case cases[] = {
        {kEffectSweep, 2560, 256, 17, 117, 64, 48, 64, 48, 170, 0, true},
        {kEffectSpiral, 2560, 256, 16 * 8 + 7, 100 + 16 * 8 + 7, 448, 384, 64, 48, 2550, 0, true},
        {kEffectClosingColumns, 320, 32, 3, 101 + 2, 992 - 64, 0, 32, 768, 10, 0, true},
        {kEffectWipeRight, 320, 32, 31, 131, 992, 0, 32, 768, 310, 0, true},
        {kEffectClosingRows, 240, 24, 23, 100 + 23, 0, 736 - 64 * 11, 1024, 32, 110, 0, true},
        {kEffectOpeningBox, 320, 32, 31, 131, 0, 0, 1024, 768, 310, 0, false},
        {kEffectWideningBars, 500, 31, 30, 130, 1080, 0, 10, 768, 1, 4, false},
        {kEffectBarsInTurn, 640, 32, 2, 102, 64, 0, 9, 768, 20, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(ScreenTransition::IsTileKind(c.kind));
        const Tiles tiles = ScreenTransition::Tiles(c.kind, c.d);
        ASSERT_EQ(tiles.size(), c.count);
        const auto& t = tiles[c.index];
        EXPECT_EQ(t.layer, c.layer);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        EXPECT_EQ(t.delay, c.delay);
        EXPECT_EQ(t.targetScale, c.targetScale);
        const std::vector<int> hits = Coverage(tiles);
        const auto [low, high] = std::minmax_element(hits.begin(), hits.end());
        // A minimum of 0 would be a gap through which the old scene shows after the last tile.
        // Kinds whose tiles overlap may go above 1 but still leave some pixel covered just once.
        EXPECT_EQ(*low, 1);
        if (c.exactlyOnce) {
            EXPECT_EQ(*high, 1);
        }
        // No two tiles of one transition share a layer.
        std::vector<uint32_t> layers;
        for (const auto& each : tiles) layers.push_back(each.layer);
        std::sort(layers.begin(), layers.end());
        EXPECT_EQ(std::adjacent_find(layers.begin(), layers.end()), layers.end());
        // Layers 100 to 355 are 256 numbers, just enough for the largest grids.
        EXPECT_GE(layers.front(), 100u);
        EXPECT_LE(layers.back(), 355u);
    }
    EXPECT_FALSE(ScreenTransition::IsTileKind(kEffectCrossfade));
    EXPECT_TRUE(ScreenTransition::Tiles(kEffectCrossfade, 100).empty());
}

TEST(TransitionTiles, RandomGridsDrawOneNumberPerTileInRowOrder) {
    for (int32_t kind : {kEffectRandomTiles, kEffectRandomSmallTiles}) {
        SCOPED_TRACE(kind);
        const bool coarse = kind == kEffectRandomTiles;
        const uint32_t d = 1280;
        // The same seed is set again before the check, which then replays the sequence. One extra
        // draw in Tiles, or another tile order, would shift every later delay.
        GRandom::Seed(7);
        const Tiles tiles = ScreenTransition::Tiles(kind, d);
        ASSERT_EQ(tiles.size(), coarse ? 64u : 256u);
        GRandom::Seed(7);
        for (const auto& t : tiles) {
            // The step is 1280 / 64 = 20 for the coarse grid and 1280 / 256 = 5 for the fine one.
            // The longest delays, 63 x 20 = 1260 and 255 x 5 = 1275, stay below the duration.
            const uint32_t step = coarse ? d >> 6 : d >> 8;
            ASSERT_EQ(t.delay, step * uint32_t(GRandom::Next() % (coarse ? 64 : 256)));
        }
        // Tile 9 is row 1, column 1 in the coarse grid of 8 columns, but row 0, column 9 in the
        // fine grid of 16: 9 x 64 = 576.
        EXPECT_EQ(tiles[9].layer, 109u);
        EXPECT_EQ(tiles[9].x, coarse ? 128 : 576);
        EXPECT_EQ(tiles[9].y, coarse ? 96 : 0);
        const std::vector<int> hits = Coverage(tiles);
        EXPECT_EQ(*std::min_element(hits.begin(), hits.end()), 1);
        EXPECT_EQ(*std::max_element(hits.begin(), hits.end()), 1);
    }
}

TEST(TransitionTiles, TheSpiralVisitsEveryTileOnceClockwiseFromTheTopLeft) {
    std::vector<int> seen(256, 0);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) ++seen[ScreenTransition::SpiralStep(row, col)];
    // 256 counters that all stand at 1 mean each step from 0 to 255 occurs once. SpiralStep has to
    // stay below 256, since its result indexes the vector directly.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
    // The outer ring: 0-15 along the top, 16-30 down the right, 31-45 back
    // along the bottom, 46-59 up the left; the next ring starts below 0.
    EXPECT_EQ(ScreenTransition::SpiralStep(0, 15), 15u);
    EXPECT_EQ(ScreenTransition::SpiralStep(15, 15), 30u);
    EXPECT_EQ(ScreenTransition::SpiralStep(15, 0), 45u);
    EXPECT_EQ(ScreenTransition::SpiralStep(1, 0), 59u);
    EXPECT_EQ(ScreenTransition::SpiralStep(1, 1), 60u);
    EXPECT_EQ(ScreenTransition::SpiralStep(8, 7), 255u);
}

class Transitions : public PictureTest {
protected:
    // bgA shown, then bgB over it: bgA on the outgoing layer.
    void SetUp() override {
        // Order matters: the first background and the figure get 208 ms to settle, then the second
        // background pushes them to the outgoing layers. Each test starts from that point, with no
        // effect run yet.
        PictureTest::SetUp();
        g_DrawEffect.ShowFullCg("bgA", false, nullptr);
        g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
        Run(208);
        g_DrawEffect.ShowFullCg("bgB", false, nullptr);
    }
    static void Effect(int32_t kind, int32_t d) {
        EffectRecord e;
        e.kind = kind;
        e.duration = d;
        g_DrawEffect.RunEffect(e);
    }
    static const LayerRecord& Out() { return Slot(kBackgroundOutLayer); }
    static const LayerRecord& In() { return Slot(kBackgroundLayer); }
};

TEST_F(Transitions, CrossfadesRunTheirTimeAndKindZeroAlwaysTenMilliseconds) {
    struct Case {
        int32_t kind, d;
        uint32_t endsBy;
    };
    // Kind 0 is given 2000 but must be over after a frame or two, so its duration is ignored. The
    // others get 176 ms for a fade of 160.
    const Case cases[] = {{0, 2000, 16}, {1, 160, 176}, {6, 160, 176}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Sets the scene up afresh for each row. Google Test also calls SetUp before the body and
        // TearDown after it, so both must bear being called again.
        SetUp();
        Effect(c.kind, c.d);
        Frame(16);
        // Kind 0 is left out because its ten milliseconds have already passed after this frame.
        if (c.kind != 0) {
            EXPECT_GT(Out().alpha, 0);
            EXPECT_LT(In().alpha, 1);
        }
        Run(c.endsBy);
        EXPECT_FALSE(Out().inUse);
        EXPECT_EQ(In().alpha, 1);
        EXPECT_FALSE(g_DrawEffect.IsBusy());
        TearDown();
    }
}

TEST_F(Transitions, SlidesMoveTheOldSceneAwayWhileItFades) {
    struct Case {
        int32_t kind;
        float dx, dy;
    };
    const Case cases[] = {{2, 0, 768}, {3, 0, -770}, {4, 1024, 0}, {5, -1024, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        Effect(c.kind, 160);
        EXPECT_EQ(Out().targetX, c.dx);
        EXPECT_EQ(Out().targetY, c.dy);
        // The figure slides with its background, by the same vertical distance.
        EXPECT_EQ(Slot(kMidOutLayer).targetY, c.dy);
        // Half of the 160 ms, so the old scene is still moving. The 112 ms further down bring the
        // total to 192, past the end.
        Run(80);
        EXPECT_TRUE(Out().inUse);
        EXPECT_EQ(In().alpha, 1);  // the new scene is in at once
        Run(112);
        // Gone from sight; a layer whose fade ends before its move stays
        // in the table at alpha 0 until the next picture takes its number.
        EXPECT_EQ(Out().alpha, 0);
        EXPECT_FALSE(g_DrawEffect.IsBusy());
        TearDown();
    }
}

TEST_F(Transitions, TilesAppearByTheirDelaysAndTheOldSceneGoesAtTheEnd) {
    Effect(kEffectSpiral, 2560);
    // With 2560 / 256 = 10 ms a step, these are the tiles of steps 0, 1 and 255, due at 0, 10 and
    // 2550 ms.
    const uint32_t first = kTileLayer, second = kTileLayer + 1, last = kTileLayer + 16 * 8 + 7;
    Frame(0);
    EXPECT_TRUE(Slot(first).visible);
    EXPECT_FALSE(Slot(second).visible);
    Frame(10);
    EXPECT_TRUE(Slot(second).visible);
    // Brings the time to 0 + 10 + 2528 = 2538 ms, just before the last tile is due. The next 32 ms
    // reach 2570, past both that tile and the whole duration.
    Run(2528);
    EXPECT_FALSE(Slot(last).visible);
    EXPECT_TRUE(Out().inUse);
    Run(32);
    EXPECT_TRUE(Slot(last).visible);
    EXPECT_FALSE(Out().inUse);
    EXPECT_FALSE(Slot(kMidOutLayer).inUse);
    EXPECT_FALSE(g_DrawEffect.IsBusy());
    // The tiles stay under the new scene until the next picture change.
    EXPECT_TRUE(Slot(last).inUse);
    g_DrawEffect.ShowFullCg("bgA", false, nullptr);
    EXPECT_FALSE(Slot(last).inUse);
}

TEST_F(Transitions, ColourFillRisesToStayOrFallsToLeave) {
    EffectRecord e;
    e.kind = kEffectColourFill;
    e.duration = 80;
    // Red, green and blue, then the alpha at the start and at the end. This one rises from 0 to
    // 255 and stays; the falling one ends at 0, and its layer is freed.
    const uint8_t rising[5] = {255, 0, 0, 0, 255};
    std::copy(rising, rising + 5, e.bytes);
    g_DrawEffect.RunEffect(e);
    Run(96);
    // A reference to the table's slot, not a copy, so the checks after the later effects read the
    // current state.
    const LayerRecord& fill = Slot(kColourFillLayer);
    EXPECT_TRUE(fill.inUse);
    EXPECT_EQ(fill.alpha, 1);
    EXPECT_EQ(fill.vertices[0].diffuse, 0xFFFF0000u);
    const uint8_t falling[5] = {0, 0, 255, 255, 0};
    std::copy(falling, falling + 5, e.bytes);
    g_DrawEffect.RunEffect(e);
    Run(96);
    EXPECT_FALSE(fill.inUse);
    // A fill of no time stands at once at its end alpha.
    e.duration = 0;
    const uint8_t half[5] = {0, 0, 0, 0, 128};
    std::copy(half, half + 5, e.bytes);
    g_DrawEffect.RunEffect(e);
    // Checked without running a frame: the end alpha must be set by RunEffect itself, with no
    // animation left to do it.
    EXPECT_FLOAT_EQ(fill.alpha, 128.0f / 255);
    EXPECT_EQ(fill.animFlags, 0u);
}

TEST_F(Transitions, PulseSpinsTheOldSceneOutAndShakeMovesAllPicturesTogether) {
    EffectRecord pulse;
    pulse.kind = kEffectPulse;
    pulse.duration = 160;
    pulse.value = 2;
    g_DrawEffect.RunEffect(pulse);
    EXPECT_TRUE(Out().Has(AnimSpinScreen));
    Run(192);
    EXPECT_EQ(Out().alpha, 0);
    EXPECT_FALSE(g_DrawEffect.IsBusy());

    // The figure left with the old scene, so another is shown and given time to settle; the shake
    // needs two layers to compare.
    g_DrawEffect.ShowMidCg("ch300", 5, false, nullptr);
    Run(208);
    EffectRecord shake;
    shake.kind = kEffectShake;
    shake.duration = 30;  // ticks: about 240 ms
    shake.shakeX = 20;
    shake.shakeY = 10;
    shake.shakeA = 2;
    // The saved shake entry is filled in by hand, so that the check after the shake can see it
    // being cleared at the end.
    g_Save.GetData()->shake[0] = kEffectShake;
    g_DrawEffect.RunEffect(shake);
    const LayerRecord& mid = Slot(kMidLayer);
    Run(64);
    EXPECT_TRUE(In().Has(AnimJitter));
    // One seed: both layers took the same offsets.
    EXPECT_FLOAT_EQ(In().vertices[0].x - In().jitterBaseX, mid.vertices[0].x - mid.jitterBaseX);
    // 64 + 192 = 256 ms, just past the shake's 240 or so.
    Run(192);
    EXPECT_FALSE(In().Has(AnimJitter));
    // Back at the resting place exactly: a picture at x 0 has its left vertices at -0.5, so no
    // offset from the shake may remain.
    EXPECT_FLOAT_EQ(In().vertices[0].x, -0.5f);
    EXPECT_EQ(g_Save.GetData()->shake[0], 0u);

    // Without a full-screen picture a shake does nothing.
    g_DrawEffect.Clear();
    g_DrawEffect.RunEffect(shake);
    EXPECT_FALSE(In().Has(AnimJitter));
}
