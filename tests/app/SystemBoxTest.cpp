/*
 * Checks the confirmation box that is drawn over a screen. Opening it creates three layers, locks
 * the buttons already there and adds its own yes and no pair; with confirmations off it does none
 * of this and returns false. The last test goes through a stage, whose ConfirmBox opens the box
 * and whose Refresh takes it down and rebuilds the screen.
 */
#include "AppTestSupport.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"

namespace {

class SystemBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pictures are written before the button that names one of them is created.
        WritePicture("pMsgBoxBase", 1024, 768);
        WritePicture("pMsgbox", 648, 688);
        WritePicture("sheet", 256, 256);
        // A button of the screen beneath.
        g_Ui.CreateButton({.id = 3, .x = 400, .y = 400, .width = 100, .height = 40, .texture = "sheet"});
    }
    bool InUse(uint32_t layer) { return g_Layers.GetLayer(layer).inUse != 0; }
    // Counts slots in use, so a duplicate button shows up as 2.
    int Count(int id) {
        int n = 0;
        for (int i = 0; i < g_Ui.GetCount(); ++i) n += g_Ui.GetElement(i).inUse && g_Ui.GetElement(i).id == id;
        return n;
    }
};

}  // namespace

TEST_F(SystemBoxTest, OpenDrawsTheBoxAndLocksTheScreenBeneath) {
    ASSERT_TRUE(g_SystemBox.Open(3));
    for (uint32_t layer : {5205u, 5206u, 5207u}) {
        EXPECT_TRUE(InUse(layer)) << layer;
        EXPECT_EQ(g_Layers.GetLayer(layer).group, 113);
    }
    EXPECT_EQ(g_Layers.GetLayer(5207).srcY, 353u);
    EXPECT_EQ(g_Layers.GetLayer(5207).y, 328.0f);
    // The lock covers what existed before the box; the yes and no buttons still take clicks.
    EXPECT_FALSE(g_Ui.Click(3));
    EXPECT_TRUE(g_Ui.Click(kHitYes));
    EXPECT_TRUE(g_Ui.Click(kHitNo));
    // The box's buttons lie above it and win the hit test over the screen.
    for (int id : {kHitYes, kHitNo}) {
        for (int i = 0; i < g_Ui.GetCount(); ++i) {
            const UiElement& e = g_Ui.GetElement(i);
            if (e.inUse && e.id == id) {
                EXPECT_GE(e.layer, kUiTopLayerBase);
            }
        }
    }
    // Button 3 spans x 400 to 499 and y 400 to 439, so this point is inside both rectangles and
    // layer order has to decide.
    Window().SetCursor(420, 400);  // over both the yes button and button 3
    EXPECT_EQ(g_Input.HitTest(), kHitYes);
    // The yes button's hover picture is the one under it on the sheet.
    g_Ui.Update(kHitYes);
    for (int i = 0; i < g_Ui.GetCount(); ++i) {
        const UiElement& e = g_Ui.GetElement(i);
        if (e.inUse && e.id == kHitYes) {
            EXPECT_EQ(g_Layers.GetLayer(static_cast<uint32_t>(e.layer)).srcY, 59u);
        }
    }
}

TEST_F(SystemBoxTest, ConfirmationsOffShowNothing) {
    g_Config.GetData()->confirm = 0;
    EXPECT_FALSE(g_SystemBox.Open(1));
    EXPECT_FALSE(InUse(5205));
    EXPECT_EQ(Count(kHitYes), 0);
    EXPECT_TRUE(g_Ui.Click(3));  // nothing locked
    g_SystemBox.CreateButtons();  // a later rebuild makes no buttons either
    EXPECT_EQ(Count(kHitYes), 0);
    EXPECT_FALSE(g_SystemBox.Open(-1));
}

TEST_F(SystemBoxTest, RebuildingKeepsOnePairOfButtons) {
    ASSERT_TRUE(g_SystemBox.Open(0));
    g_SystemBox.CreateButtons();
    g_SystemBox.CreateButtons();
    EXPECT_EQ(Count(kHitYes), 1);
    EXPECT_EQ(Count(kHitNo), 1);
    g_SystemBox.Clear();
    // A rebuild after Clear must also end with a single yes button.
    g_SystemBox.CreateButtons();
    EXPECT_EQ(Count(kHitYes), 1);
}

TEST_F(SystemBoxTest, StageConfirmAndRefresh) {
    ProbeStage& play = Stage(6);
    g_Config.GetData()->confirm = 0;
    // The state word is set whether or not the box appears. The return value tells the caller if
    // there is an answer to wait for.
    EXPECT_FALSE(play.ConfirmBox(1, 16));
    EXPECT_EQ(play.GetStateWord(), 16);
    g_Config.GetData()->confirm = 1;
    EXPECT_TRUE(play.ConfirmBox(1, 17));
    EXPECT_EQ(play.GetStateWord(), 17);
    EXPECT_TRUE(InUse(5206));
    // The cursor does not move from here on, so the mouse movement reported at the end is credited
    // to Refresh.
    g_Input.HitTest();
    log_.clear();
    play.Refresh();
    EXPECT_FALSE(InUse(5205));
    EXPECT_FALSE(InUse(5207));
    // Comparing the whole log proves that Refresh caused one build and no other logged call.
    EXPECT_EQ(log_, std::vector<std::string>{"play build"});
    EXPECT_TRUE(g_Input.MouseMoved());
}
