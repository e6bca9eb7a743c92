// The demo's first scene played on the fakes as a player plays it: keys and
// clicks through the window procedure, frames on the fake clock.
#include <cstring>
#include <functional>
#include <fstream>

#include "ScreenTestSupport.h"
#include "app/DebugWindowStart.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUInputControl.h"
#include "app/TUSysMain.h"
#include "app/TUScreenMode.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUSysAnime.h"
#include "media/MediaFixture.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeDebugWindows.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysFlagWindow.h"
#include "scenario/TUSysSelect.h"
#include "screens/TUStagePlay.h"

namespace {

// Serials of the first scene's lines, in source order.
enum Serial {
    kFirstLine = 0,
    kAskedTheWay = 5,
    kBlockFirst = 7,
    kBlockSecond = 8,
    kGoInside = 9,
    kTurnBack = 10,
    kAfterMemo = 11,
    kWhoFirst = 12,
    kChihayaFirst = 13,
    kTsugumiFirst = 14,
};

class PlayStageTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const std::pair<const char*, std::pair<int, int>> pictures[] = {
            {"pMessageWindow", {1024, 302}}, {"pMessageWindow2", {1024, 302}},
            {"pMessageWindowButton", {512, 288}}, {"pSelect", {1024, 176}},
            {"pBackLog", {1024, 768}}, {"pBackLogButton", {128, 768}},
            {"pCracterSelec", {1024, 1300}}, {"pCracterSelectWindow", {1024, 240}},
        };
        for (const auto& [name, size] : pictures) WritePicture(name, size.first, size.second);
        WriteDemoScenario();
        ASSERT_TRUE(g_SceMain.Load("brw_sce", 3));
        std::memset(g_Config.GetData()->readMarks, 0, sizeof(g_Config.GetData()->readMarks));
        g_Config.GetData()->confirm = 1;
        g_Save.ResetState();
        g_Message.ClearBacklog();
        g_Select.SetCount(-1);
        play_ = static_cast<TUStagePlay*>(&UseRealStage(kStagePlay));
        g_SceMain.Rewind();
        g_SysMain.SetStage(kStagePlay);
        MoveTo(500, 300);  // over the picture, off every button
    }
    void TearDown() override {
        g_SceMain.LoadImage(nullptr, 0);
        g_Select.SetCount(-1);
        ScreenTest::TearDown();
    }

    void WriteDemoScenario() {
        std::ifstream in(std::string(std::getenv("BRAMBLE_SOURCE_DIR")) + "/demo/src/brw_sce.txt");
        std::string text, line;
        while (std::getline(in, line)) text += line + "\r\n";
        const std::string cp932 = plat::Cp932FromUtf8(text);
        WriteBytes("brw_sce.txt", std::vector<char>(cp932.begin(), cp932.end()));
    }

    static std::string Utf8(const std::string& s) { return plat::Utf8FromCp932(s); }
    std::string Shown() { return Utf8(g_Message.GetCurrentText()); }
    bool Read(int serial) { return g_Config.GetData()->readMarks[serial] & 1; }
    int Sub() { return play_->GetSubState(); }
    std::string Backlog(int i) {
        const BacklogEntry& e = g_Message.Backlog().Entry(i);
        return e.text ? Utf8(*e.text) : "";
    }
    // Enter until the script waits for something else than a click, with
    // time for each text to fade in; the clicks it took.
    int EnterUntilNotClickWait(int limit = 40) {
        Frames(100);
        int clicks = 0;
        while (Sub() == PlaySub::ClickWait && clicks < limit) {
            Frames(1500);
            Key(kVkReturn);
            ++clicks;
            Frames(50);
        }
        return clicks;
    }
    // Enter until the current text holds `what`.
    void EnterUntilShown(const std::string& what) {
        for (int i = 0; i < 40 && Shown().find(what) == std::string::npos; ++i) {
            Frames(1500);
            Key(kVkReturn);
            Frames(50);
        }
        ASSERT_NE(Shown().find(what), std::string::npos) << Shown();
        Frames(1500);
    }

    TUStagePlay* play_ = nullptr;
};

}  // namespace

TEST_F(PlayStageTest, ClicksAndKeysTakeEachBranchOfTheChoiceAndTheCharacterSelect) {
    for (int branch = 0; branch < 2; ++branch) {
        SCOPED_TRACE(branch);
        if (branch == 1) SetUp();
        EnterUntilNotClickWait();
        ASSERT_EQ(Sub(), PlaySub::Choice);
        ASSERT_EQ(g_Select.GetChoiceCount(), 2);
        // Both lines of the message block went to the backlog.
        EXPECT_EQ(Backlog(0), "「@[鉄:くろがね]の門が見えたら、そこが館ですよ」");
        EXPECT_EQ(Backlog(1), "「それなら、この先です」");
        EXPECT_TRUE(Read(kBlockFirst) && Read(kBlockSecond));
        // The mouse takes the choice: buttons at y 141 and 327 for two.
        ClickAt(500, branch == 0 ? 160 : 350);
        Frames(50);
        EXPECT_EQ(Utf8(*g_Message.Backlog().Entry(1).text).rfind("選択：", 0), 0u);
        EXPECT_EQ(g_Select.GetChoiceCount(), -1);
        if (branch == 0) {
            EXPECT_EQ(Shown(), "@a千早@m「せっかくここまで来たんだ。行ってみよう」");
        } else {
            EnterUntilShown("やっぱり");
        }
        EnterUntilNotClickWait();
        // The character select: the keys move between its two portraits.
        ASSERT_EQ(Sub(), PlaySub::Choice);
        ASSERT_TRUE(g_Select.IsCharacterSelect());
        Key(kVkDown);
        if (branch == 1) Key(kVkDown);
        Key(kVkReturn);
        Frames(50);
        EXPECT_EQ(Sub(), PlaySub::ClickWait);
        EXPECT_EQ(g_Save.GetData()->localFlags[11], branch + 1);
        EXPECT_EQ(Read(kGoInside), branch == 0);
        EXPECT_EQ(Read(kTurnBack), branch == 1);
        EXPECT_EQ(Read(kAfterMemo), branch == 1);
        EXPECT_EQ(Read(kChihayaFirst), branch == 0);
        EXPECT_EQ(Read(kTsugumiFirst), branch == 1);
        EXPECT_EQ(g_Save.GetData()->localFlags[10], branch == 0 ? 1 : 0);
        // The scene's auto-save at its start.
        EXPECT_EQ(g_Config.GetData()->globalFlags[200], 1);
        EXPECT_EQ(g_Save.GetRecords()[100].used, 1);
        if (branch == 0) TearDown();
    }
}

// A switch with the choices open: the window's buttons and the choices are
// registered again at their place in the new mode, so that a click lands on
// what the player sees.
TEST_F(PlayStageTest, AfterAModeSwitchTheChoicesAndWindowButtonsAreWhereTheyAreDrawn) {
    EnterUntilNotClickWait();
    ASSERT_EQ(Sub(), PlaySub::Choice);
    const int configX = g_Input.GetHitRect(TUSysMessage::kConfig).x;
    g_ScreenMode.CheckDisplayResolution();  // the fake display lists the wide mode
    Key('E');
    ASSERT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWide);
    EXPECT_EQ(g_Input.GetHitRect(TUSysMessage::kConfig).x, configX + int(kWideShift));
    // The window pixel that shows a logical point in the wide buffer, on
    // the full-screen window's desktop.
    const plat::Size desktop{1920, 1080};
    Window().SetDesktopSize(desktop.width, desktop.height);
    const plat::Rect box = plat::LetterboxRect(desktop.width, desktop.height, TUScreenMode::kWideWidth, 768);
    auto clickLogical = [&](int x, int y) {
        const double scale = double(box.width) / TUScreenMode::kWideWidth;
        ClickAt(box.x + int((x + kWideShift + 0.5) * scale), box.y + int((y + 0.5) * scale));
        Frames(50);
    };
    // Left of the second choice as drawn, where it was before the shift.
    clickLogical(120, 350);
    EXPECT_EQ(g_Select.GetChoiceCount(), 2);
    clickLogical(820, 350);
    EXPECT_EQ(g_Select.GetChoiceCount(), -1);
    EnterUntilShown("やっぱり");
    Key('W');
    EXPECT_EQ(g_Input.GetHitRect(TUSysMessage::kConfig).x, configX);
}

TEST_F(PlayStageTest, AClickWhileTheTextFadesInCompletesItAndTheNextOneAdvances) {
    Frames(100);
    ASSERT_EQ(Sub(), PlaySub::ClickWait);
    ASSERT_TRUE(g_Layers.IsGroupBusy(TUSysMessage::kTextGroup));
    const std::string first = Shown();
    ClickAt(500, 300);
    Frames(16);
    EXPECT_FALSE(g_Layers.IsGroupBusy(TUSysMessage::kTextGroup));
    EXPECT_EQ(Shown(), first);
    ClickAt(500, 300);
    Frames(32);
    EXPECT_NE(Shown(), first);
    // Space hides the window; a click then only shows it again.
    Frames(1500);
    const std::string second = Shown();
    Key(kVkSpace);
    EXPECT_FALSE(g_Message.IsWindowVisible());
    ClickAt(500, 300);
    EXPECT_TRUE(g_Message.IsWindowVisible());
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_EQ(Shown(), second);
}

TEST_F(PlayStageTest, SkipStopsAtTheFirstUnreadLineAndCtrlSkipsOnlyWhileHeld) {
    g_Config.GetData()->skipUnread = 0;
    for (int s = kFirstLine; s < kAskedTheWay; ++s) g_Config.GetData()->readMarks[s] = 1;
    Frames(100);
    Key('P');
    EXPECT_EQ(Sub(), PlaySub::Skipping);
    Frames(200);
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_EQ(Shown(), "@aつぐみ@m「道に迷われましたか？」");
    // Ctrl acts on every repeated key-down, read or not.
    Window().PressKey(kVkControl);
    for (int i = 0; i < 3; ++i) {
        Pump();
        Frames(32);
        Window().RepeatKey(kVkControl);
    }
    Window().ReleaseKey(kVkControl);
    Pump();
    Frames(32);
    EXPECT_NE(Shown(), "@aつぐみ@m「道に迷われましたか？」");
    const std::string stopped = Shown();
    Frames(3000);
    EXPECT_EQ(Shown(), stopped);
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
}

// Skipping into the choices stops the skip: its mark and its lit button go.
TEST_F(PlayStageTest, SkipEndsAtTheChoicesWithItsMarkAndButtonOff) {
    g_Config.GetData()->skipUnread = 0;
    for (int s = kFirstLine; s <= kBlockSecond; ++s) g_Config.GetData()->readMarks[s] = 1;
    Frames(100);
    Key('P');
    Frames(300);
    ASSERT_EQ(Sub(), PlaySub::ChoiceSkipping);
    const LayerRecord& mark = g_Layers.GetLayer(TUSysMessage::kHoverLayer);
    EXPECT_FALSE(mark.inUse && mark.visible);
    EXPECT_FALSE(g_Ui.IsOn(TUSysMessage::kSkip));
    ClickAt(500, 160);  // the choices still take the click
    Frames(50);
    EXPECT_EQ(Shown(), "@a千早@m「せっかくここまで来たんだ。行ってみよう」");
}

TEST_F(PlayStageTest, AutoAdvancesAfterTheWaitAndWaitsForTheVoice) {
    // A voice of 0.5 s for the line that has one.
    std::filesystem::create_directories(PathOf("voice"));
    const std::string wave = mediatest::Wave16(1, 22050, std::vector<int16_t>(11025, 1000));
    WriteBytes("voice/wchi0001.wav", std::vector<char>(wave.begin(), wave.end()));
    g_SysMain.LocateVoiceArchive();
    auto mixer = static_cast<plat::FakeSoundSystem&>(plat::Sound()).LastMixer();
    ASSERT_NE(mixer, nullptr);
    g_Config.GetData()->autoWait = 5;  // 200 ms
    Frames(100);
    Key('A');
    ASSERT_EQ(Sub(), PlaySub::Auto);
    EXPECT_FALSE(play_->WaitsForInput());  // auto mode runs on the clock
    Frames(1500);  // the text fades in, then the wait
    EXPECT_EQ(Shown(), "　@k足もとの石畳は苔むして、ところどころ欠けている。");
    Frames(1500);
    ASSERT_EQ(Shown(), "@a千早@m「……本当に、こんな奥に家なんてあるのかな」");
    EXPECT_TRUE(g_SysMain.IsVoicePlaying());
    Frames(3000);  // long past the wait: the voice still plays
    EXPECT_EQ(Shown(), "@a千早@m「……本当に、こんな奥に家なんてあるのかな」");
    mixer->Render(44100);  // the voice ends
    Frames(100);
    EXPECT_EQ(Shown(), "　@k祖母から届いた古い手紙には、この道の先に洋館があると書かれていた。");
    // Any key ends auto mode in the click wait, where only input moves on.
    Key('Z');
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_TRUE(play_->WaitsForInput());
}

TEST_F(PlayStageTest, EscOpensTheQuitBoxAndNoGoesBackToTheSameLine) {
    Frames(1500);
    const std::string line = Shown();
    Key(kVkEscape);
    EXPECT_EQ(play_->GetMode(), PlayMode::QuitBox);
    EXPECT_EQ(g_SystemBox.GetMessage(), 1);
    EXPECT_FALSE(play_->WaitsForInput());
    Key(kVkEscape);  // no
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
    Frames(32);
    EXPECT_EQ(play_->GetMode(), PlayMode::Running);
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_EQ(Shown(), line);
    // The box's no button by the mouse does the same; yes quits.
    Key(kVkEscape);
    ClickAt(597, 411);
    Frames(32);
    EXPECT_EQ(play_->GetMode(), PlayMode::Running);
    Key(kVkEscape);
    ClickAt(445, 411);
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
}

TEST_F(PlayStageTest, TheWheelOpensTheBacklogTheKeysScrollItAndCloseIt) {
    EnterUntilShown("手紙の日付");
    Window().TurnWheel(1);
    Pump();
    Frames(32);
    ASSERT_EQ(play_->GetMode(), PlayMode::Backlog);
    EXPECT_FALSE(g_Message.IsWindowVisible());
    const TUBacklog& log = g_Message.Backlog();
    EXPECT_EQ(log.GetEntryCount(), 5);
    EXPECT_EQ(log.GetFirstShown(), 0);
    Key(kVkUp);
    Frames(500);
    Key(kVkUp);
    EXPECT_EQ(log.GetScrollRange(), 1);  // all five entries fit the screen
    Key(kVkRight);
    Frames(32);
    EXPECT_EQ(play_->GetMode(), PlayMode::Running);
    EXPECT_TRUE(g_Message.IsWindowVisible());
    EXPECT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_NE(Shown().find("手紙の日付"), std::string::npos);
}

// The backlog's ruby shares the message line's group: closed over the
// choices, where no message line is drawn again, none of it stays behind.
TEST_F(PlayStageTest, TheBacklogClosedOverTheChoicesLeavesNoRubyBehind) {
    auto rubyLayers = [] {
        int n = 0;
        for (uint32_t i = 0; i < TU2DLayerControl::kLayerCount; ++i) {
            const LayerRecord& r = g_Layers.GetLayer(i);
            n += r.inUse && r.group == TUFontControl::kRubyGroup;
        }
        return n;
    };
    EnterUntilNotClickWait();
    ASSERT_EQ(Sub(), PlaySub::Choice);
    Window().TurnWheel(1);
    Pump();
    Frames(32);
    ASSERT_EQ(play_->GetMode(), PlayMode::Backlog);
    EXPECT_GT(rubyLayers(), 0);  // くろがね over 鉄
    Key(kVkRight);
    Frames(32);
    EXPECT_EQ(play_->GetMode(), PlayMode::Running);
    EXPECT_EQ(g_Select.GetChoiceCount(), 2);
    EXPECT_EQ(rubyLayers(), 0);
}

TEST_F(PlayStageTest, QuickSaveWritesSlot81AndTheScreensAreRequestedByKey) {
    Frames(1500);
    Key('D');
    EXPECT_EQ(g_Save.GetRecords()[kQuickSaveSlot].used, 1);
    EXPECT_EQ(g_Save.GetRecords()[kQuickSaveSlot].resumeOffset, g_Save.GetData()->resumeOffset);
    const std::pair<char, int> keys[] = {{'S', kStageSave}, {'L', kStageLoad}, {'C', kStageConfig},
                                         {'V', kStageSound}, {'J', kStageFlow}};
    for (const auto& [key, stage] : keys) {
        Key(uint32_t(key));
        EXPECT_EQ(play_->GetMode(), PlayMode::Leaving) << key;
        EXPECT_TRUE(FramesUntil(stage)) << key;
        g_SysMain.ChangeStage(kStagePlay, stage, true);
        Frames(32);
        ASSERT_EQ(g_SysMain.GetStage(), kStagePlay);
        EXPECT_EQ(Sub(), PlaySub::ClickWait) << key;  // the wait goes on where it stopped
        EXPECT_TRUE(g_Message.IsWindowVisible()) << key;
    }
}

// Every way out of a click wait stops the cursor; coming back must start it
// again, or the player cannot tell that the game waits for a click.
TEST_F(PlayStageTest, TheClickWaitCursorComesBackFromEveryScreenTheBacklogAndAHiddenWindow) {
    UseDemo();
    WritePicture("pAnimeCursor", 102, 34);
    g_SceMain.Rewind();
    Frames(1500);
    ASSERT_EQ(Sub(), PlaySub::ClickWait);
    ASSERT_TRUE(g_Anime.IsRunning(TUSysAnime::kCursorSlot));
    const auto leaveFor = [&](char key, int stage) {
        Key(uint32_t(key));
        ASSERT_TRUE(FramesUntil(stage)) << key;
        g_SysMain.ChangeStage(kStagePlay, stage, true);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"save", [&] { leaveFor('S', kStageSave); }},
        {"configuration", [&] { leaveFor('C', kStageConfig); }},
        {"volume", [&] { leaveFor('V', kStageSound); }},
        {"flow chart", [&] { leaveFor('J', kStageFlow); }},
        {"backlog", [&] {
             Key(kVkUp);
             Frames(32);
             ASSERT_EQ(play_->GetMode(), PlayMode::Backlog);
             Key(kVkRight);
         }},
        {"hidden window", [&] {
             Key(kVkSpace);
             Frames(32);
             ASSERT_FALSE(g_Message.IsWindowVisible());
             Key(kVkSpace);
         }},
    };
    for (const auto& [way, go] : ways) {
        go();
        EXPECT_FALSE(g_Anime.IsRunning(TUSysAnime::kCursorSlot)) << way;
        Frames(100);
        ASSERT_EQ(g_SysMain.GetStage(), kStagePlay) << way;
        EXPECT_EQ(Sub(), PlaySub::ClickWait) << way;
        EXPECT_TRUE(g_Anime.IsRunning(TUSysAnime::kCursorSlot)) << way;
    }
}

// Debug mode 6 on the demo: the flag window follows the flags the script
// sets, a value typed into it is what the script reads next, and the
// running-scenario window shows the line being executed.
TEST_F(PlayStageTest, TheDebugWindowsFollowTheDemoAndASetIsWhatTheScriptReadsNext) {
    ASSERT_TRUE(g_SceMain.Load("brw_sce", 6));
    g_SceMain.Rewind();
    dbgwin::OpenDebugWindows(6);
    auto& wins = static_cast<plat::FakeDebugWindows&>(plat::DebugWins());
    plat::FakeDebugWindow* flags = wins.Find("FLAG WINDOW");
    plat::FakeDebugWindow* scene = wins.Find(plat::Cp932FromUtf8("実行中のシナリオ表示"));
    ASSERT_TRUE(flags && scene);
    constexpr int kF7 = 1002 + 2 * 7, kF10 = 1002 + 2 * 10;
    const int ownRow = TUSceDebugWindow::kFirstRowId + TUSceDebugWindow::kOwnRow;

    Frames(100);
    ASSERT_EQ(Sub(), PlaySub::ClickWait);
    EXPECT_EQ(flags->GetText(kF7), "1");  // the scene's number, set last
    EXPECT_TRUE(g_FlagWindow.IsHighlighted(kF7));
    EXPECT_NE(Utf8(scene->GetText(ownRow)).find("春の夕暮れ"), std::string::npos) << Utf8(scene->GetText(ownRow));
    EXPECT_NE(Utf8(scene->GetText(ownRow - 1)).find("ShowWindow 1"), std::string::npos);

    wins.Click(flags, 116 + 5, 5 + 5);  // f10: second column, first row
    ASSERT_EQ(flags->GetText(1206), "f10");
    wins.Type(flags, 1207, "x5");
    wins.Press(flags, 1210);  // refused: the value stays
    EXPECT_EQ(g_Save.GetData()->localFlags[10], 0);
    wins.Type(flags, 1207, "5");
    wins.Press(flags, 1210);
    EXPECT_EQ(g_Save.GetData()->localFlags[10], 5);
    EXPECT_EQ(flags->GetText(kF10), "5");

    EnterUntilNotClickWait();
    ASSERT_EQ(Sub(), PlaySub::Choice);
    ClickAt(500, 160);  // in through the gate: FlagAdd f10 1
    Frames(50);
    EXPECT_EQ(g_Save.GetData()->localFlags[10], 6);
    EXPECT_EQ(flags->GetText(kF10), "6");
    EXPECT_TRUE(g_FlagWindow.IsHighlighted(kF10));
    EXPECT_FALSE(g_FlagWindow.IsHighlighted(kF7));
    EXPECT_NE(Utf8(scene->GetText(ownRow)).find("せっかくここまで"), std::string::npos);

    // Closed, the windows leave the story going on.
    wins.Close(flags);
    wins.Close(scene);
    EXPECT_TRUE(wins.Windows().empty());
    const std::string before = Shown();
    Frames(1500);
    Key(kVkReturn);
    Frames(100);
    EXPECT_NE(Shown(), before);
    EXPECT_EQ(g_SysMain.GetStage(), kStagePlay);
}
