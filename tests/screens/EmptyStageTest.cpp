// Screens not built yet stand empty, but never trap the player.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"

using EmptyStageTest = ScreenTest;

TEST_F(EmptyStageTest, EscOrTheRightButtonGoesBackWhereThePlayerCameFrom) {
    for (int stage : {kStageConfig, kStageSound}) {
        UseRealStage(stage);
        // Passing through the load screen first makes the stage's origin differ from the title, so
        // a fixed return to the title would fail.
        g_SysMain.ChangeStage(kStageLoad, kStageTitle, true);
        g_SysMain.ChangeStage(stage, kStageLoad, true);
        ASSERT_EQ(g_SysMain.GetStage(), stage);
        Key(kVkEscape);
        EXPECT_TRUE(FramesUntil(kStageLoad, 1000)) << stage;
    }
    // The right button is tried from another origin, the title, with the full press and release of
    // a click.
    UseRealStage(kStageConfig);
    g_SysMain.ChangeStage(kStageConfig, kStageTitle, true);
    Window().PressButton(plat::MouseButton::Right, 10, 10);
    Window().ReleaseButton(plat::MouseButton::Right, 10, 10);
    Pump();
    EXPECT_TRUE(FramesUntil(kStageTitle, 1000));
}
