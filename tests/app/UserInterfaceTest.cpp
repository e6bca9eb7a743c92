/*
 * Checks the buttons, sliders and scroll bars of the user interface. A control is an element with
 * a layer for its picture and a hit rectangle for the mouse; sliders and scroll bars also own part
 * elements, such as the knob, that move with the value. Tests place the cursor, then call Click or
 * Update with an id and read back the state, value and layer. Click changes a control at once,
 * while some pictures wait for the next Update.
 */
#include "AppTestSupport.h"
#include "app/InputCodes.h"
#include "app/TUInputControl.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/TU2DLayerControl.h"

namespace {

class UserInterfaceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WritePicture("sheet", 1024, 1024);
    }
    // The slot of the first element in use with the id.
    const UiElement* Element(int id) {
        for (int i = 0; i < g_Ui.GetCount(); ++i) {
            const UiElement& e = g_Ui.GetElement(i);
            // Parts are skipped so that a lookup of id 0 finds a real button and not a knob.
            if (e.inUse && !e.isPart && e.id == id) return &e;
        }
        return nullptr;
    }
    // Part 0 is the knob. The id must be in use, because the result of Element is not checked here
    // or in LayerOf.
    const UiElement& Knob(int id) { return g_Ui.GetElement(Element(id)->partSlot[0]); }
    const LayerRecord& LayerOf(int id) { return g_Layers.GetLayer(static_cast<uint32_t>(Element(id)->layer)); }
    // The defaults give a plain button. A toggle of 0 makes a switch that starts off: a check box
    // without a group, a radio button with one.
    void Button(int id, float x, int toggle = kTogglePlain, int group = -1, const char* texture = "sheet") {
        g_Ui.CreateButton({.id = id, .x = x, .y = 20, .width = 40, .height = 30, .texture = texture,
                           .toggle = toggle, .radioGroup = group});
    }
};

}  // namespace

TEST_F(UserInterfaceTest, ButtonPicturesStackOnlyWhenTheTextureHasRoom) {
    // Three 30-pixel pictures with 2-pixel gaps need more than 62 rows.
    WritePicture("exact", 256, 62);
    WritePicture("roomy", 256, 63);
    Button(1, 10, kTogglePlain, -1, "exact");
    Button(2, 10, kTogglePlain, -1, "roomy");
    const UiElement& side = *Element(1);
    const UiElement& stacked = *Element(2);
    // Side by side, each picture starts one width plus the gap further on: 40 + 2 = 42, then 84.
    // Stacked, the step is 30 + 2 = 32 rows, which gives 32 and 64.
    EXPECT_EQ(side.srcX[1], 42);
    EXPECT_EQ(side.srcY[1], 0);
    EXPECT_EQ(side.srcX[2], 84);
    EXPECT_EQ(stacked.srcX[1], 0);
    EXPECT_EQ(stacked.srcY[1], 32);
    EXPECT_EQ(stacked.srcY[2], 64);
    // Naming button 1 as hovered moves its layer to the second picture, at 42. Button 2 keeps its
    // first.
    g_Ui.Update(1);
    EXPECT_EQ(LayerOf(1).srcX, 42u);
    EXPECT_EQ(LayerOf(2).srcX, 0u);
    EXPECT_EQ(side.state, kUiHover);
    EXPECT_EQ(LayerOf(1).group, 107);
    EXPECT_EQ(Element(1)->layer, kUiLayerBase + 0);
}

TEST_F(UserInterfaceTest, RadioGroupAndCheckBox) {
    Button(1, 0, 0, 7);
    Button(2, 50, 0, 7);
    Button(3, 100, 0, 7);
    EXPECT_TRUE(g_Ui.Click(1));
    EXPECT_TRUE(g_Ui.Click(2));
    // The click on button 2 clears the toggle of button 1 at once, but its state stays on until
    // Update runs.
    EXPECT_EQ(Element(1)->toggle, 0);
    EXPECT_EQ(g_Ui.GetState(1), kUiOn);  // its picture follows at the next update
    g_Ui.Update(-1);
    EXPECT_EQ(g_Ui.GetState(1), kUiNormal);
    EXPECT_EQ(g_Ui.GetState(2), kUiOn);
    EXPECT_TRUE(g_Ui.Click(2));  // the one that is on stays on
    EXPECT_EQ(Element(2)->toggle, 1);

    Button(4, 200, 0);  // a check box
    g_Ui.Click(4);
    EXPECT_EQ(g_Ui.GetState(4), kUiOn);
    g_Ui.Click(4);
    EXPECT_EQ(Element(4)->toggle, 0);
    // Switching off by a click leaves the hover state, not the normal one.
    EXPECT_EQ(g_Ui.GetState(4), kUiHover);

    g_Ui.LockAll();
    EXPECT_FALSE(g_Ui.Click(3));
    // Unknown ids are accepted without harm: Click returns false and GetState returns -1.
    EXPECT_FALSE(g_Ui.Click(99));
    EXPECT_EQ(g_Ui.GetState(99), -1);
}

TEST_F(UserInterfaceTest, HitRectanglesFollowTheWideMode) {
    gralink::SetScreenMode(2);
    Button(1, 100);
    // The wide mode shifts the rectangle by 128, from 100 to 228. The left edge belongs to the
    // button, so 228 hits and 227 misses.
    EXPECT_EQ(g_Input.GetHitRect(1).x, 228);
    Window().SetCursor(228, 20);
    EXPECT_EQ(g_Input.HitTest(), 1);
    Window().SetCursor(227, 20);
    EXPECT_EQ(g_Input.HitTest(), -1);
    EXPECT_EQ(LayerOf(1).x, 100.0f);  // the layer keeps logical coordinates
}

TEST_F(UserInterfaceTest, SliderValuesClicksAndDragging) {
    g_Ui.CreateSlider({.id = 5, .x = 100, .y = 50, .width = 200, .height = 10, .steps = 100, .texture = "sheet"},
                      11, 20, 0, 40);
    const HitRect& hit = g_Input.GetHitRect(5);
    // Half of the 11-pixel knob, rounded down to 5, is added at each end: 100 - 5 = 95 and 200 + 2
    // x 5 = 210. The knob can then still be caught where it sticks out over the bar.
    EXPECT_EQ(hit.x, 95);
    EXPECT_EQ(hit.width, 210);
    for (int v : {0, 1, 137, 199}) {
        g_Ui.SetSliderValue(5, v);
        EXPECT_EQ(g_Ui.GetSliderValue(5), v);
    }
    struct Click {
        int cursorX, value;
    } clicks[] = {{20, 0}, {100, 0}, {180, 80}, {299, 199}, {300, 199}, {900, 199}};
    for (const Click& c : clicks) {
        Window().SetCursor(c.cursorX, 55);
        EXPECT_TRUE(g_Ui.Click(5));
        EXPECT_EQ(g_Ui.GetSliderValue(5), c.value) << c.cursorX;
    }
    // The layer is what the player sees, so it has to follow the knob element.
    EXPECT_EQ(g_Layers.GetLayer(static_cast<uint32_t>(Element(5)->partLayer[0])).x, Knob(5).x);

    // Dragging over the slider moves the knob in every frame.
    g_Input.SetKey(kInputDrag);
    Window().SetCursor(150, 55);
    g_Ui.Update(5);
    EXPECT_EQ(g_Ui.GetSliderValue(5), 50);
    Window().SetCursor(160, 55);
    g_Ui.Update(5);
    EXPECT_EQ(g_Ui.GetSliderValue(5), 60);
    g_Input.ClearKey();

    // In the wide mode a click left of the bar puts the knob at its left end.
    gralink::SetScreenMode(2);
    // The bar now starts at 228 on the screen, so 150 is left of it. Without the shift the same
    // cursor would give 50.
    Window().SetCursor(150, 55);
    g_Ui.Click(5);
    EXPECT_EQ(g_Ui.GetSliderValue(5), 0);
}

TEST_F(UserInterfaceTest, EvenKnobKeepsItsValue) {
    g_Ui.CreateSlider({.id = 5, .x = 100, .y = 50, .width = 200, .height = 10, .texture = "sheet"}, 10, 20, 0, 40);
    // An odd knob width loses half a pixel when halved and an even one does not, so both kinds
    // need the round trip from value to position and back.
    for (int v : {0, 50, 199}) {
        g_Ui.SetSliderValue(5, v);
        EXPECT_EQ(g_Ui.GetSliderValue(5), v);
    }
}

TEST_F(UserInterfaceTest, SliderEndsGiveTheWholeRangeAndPartsComeBack) {
    // The volume bars: 401 pixels (top 400) and 201 (top 200), as percents;
    // a 255 whole (an alpha) on the long bar.
    struct Case {
        int width, whole;
    };
    for (const Case c : {Case{401, 100}, Case{201, 100}, Case{401, 255}}) {
        SCOPED_TRACE(std::to_string(c.width) + " for " + std::to_string(c.whole));
        // Each case uses id 3 again, so the slider of the previous case has to go first.
        g_Ui.Clear();
        g_Ui.CreateSlider({.id = 3, .x = 74, .y = 114, .width = c.width, .height = 27, .steps = c.width,
                           .texture = "sheet"},
                          19, 32, 2, 510);
        // Positions count from 0, so the top value is one less than the width.
        EXPECT_EQ(g_Ui.GetSliderTop(3), c.width - 1);
        Window().SetCursor(74 + c.width + 40, 120);  // past the right end
        g_Ui.Click(3);
        EXPECT_EQ(g_Ui.GetSliderValue(3), c.width - 1);
        EXPECT_EQ(g_Ui.GetSliderScaled(3, c.whole), c.whole);
        Window().SetCursor(74 + c.width - 1, 120);  // the bar's last pixel
        g_Ui.Click(3);
        EXPECT_EQ(g_Ui.GetSliderScaled(3, c.whole), c.whole);
        Window().SetCursor(10, 120);
        g_Ui.Click(3);
        EXPECT_EQ(g_Ui.GetSliderScaled(3, c.whole), 0);
        // Each amount has to survive the trip to a pixel and back. With 255 on 400 pixels, cutting
        // off fractions both ways would turn amount 1 into pixel 1 and then into 0, so the
        // conversion has to round.
        for (int amount = 0; amount <= c.whole; ++amount) {
            g_Ui.SetSliderScaled(3, amount, c.whole);
            ASSERT_EQ(g_Ui.GetSliderScaled(3, c.whole), amount);
        }
        // An amount above the whole stops at the top value and does not run past the bar.
        g_Ui.SetSliderScaled(3, c.whole + 5, c.whole);
        EXPECT_EQ(g_Ui.GetSliderValue(3), c.width - 1);
    }
    // For an unknown id these two return 0, unlike GetState with its -1.
    EXPECT_EQ(g_Ui.GetSliderTop(99), 0);
    EXPECT_EQ(g_Ui.GetSliderScaled(99, 100), 0);
}

TEST_F(UserInterfaceTest, ScrollBarEndsStepsAndCaps) {
    g_Ui.CreateScrollBar({.id = 9, .x = 900, .y = 100, .width = 30, .height = 200, .steps = 10, .texture = "sheet"},
                         200, 0);
    const UiElement& bar = *Element(9);
    EXPECT_EQ(Knob(9).height, 18);
    g_Ui.SetSliderValue(9, 9);
    // The value grows upwards: 9 is the top and 0 the bottom. The knob keeps one pixel free at
    // each end of the bar, which spans y 100 to 300.
    EXPECT_EQ(Knob(9).y, 101.0f);  // top
    EXPECT_EQ(g_Ui.GetSliderValue(9), 9);
    // A step at either end leaves the value where it is and does not wrap around.
    g_Ui.SliderStepUp(9);
    EXPECT_EQ(g_Ui.GetSliderValue(9), 9);
    g_Ui.SetSliderValue(9, 0);
    EXPECT_EQ(Knob(9).y + Knob(9).height, 299.0f);  // bottom
    EXPECT_EQ(g_Ui.GetSliderValue(9), 0);
    g_Ui.SliderStepDown(9);
    EXPECT_EQ(g_Ui.GetSliderValue(9), 0);
    g_Ui.SetSliderValue(9, 5);
    g_Ui.SliderStepUp(9);
    EXPECT_EQ(g_Ui.GetSliderValue(9), 6);
    g_Ui.SliderStepDown(9);
    g_Ui.SliderStepDown(9);
    EXPECT_EQ(g_Ui.GetSliderValue(9), 4);
    // The other two parts are the knob's caps. One starts 3 pixels above it and the other directly
    // below its 18 rows, so both must move with every change of value.
    EXPECT_EQ(g_Ui.GetElement(bar.partSlot[1]).y, Knob(9).y - 3);
    EXPECT_EQ(g_Ui.GetElement(bar.partSlot[2]).y, Knob(9).y + 18);

    struct Click {
        int cursorY, value;
    } clicks[] = {{0, 9}, {100, 9}, {119, 9}, {120, 8}, {299, 0}, {700, 0}};
    for (const Click& c : clicks) {
        Window().SetCursor(910, c.cursorY);
        g_Ui.Click(9);
        EXPECT_EQ(g_Ui.GetSliderValue(9), c.value) << c.cursorY;
    }
}

TEST_F(UserInterfaceTest, ScrollBarKnobShowsItsRestingAndHoverPictures) {
    // A refresh rests the knob at source x + width + 2; hovered it shows the
    // on picture: kind 3 at source x + 2 x width + 4, kind 4 at source x +
    // width + 31.
    struct Case {
        bool second;
        float resting, hovered;
    };
    // In numbers, both kinds rest at 72; the first shows 104 when hovered and the second 101.
    const Case cases[] = {{false, 40 + 30 + 2, 40 + 2 * 30 + 4}, {true, 40 + 30 + 2, 40 + 30 + 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second ? "kind 4" : "kind 3");
        g_Ui.Clear();
        const BarSpec bar{.id = 9, .x = 900, .y = 100, .width = 30, .height = 200, .srcX = 40, .srcY = 8,
                          .steps = 10, .texture = "sheet"};
        if (c.second) {
            g_Ui.CreateScrollBarB(bar, 200, 0, 0);
        } else {
            g_Ui.CreateScrollBar(bar, 200, 0);
        }
        // Looks the layer up again on each call, so a check sees the record as the latest Update
        // left it.
        const auto knobLayer = [&] { return g_Layers.GetLayer(uint32_t(Element(9)->partLayer[0])); };
        g_Ui.Update(-1);
        EXPECT_EQ(knobLayer().srcX, uint32_t(c.resting));
        g_Ui.Update(9);
        EXPECT_EQ(knobLayer().srcX, uint32_t(c.hovered));
        // Read while the knob is still hovered, so the last check shows that the two pictures
        // differ in source x and share their source y.
        const uint32_t restingY = knobLayer().srcY;
        g_Ui.Update(-1);
        EXPECT_EQ(knobLayer().srcX, uint32_t(c.resting));
        EXPECT_EQ(knobLayer().srcY, restingY);
    }
}

TEST_F(UserInterfaceTest, ScrollBarWithMoreStepsThanPixels) {
    // 500 steps on 50 pixels leave less than one pixel a step, and a whole-number step size would
    // come out as 0. Single values cannot be told apart here, so the test asks for a result inside
    // the range.
    g_Ui.CreateScrollBarB({.id = 9, .x = 900, .y = 100, .width = 30, .height = 50, .steps = 500, .texture = "sheet"},
                          100, 0, 0);
    Window().SetCursor(910, 150);
    g_Ui.Click(9);
    g_Ui.SliderStepUp(9);
    g_Ui.SliderStepDown(9);
    const int v = g_Ui.GetSliderValue(9);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 500);
    EXPECT_EQ(Knob(9).height, 2);  // the second layout's knob is at least 2 high
}

TEST_F(UserInterfaceTest, PartsAreNotFoundByIdAndGoWithTheirOwner) {
    g_Ui.CreateSlider({.id = 5, .x = 100, .y = 50, .width = 200, .height = 10, .texture = "sheet"}, 11, 20, 0, 40);
    // Id 0 is chosen because a lookup that did not skip parts could return the slider's knob for
    // it.
    Button(0, 400);
    EXPECT_EQ(g_Ui.GetState(0), kUiNormal);
    EXPECT_TRUE(g_Ui.Click(0));
    EXPECT_EQ(g_Ui.GetState(0), kUiNormal);  // a plain button, not the knob
    // Both layer numbers are read before Remove, since Element(5) finds nothing afterwards.
    const uint32_t knobLayer = static_cast<uint32_t>(Element(5)->partLayer[0]);
    const uint32_t barLayer = static_cast<uint32_t>(Element(5)->layer);
    EXPECT_TRUE(g_Layers.GetLayer(knobLayer).inUse);
    g_Ui.Remove(5);
    EXPECT_FALSE(g_Layers.GetLayer(knobLayer).inUse);
    EXPECT_FALSE(g_Layers.GetLayer(barLayer).inUse);
    // Removing the owner must also free its mouse area, or the empty place would still react.
    EXPECT_EQ(g_Input.GetHitRect(5).active, 0);
    EXPECT_EQ(g_Ui.GetState(0), kUiNormal);
    g_Ui.RemoveAll();
    // RemoveAll brings the count itself down to 0, so no unused slots remain to be walked.
    EXPECT_EQ(g_Ui.GetCount(), 0);
    EXPECT_EQ(g_Ui.GetState(0), -1);
}
