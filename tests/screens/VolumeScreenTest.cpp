// The volume screen with the demo's own test sounds and pictures, driven by
// the mouse and keys: every slider at both ends on the record and on the
// mixer, the mutes, the master test, the reset, and when the system file is
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/TUSysConfig.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "screens/TUStageSound.h"

namespace {

namespace fs = std::filesystem;
using S = TUStageSound;

constexpr int kSilent = -9999;

// Where each slider's bar lies: the general rows two to a line, the
// character rows three.
struct Bar {
    int x, y, width;
};
Bar BarOf(int slider) {
    if (slider < S::kGeneralRows) return {74 + 470 * (slider % 2), 114 + 63 * (slider / 2), 401};
    const int k = slider - S::kGeneralRows;
    return {74 + 310 * (k % 3), 480 + 76 * (k / 3), 201};
}
// The middle of a test (or, 24 further, enable) button.
struct Point {
    int x, y;
};
Point ButtonOf(int id) {
    const bool enable = id >= S::kFirstEnable;
    const int test = enable ? id - S::kEnableOffset : id;
    const int dx = enable ? 77 : 0;
    if (test < S::kFirstCharacterTest) {
        const int k = test - S::kMasterTest;
        return {329 + dx + 470 * (k % 2) + 36, 92 + 63 * (k / 2) + 10};
    }
    const int k = test - S::kFirstCharacterTest;
    return {130 + dx + 310 * (k % 3) + 36, 456 + 79 * (k / 3) + 10};
}

class VolumeScreen : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The demo's archive of test sounds, its track "01" and pictures.
        for (const char* name : {"voice/brw_wave.pck", "bgm/01.eog", "cg/pVolume.png", "cg/pVolumeButton.png",
                                 "cg/pVolumeInfo.png", "cg/pMsgbox.gax", "cg/pMsgBoxBase.png"}) {
            fs::create_directories(fs::path(PathOf(name)).parent_path());
            fs::copy_file(fs::path("../game") / name, PathOf(name));
        }
        g_SysMain.GetSound().Uninit();
        g_SysMain.LocateVoiceArchive();
        ASSERT_EQ(g_SysMain.IsVoiceArchiveFound(), 1);
        screen_ = static_cast<S*>(&UseRealStage(kStageSound));
        Enter(kStageTitle);
    }
    void TearDown() override {
        g_SysMain.StopAllSounds();
        g_SysMain.GetSound().Uninit();
        ScreenTest::TearDown();
    }
    void Enter(int from) {
        g_SysMain.ChangeStage(kStageSound, from, true);
        Frames(32);
        ASSERT_EQ(screen_->GetStateWord(), S::kActive);
    }
    SystemRecord& Settings() { return *g_Config.GetData(); }
    GDSound& Sound() { return g_SysMain.GetSound(); }
    SoundHandle ChannelOf(int test) { return test == S::kMusicTest ? g_SysMain.GetBgmChannel() : S::ChannelOf(test); }
    bool Playing(int test) { return Sound().IsPlaying(ChannelOf(test)); }
    void Press(int id) {
        const Point p = ButtonOf(id);
        ClickAt(p.x, p.y);
        Frames(16);
    }
    // Clicks a slider's bar at its left end or its last pixel.
    void SlideTo(int slider, bool right) {
        const Bar b = BarOf(slider);
        ClickAt(right ? b.x + b.width - 1 : b.x, b.y + 13);
        Frames(16);
    }
    bool AnyTestPlaying() {
        for (int t = S::kMusicTest; t <= S::kLastTest; ++t)
            if (Playing(t)) return true;
        return false;
    }

    S* screen_ = nullptr;
};

TEST_F(VolumeScreen, EverySliderEndSetsItsGroupAndTheRunningTestsVolume) {
    // Preset 0: master 90, voice 91, effects 72. A row's own test at its
    // right end plays at 100 % of the master (-500); a character's at 100 %
    // of the voice (91 x 90 % = 81: -950). The master row is heard through
    // the effect test (72 %: -1400).
    struct Row {
        int slider, group, test, loud;
    };
    const Row rows[] = {
        {0, 0, S::kSeTest, -1400}, {1, 1, 25, -500}, {2, 2, 26, -500}, {3, 4, 27, -500},  {4, 5, 28, -500},
        {5, 3, 29, -500},          {6, 6, 30, -500}, {7, 7, 31, -500}, {8, 9, 32, -950},  {9, 10, 33, -950},
        {10, 11, 34, -950},        {11, 12, 35, -950}, {12, 13, 36, -950}, {13, 14, 37, -950},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("slider " + std::to_string(r.slider));
        EXPECT_EQ(screen_->GroupOf(r.slider), r.group);
        Press(r.test);
        ASSERT_TRUE(Playing(r.test));
        SlideTo(r.slider, true);
        EXPECT_EQ(Settings().volume[r.group], 100);
        EXPECT_EQ(Sound().GetVolume(ChannelOf(r.test)), r.loud);
        EXPECT_EQ(g_Ui.GetSliderValue(r.slider), BarOf(r.slider).width - 1);  // the knob stays at the end
        SlideTo(r.slider, false);
        EXPECT_EQ(Settings().volume[r.group], 0);
        EXPECT_EQ(Sound().GetVolume(ChannelOf(r.test)), kSilent);
        Press(r.test);
        EXPECT_FALSE(Playing(r.test));
        g_Config.ApplyVolumePreset(0);
    }
}

TEST_F(VolumeScreen, TheVoiceRowDrivesEveryCharacterTest) {
    Settings().volume[0] = 100;
    Settings().volume[2] = 50;
    Settings().volume[9 + 3] = 60;
    for (int test : {26, 32, 35}) Press(test);
    // Character 60 % of voice 50 %: 30 %.
    EXPECT_EQ(screen_->TestPercent(35), 30);
    EXPECT_EQ(Sound().GetVolume(ChannelOf(35)), (30 - 100) * 50);
    SlideTo(2, false);
    for (int test : {26, 32, 35}) EXPECT_EQ(Sound().GetVolume(ChannelOf(test)), kSilent) << test;
    SlideTo(2, true);
    EXPECT_EQ(Sound().GetVolume(ChannelOf(35)), (60 - 100) * 50);

    Press(2 + S::kFirstEnable);  // voice row off: every voice test stops
    EXPECT_EQ(Settings().mute[2], 1);
    for (int test : {26, 32, 35}) EXPECT_FALSE(Playing(test)) << test;
    Press(2 + S::kFirstEnable);  // on again: the tests still switched on restart
    EXPECT_EQ(Settings().mute[2], 0);
    for (int test : {26, 32, 35}) EXPECT_TRUE(Playing(test)) << test;
    EXPECT_FALSE(Playing(33));

    Press(35 + S::kEnableOffset);  // one character muted: its icon greys
    EXPECT_EQ(Settings().mute[12], 1);
    EXPECT_FALSE(Playing(35));
    EXPECT_EQ(g_Layers.GetLayer(kVoiceIconLayer + 3).srcY, 302u);
    EXPECT_EQ(g_Layers.GetLayer(kVoiceIconLayer + 2).srcY, 349u);
}

TEST_F(VolumeScreen, TheMasterTestTogglesCleanlyAndLeavingSilencesEverything) {
    Press(30 + S::kEnableOffset);  // row 6 muted, its test switched on: nothing heard
    Press(30);
    EXPECT_FALSE(Playing(30));
    Press(29);  // the effect row already playing by itself

    Press(S::kMasterTest);
    for (int test = 25; test <= 31; ++test) {
        EXPECT_EQ(Playing(test), test != 30) << test;
        EXPECT_TRUE(g_Ui.IsOn(test)) << test;
    }
    Press(S::kMasterTest);
    for (int test = 25; test <= 31; ++test) {
        EXPECT_FALSE(Playing(test)) << test;
        EXPECT_FALSE(g_Ui.IsOn(test)) << test;  // the muted row's button too
    }
    Press(30 + S::kEnableOffset);  // unmuting row 6 starts nothing now
    EXPECT_FALSE(Playing(30));

    Press(S::kMasterTest);
    Press(S::kMasterTest);
    Press(S::kMasterTest);
    EXPECT_TRUE(Playing(27));
    Key('F');  // the rebuild after a display-mode switch keeps what is heard
    EXPECT_TRUE(g_Ui.IsOn(27));
    EXPECT_TRUE(Playing(27));
    Key('W');
    Press(33);
    Key(kVkEscape);
    EXPECT_FALSE(AnyTestPlaying());
    EXPECT_TRUE(FramesUntil(kStageTitle));
    Frames(1200);  // nothing queued starts later either
    for (int test = 26; test <= S::kLastTest; ++test) EXPECT_FALSE(Playing(test)) << test;
}

TEST_F(VolumeScreen, BackWritesTheSystemFileOnceAndTheConfigurationScreenDoesNot) {
    const std::string file = PathOf("brw_system.dat");
    fs::remove(file);
    SlideTo(3, true);
    Key('C');
    EXPECT_FALSE(AnyTestPlaying());
    ASSERT_TRUE(FramesUntil(kStageConfig));
    EXPECT_EQ(g_SysMain.GetStageObject(kStageConfig)->GetPrevStage(), static_cast<uint32_t>(kStageTitle));
    EXPECT_FALSE(fs::exists(file));

    Enter(15);  // back from the configuration screen, title side
    EXPECT_EQ(screen_->GetPrevStage(), static_cast<uint32_t>(kStageTitle));
    Window().PressButton(plat::MouseButton::Right, 10, 10);
    Window().ReleaseButton(plat::MouseButton::Right, 10, 10);
    Pump();
    ASSERT_TRUE(fs::exists(file));
    Settings().volume[4] = 7;
    ASSERT_TRUE(g_Config.Load());
    EXPECT_EQ(Settings().volume[4], 100);
    fs::remove(file);
    EXPECT_TRUE(FramesUntil(kStageTitle));
    Frames(200);
    EXPECT_FALSE(fs::exists(file));

    // From the game, the configuration screen is asked for as from the game.
    Enter(kStagePlay);
    Key('C');
    ASSERT_TRUE(FramesUntil(kStageConfig));
    EXPECT_EQ(g_SysMain.GetStageObject(kStageConfig)->GetPrevStage(), static_cast<uint32_t>(kStagePlay));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(VolumeScreen, ResetAsksFirstThenRestoresThePresetTheMutesAndTheOptions) {
    ClickAt(206 + 60, 371 + 12);  // filtered voices not played
    ClickAt(676 + 60, 371 + 12);  // the voice runs on after a click
    EXPECT_EQ(Settings().voiceFilter, 1);
    EXPECT_EQ(Settings().voiceRunsOn, 1);
    Press(3 + S::kFirstEnable);
    Press(36 + S::kEnableOffset);
    SlideTo(1, true);
    Press(26);  // the voice test runs into the reset
    ASSERT_TRUE(Playing(26));

    ClickAt(739 + 120, 31 + 25);
    ASSERT_EQ(screen_->GetStateWord(), S::kResetAsk);
    Key(kVkEscape);  // closing the box changes nothing
    EXPECT_EQ(screen_->GetStateWord(), S::kActive);
    EXPECT_EQ(Settings().volume[1], 100);

    ClickAt(739 + 120, 31 + 25);
    Key(kVkRight);  // onto "yes"
    Key(kVkReturn);
    EXPECT_EQ(screen_->GetStateWord(), S::kActive);
    const int preset[8] = {90, 70, 91, 72, 77, 0, 64, 66};
    for (int g = 0; g < 8; ++g) EXPECT_EQ(Settings().volume[g], preset[g]) << g;
    EXPECT_EQ(Settings().mute[4], 0);
    EXPECT_EQ(Settings().mute[13], 0);
    EXPECT_EQ(Settings().voiceFilter, 0);
    EXPECT_EQ(Settings().voiceRunsOn, 0);
    EXPECT_FALSE(Playing(26));
    Frames(16);
    for (int id = S::kFirstEnable; id < S::kFirstEnable + 14; ++id) EXPECT_TRUE(g_Ui.IsOn(id)) << id;
    EXPECT_EQ(g_Ui.GetSliderScaled(1, 100), 70);
    EXPECT_TRUE(g_Ui.IsOn(S::kFilterOff));

    Settings().confirm = 0;  // without boxes the reset acts at once
    SlideTo(1, true);
    ClickAt(739 + 120, 31 + 25);
    EXPECT_EQ(Settings().volume[1], 70);
}

TEST_F(VolumeScreen, DraggingAKnobAndTheExplanationLine) {
    const Bar b = BarOf(1);
    MoveTo(b.x, b.y + 13);
    Window().PressButton(plat::MouseButton::Left, b.x, b.y + 13);
    Pump();
    MoveTo(b.x + 100, b.y + 13);
    Frames(16);
    for (int x : {b.x + 200, b.x + 300}) {
        MoveTo(x, b.y + 40);  // off the bar's height: the drag holds on
        Frames(16);
    }
    EXPECT_EQ(Settings().volume[1], 75);
    Window().ReleaseButton(plat::MouseButton::Left, b.x + 300, b.y + 40);
    Pump();
    Frames(16);
    EXPECT_FALSE(g_Layers.GetLayer(kStageInfoLayer).inUse);  // nothing hovered

    MoveTo(ButtonOf(S::kFirstEnable).x, ButtonOf(S::kFirstEnable).y);
    Frames(16);
    EXPECT_EQ(g_Layers.GetLayer(kStageInfoLayer).srcY, 2u + 30 * 16);
    MoveTo(BarOf(9).x + 50, BarOf(9).y + 5);
    Frames(16);
    EXPECT_EQ(g_Layers.GetLayer(kStageInfoLayer).srcY, 2u + 30 * 11);
    MoveTo(5, 740);
    Frames(16);
    EXPECT_FALSE(g_Layers.GetLayer(kStageInfoLayer).inUse);
}

}  // namespace
