/*
 * Drives the logo and title stages through simulated frames, clicks and keys, and checks what they
 * leave in shared state: the current stage, the layers, the UI elements and the system message
 * box. Each fixture writes the pictures its stage uses and puts the real stage in place, keeping a
 * typed pointer to read its state word. A test then advances time, sends input and waits for the
 * stage change. The durations matter, since many checks fall just before or just after a
 * transition.
 */
#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "screens/TUStageLogo.h"
#include "screens/TUStageTitle.h"

namespace {

class LogoTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WritePicture("pLogo", 1024, 768);
        logo_ = static_cast<TUStageLogo*>(&UseRealStage(kStageLogo));
    }
    TUStageLogo* logo_ = nullptr;
};

class TitleTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"pTitleMenu", "pTitleMenuButton1", "pTitleMenuButton2"}) WritePicture(name, 1024, 1024);
        title_ = static_cast<TUStageTitle*>(&UseRealStage(kStageTitle));
        // The logo fixture needs no such call, as its first test finds kStageLogo already current.
        g_SysMain.SetStage(kStageTitle);
    }
    // Through the two start-up frames and the intro, to the active menu.
    void OpenMenu() {
        // An ASSERT in a helper returns from the helper only, so a test calling this goes on after
        // a failure here.
        Frames(1000);
        ASSERT_EQ(title_->GetStateWord(), TUStageTitle::kActive);
    }
    bool Visible(uint32_t layer) { return g_Layers.GetLayer(layer).inUse && g_Layers.GetLayer(layer).visible; }
    TUStageTitle* title_ = nullptr;
};

}  // namespace

TEST_F(LogoTest, ShowsThreeSecondsThenFadesAndAsksForTheTitle) {
    Frames(16);
    EXPECT_TRUE(g_Layers.GetLayer(2301).inUse);
    EXPECT_STREQ(g_Layers.GetLayer(2301).textureName, "pLogo");
    EXPECT_TRUE(g_Layers.GetLayer(5299).inUse);
    // With the first 16 this makes 2916 ms, just short of the three seconds. The next 200 lead to
    // 3116, just past them.
    Frames(2900);
    EXPECT_EQ(g_Layers.GetLayer(2301).animFlags, 0u);
    EXPECT_EQ(g_SysMain.GetStage(), kStageLogo);
    Frames(200);
    EXPECT_NE(g_Layers.GetLayer(2301).animFlags, 0u);  // fading out
    EXPECT_TRUE(FramesUntil(kStageTitle, 1000));
    EXPECT_EQ(Stage(kStageTitle).GetPrevStage(), uint32_t(kStageLogo));
}

// The click comes about 500 ms in and cuts the three-second wait short; the key then cuts the fade
// that follows.
TEST_F(LogoTest, EachClickOrKeyEndsTheCurrentWait) {
    Frames(500);
    ClickAt(500, 400);
    Frames(16);
    EXPECT_NE(g_Layers.GetLayer(2301).animFlags, 0u);  // the fade began at once
    Key('A');
    Frames(32);
    EXPECT_EQ(logo_->GetLogoState(), uint32_t(TUStageLogo::kDone));
    EXPECT_TRUE(FramesUntil(kStageTitle, 300));
}

TEST_F(TitleTest, FirstVisitFadesTheMenuInLaterVisitsShowItAtOnce) {
    Frames(48);  // the two start-up frames, then the build
    EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kIntro);
    Frames(16);
    EXPECT_TRUE(title_->MenuShownBefore());
    // The menu counts as shown while the intro is still running and before a single button exists.
    EXPECT_EQ(g_Ui.GetCount(), 0);
    Frames(400);  // the cover has gone: panel and pictures fade in
    EXPECT_TRUE(g_Layers.GetLayer(2302).inUse);
    EXPECT_TRUE(g_Layers.GetLayer(2310).inUse);
    EXPECT_TRUE(g_Layers.GetLayer(2316).inUse);
    OpenMenu();
    // New game, load, config, sound, art, flow and quit make seven.
    EXPECT_EQ(g_Ui.GetCount(), 7);
    EXPECT_FALSE(g_Layers.GetLayer(2310).inUse);  // the buttons took their place

    // Leave and come back: the stage switch resets it to state 0.
    g_SysMain.ChangeStage(kStageTitle, kStageTitle, true);
    // One frame is enough here, against three for the first build alone, because the start-up
    // frames and the intro are skipped.
    Frames(16);
    EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kActive);
    EXPECT_TRUE(Visible(2302));
    EXPECT_EQ(g_Ui.GetCount(), 7);
}

TEST_F(TitleTest, LetterKeysAndButtonsGoToTheirScreens) {
    struct Case {
        bool click;
        uint32_t key;   // or the button's centre
        int x, y;
        int stage;
    } cases[] = {
        {false, 'C', 0, 0, kStageConfig}, {false, 'J', 0, 0, kStageFlow}, {false, 'L', 0, 0, kStageLoad},
        {false, 'V', 0, 0, kStageSound},  {true, 0, 228, 152, kStageLoad}, {true, 0, 328, 222, kStageConfig},
        {true, 0, 378, 292, kStageSound}, {true, 0, 328, 362, kStageArt},  {true, 0, 278, 432, kStageFlow},
    };
    for (const Case& c : cases) {
        g_SysMain.ChangeStage(kStageTitle, kStageTitle, true);
        // The previous case left the same stage object in kLeaving, so each case is put back to
        // the build before its input.
        title_->SetState(TUStageTitle::kBuild);
        OpenMenu();
        if (c.click) {
            ClickAt(c.x, c.y);
        } else {
            Key(c.key);
        }
        // No frame runs between the input and this check: the state changes on the input itself,
        // and the stage follows later.
        EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kLeaving) << c.stage;
        EXPECT_TRUE(FramesUntil(c.stage, 500)) << c.stage;
        EXPECT_EQ(Stage(c.stage).GetPrevStage(), uint32_t(kStageTitle));
    }
}

TEST_F(TitleTest, NewGameRewindsAndStartsThePlayStageInModeZero) {
    OpenMenu();
    ClickAt(228, 82);
    EXPECT_TRUE(FramesUntil(kStagePlay, 500));
    EXPECT_NE(std::find(log_.begin(), log_.end(), "play mode 0"), log_.end());
}

TEST_F(TitleTest, QuitAsksWhenConfirmationsAreOnAndNotOtherwise) {
    g_Config.GetData()->confirm = 0;
    OpenMenu();
    Key(kVkEscape);
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);

    // The first half ended on kStageQuit, so the title has to be made current again.
    g_SysMain.SetStage(kStageTitle);
    g_Config.GetData()->confirm = 1;
    title_->SetState(TUStageTitle::kBuild);
    OpenMenu();
    ClickAt(934, 678);  // the quit button
    EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kQuitBox);
    EXPECT_EQ(g_SystemBox.GetMessage(), 1);
    // Escape has two meanings: on the menu it asks to quit, and with the box open it declines.
    Key(kVkEscape);  // closes the box
    EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kActive);
    EXPECT_FALSE(g_Layers.GetLayer(5206).inUse);

    Key(kVkEscape);
    // Return acts on the selected button, so without this step it would not confirm.
    Key(kVkLeft);  // the selection moves to yes
    Key(kVkReturn);
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
}

TEST_F(TitleTest, ADragThatComesToRestOnABoxButtonActsLikeAClick) {
    g_Config.GetData()->confirm = 1;
    OpenMenu();
    Key(kVkEscape);
    ASSERT_EQ(title_->GetStateWord(), TUStageTitle::kQuitBox);
    // Drag the left button onto "no" and rest there.
    Window().PressButton(plat::MouseButton::Left, 100, 100);
    // The press began outside the box and no release is sent, so only the pointer resting on the
    // button can trigger it.
    Window().MoveMouse(597, 411);
    Pump();
    Frames(16);
    EXPECT_EQ(title_->GetStateWord(), TUStageTitle::kActive);
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
}
