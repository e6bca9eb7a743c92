// Particles: the order of draws from the shared generator, the rotating
// layers, flakes that wait for their layer, and the stop.
#include "PictureFixture.h"
#include "foundation/GRandom.h"
#include "graphics/TUOtherEffect.h"

namespace {

class Particles : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Picture("pMaru", 128, 128);
        g_Particles.Reset();
    }
    void TearDown() override {
        g_Particles.StopAll();
        Frame(0);
        PictureTest::TearDown();
    }
    // The draws a particle makes, replayed from the same seed.
    struct Expected {
        float x, targetX, targetY;
        uint32_t duration;
        int size;
    };
    static Expected Replay(bool flakes) {
        Expected e{};
        e.x = float(GRandom::Next() % 10240) / 10;
        e.size = GRandom::Next() % 2 == 1 ? 0 : (GRandom::Next() % 2 == 1 ? 1 : 2);
        static const uint32_t kBase[2][3] = {{450, 350, 150}, {6750, 4500, 2000}};
        static const uint32_t kSpread[2][3] = {{100, 100, 100}, {500, 1000, 2000}};
        e.duration = kBase[flakes][e.size] + uint32_t(GRandom::Next()) % kSpread[flakes][e.size];
        e.targetY = 768;
        if (flakes && e.size < 2) e.targetY = float((e.size == 0 ? 375 : 515) + GRandom::Next() % 50);
        e.targetX = e.x + float(GRandom::Next() % 50) - 25;
        return e;
    }
};

}  // namespace

TEST_F(Particles, EachParticleDrawsItsNumbersInTheFixedOrder) {
    for (bool flakes : {false, true}) {
        SCOPED_TRACE(flakes ? "flakes" : "streaks");
        for (uint32_t seed : {1u, 77u, 12345u}) {
            g_Particles.Reset();
            GRandom::Seed(seed);
            const Expected e = Replay(flakes);
            GRandom::Seed(seed);
            flakes ? g_Particles.StartParticlesB() : g_Particles.StartParticlesA();
            static const uint32_t kFirst[3] = {515, 576, 1046};
            const LayerRecord& r = Slot(kFirst[e.size]);
            ASSERT_TRUE(r.inUse) << seed;
            EXPECT_EQ(r.group, kGroupParticles);
            EXPECT_EQ(r.x, e.x);
            EXPECT_EQ(r.y, -48);
            EXPECT_EQ(r.targetX, e.targetX);
            EXPECT_EQ(r.targetY, e.targetY);
            EXPECT_EQ(r.endTime - r.startTime, e.duration);
            EXPECT_EQ(r.alpha, flakes ? 1.0f : 0.3f);
            EXPECT_EQ(r.srcWidth, 128u);
            EXPECT_EQ(g_Particles.Counter(e.size), 1);
            // The next draw is the generator's next: nothing more was taken.
            const uint32_t after = GRandom::State();
            GRandom::Seed(seed);
            Replay(flakes);
            EXPECT_EQ(GRandom::State(), after);
            g_Particles.StopAll();
            Frame(0);
            EXPECT_FALSE(r.inUse);
        }
    }
}

TEST_F(Particles, StreaksRotateThroughSixtyLayersAndFlakesWaitForTheirs) {
    // Seeds whose size draw is odd: every streak takes size A.
    uint32_t seed = 0;
    auto startSizeA = [&seed](bool flakes) {
        for (++seed;; ++seed) {
            GRandom::Seed(seed);
            GRandom::Next();
            if (GRandom::Next() % 2 == 1) {
                GRandom::Seed(seed);
                flakes ? g_Particles.StartParticlesB() : g_Particles.StartParticlesA();
                return;
            }
        }
    };
    for (int i = 0; i < 60; ++i) startSizeA(false);
    for (uint32_t n = 515; n <= 574; ++n) EXPECT_TRUE(Slot(n).inUse) << n;
    EXPECT_EQ(g_Particles.Counter(0), 0);
    const float before = Slot(515).targetX;
    startSizeA(false);  // the sixty-first takes 515 again
    EXPECT_EQ(g_Particles.Counter(0), 1);
    EXPECT_NE(Slot(515).targetX, before);

    g_Particles.StopAll();
    Frame(0);
    g_Particles.Reset();
    for (int i = 0; i < 30; ++i) startSizeA(true);
    EXPECT_EQ(g_Particles.Counter(0), 0);
    const LayerRecord first = Slot(515);
    startSizeA(true);  // all thirty flake layers are still falling
    EXPECT_EQ(g_Particles.Counter(0), 0);
    EXPECT_EQ(Slot(515).targetX, first.targetX);
    // Once a flake lands, its layer is taken again.
    Run(7300);
    startSizeA(true);
    EXPECT_EQ(g_Particles.Counter(0), 1);
}

TEST_F(Particles, StreaksFallAndLeaveAndTheFrameStartsThemByMode) {
    GRandom::Seed(3);
    for (int i = 0; i < 400; ++i) g_Particles.StartRandom(1);
    int streaks = 0;
    for (uint32_t n = 515; n < 1106; ++n) streaks += Slot(n).inUse && Slot(n).group == kGroupParticles;
    EXPECT_GT(streaks, 20);  // about one in eight
    EXPECT_LT(streaks, 90);
    Run(800);
    for (uint32_t n = 515; n < 1106; ++n) EXPECT_FALSE(Slot(n).inUse) << n;
    for (int i = 0; i < 400; ++i) g_Particles.StartRandom(0);
    for (uint32_t n = 515; n < 1106; ++n) EXPECT_FALSE(Slot(n).inUse) << n;
    // Layers that left keep the disc until their number is taken again;
    // nothing else holds it.
    EXPECT_LE(StoreUsers(), 180);
}
