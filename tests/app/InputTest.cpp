/*
 * Feeds key codes, cursor positions and focus changes to the shared g_Input and checks what a
 * stage would read back. A code goes in through SetKey, is paced by UpdateRepeat against the fake
 * clock, and comes out of GetKey, so the two fixture helpers keep that order. The hit-test and
 * mouse cases move the fake window's cursor instead.
 */
#include "AppTestSupport.h"
#include "app/InputCodes.h"
#include "app/TUInputControl.h"

namespace {

class InputTest : public EngineTest {
protected:
    // A key-down message as a stage handles it: store, then pace.
    uint32_t KeyDown(uint32_t code) {
        g_Input.SetKey(code);
        g_Input.UpdateRepeat();
        return g_Input.GetKey();
    }
    uint32_t Frame() {
        g_Input.UpdateRepeat();
        return g_Input.GetKey();
    }
};

}  // namespace

TEST_F(InputTest, HeldKeyIsSeenOnThePressThenAfter400ThenEvery200) {
    const uint32_t A = 'A';
    EXPECT_EQ(KeyDown(A), A);
    EXPECT_EQ(Frame(), 0u);
    // The advances add up between sightings: 100 + 150 + 149 = 399 ms is still silent and 1 ms
    // more gives the 400. From there 100 + 99 = 199 is silent, 200 is seen, and one step of 200 is
    // seen again.
    struct Step {
        uint32_t advance;
        uint32_t seen;
    } timeline[] = {{100, 0}, {150, 0}, {149, 0}, {1, A}, {100, 0}, {99, 0}, {1, A}, {200, A}, {50, 0}};
    for (const Step& s : timeline) {
        Clock().Advance(s.advance);
        EXPECT_EQ(KeyDown(A), s.seen) << "after +" << s.advance;
        EXPECT_EQ(Frame(), 0u);
    }
    // Another key starts its own timing at once.
    EXPECT_EQ(KeyDown('B'), uint32_t('B'));
    g_Input.ClearKey();
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(KeyDown('B'), uint32_t('B'));  // released: the next press counts again
}

TEST_F(InputTest, APressRightAfterAReleaseCountsWhateverCameBetween) {
    // A click turned into a drag, and a press whose code a frame used up.
    EXPECT_EQ(KeyDown(kInputLeftButton), kInputLeftButton);
    EXPECT_EQ(KeyDown(kInputDrag), kInputDrag);
    g_Input.ClearKey();
    Clock().Advance(16);
    // Only 16 ms have passed, far below the 400 ms repeat delay, so it is the ClearKey before it
    // that lets this press through.
    EXPECT_EQ(KeyDown(kInputLeftButton), kInputLeftButton);
    EXPECT_EQ(Frame(), 0u);
    g_Input.ClearKey();
    Clock().Advance(16);
    EXPECT_EQ(KeyDown(kInputLeftButton), kInputLeftButton);
}

TEST_F(InputTest, CtrlAndDragStayUntilReleased) {
    for (uint32_t code : {kVkControl, kInputDrag}) {
        EXPECT_EQ(KeyDown(code), code);
        for (int i = 0; i < 5; ++i) {
            Clock().Advance(16);
            EXPECT_EQ(Frame(), code);
            EXPECT_TRUE(g_Input.IsKeyDown());
        }
        g_Input.ClearKey();
        EXPECT_EQ(Frame(), 0u);
        EXPECT_FALSE(g_Input.IsKeyDown());
    }
}

TEST_F(InputTest, NothingIsSeenWhileAnotherWindowIsActive) {
    g_Input.SetKey(kVkControl);
    Window().SetFocused(false);
    // The focus change reaches the input through window messages, so the queue is emptied before
    // GetKey is asked.
    plat::Message m;
    while (plat::Win().PeekMessage(&m)) plat::Win().DispatchMessage(m);
    EXPECT_EQ(g_Input.GetKey(), 0u);
    EXPECT_FALSE(g_Input.IsKeyDown());
    Window().SetFocused(true);
    while (plat::Win().PeekMessage(&m)) plat::Win().DispatchMessage(m);
    // Losing the focus hides the stored code but does not clear it: it is back without a new
    // SetKey.
    EXPECT_EQ(g_Input.GetKey(), kVkControl);
}

TEST_F(InputTest, HitTestOrderAndHalfOpenEdges) {
    g_Input.SetHitRect(3, 100, 100, 50, 40);
    g_Input.SetHitRect(7, 120, 110, 50, 40);   // overlaps 3: the lower index wins
    g_Input.SetHitRect(257, 140, 130, 10, 10);  // the box's buttons win over all
    g_Input.SetHitRect(12, 0, 0, 10, 10);
    g_Input.DisableHitRect(12);
    struct Case {
        // The right and bottom edges lie outside. Rectangle 7 covers x 120 to 169 and y 110 to
        // 149, so (169,149) hits while (170,149) and (169,150) miss. (145,135) lies in 3, 7 and
        // 257 at once, and (5,5) only in the disabled 12.
        int x, y, hit;
    } cases[] = {
        {100, 100, 3}, {149, 129, 3}, {150, 120, 7}, {125, 115, 3}, {145, 135, 257},
        {169, 149, 7}, {170, 149, -1}, {169, 150, -1}, {99, 100, -1}, {5, 5, -1},
    };
    for (const Case& c : cases) {
        Window().SetCursor(c.x, c.y);
        EXPECT_EQ(g_Input.HitTest(), c.hit) << c.x << "," << c.y;
    }
    g_Input.ClearHitAreas();
    Window().SetCursor(125, 115);
    EXPECT_EQ(g_Input.HitTest(), -1);
}

TEST_F(InputTest, MouseMovedComparesWithTheLastHitTest) {
    Window().SetCursor(10, 10);
    EXPECT_TRUE(g_Input.MouseMoved());
    g_Input.HitTest();
    EXPECT_FALSE(g_Input.MouseMoved());
    Window().SetCursor(11, 10);
    EXPECT_TRUE(g_Input.MouseMoved());
    EXPECT_TRUE(g_Input.MouseMoved());  // asking does not remember the position
    g_Input.HitTest();
    // The cursor still stands where the last HitTest saw it, so only the reset can make the next
    // answer true.
    g_Input.ResetMouse();
    EXPECT_TRUE(g_Input.MouseMoved());
}
