/*
 * Runs the main loop, the window procedure and the whole of WinMain on fake platform services and
 * checks what reaches the stages, the screen, the message boxes and the disk. The loop tests queue
 * window messages, run a number of frames and compare the log that the test stages write. The
 * WinMain tests build a data folder first, then queue a close click or set a frame limit so that
 * the run ends by itself. The global stage, device and configuration outlive a run, so they are
 * put back between runs.
 */
#include "AppTestSupport.h"
#include "app/CompileProgress.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/WinMain.h"
#include "app/WndProc.h"
#include "graphics/TUGraSystem.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeDisplay.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/FakeInstanceLock.h"
#include "platform/fake/RecordingDevice.h"
#include "platform/fake/RecordingMessageBox.h"
#include "scenario/SceDefaultHost.h"
#include "screens/TUStagePlay.h"

namespace {

class MainLoopTest : public EngineTest {};

// The whole program on the fakes, its executable in the data folder.
class WinMainTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // WinMain takes its data folder from the path of the executable, so this path decides
        // where the files are read and written.
        static_cast<plat::FakeHost&>(plat::Host()).SetModuleFileName(folder_ + "/brambleway");
        WritePicture("bgb", 1024, 768);
        WritePicture("pWall", 128, 128);
        // The demo's own sources, as the build converts them.
        for (const char* name : {"brw_sce.txt", "brw_define.txt"}) {
            // BRAMBLE_SOURCE_DIR must be set to the source root before these tests run.
            std::ifstream in(std::string(std::getenv("BRAMBLE_SOURCE_DIR")) + "/demo/src/" + name);
            // getline drops the line feed, so each line gets a full CR LF back before the text is
            // turned into CP932.
            std::string text, line;
            while (std::getline(in, line)) text += line + "\r\n";
            std::string cp932;
            ASSERT_TRUE(plat::Utf8ToCp932(text, &cp932));
            WriteBytes(name, std::vector<char>(cp932.begin(), cp932.end()));
        }
    }
    // A finished run leaves its device and the quit stage in the globals, and a later test in the
    // same process would start from them.
    void TearDown() override {
        g_GraSystem.ReleaseDevice();
        g_SysMain.SetStage(kStageLogo);
    }
    // Looks the window up on every call, because UseFakes may have put a new one in place since
    // the last.
    plat::FakeWindow& Window() { return static_cast<plat::FakeWindow&>(plat::Win()); }
};

}  // namespace

TEST_F(MainLoopTest, OneFrameFollowsEachDrain) {
    Window().PressKey('A');
    Window().ReleaseKey('A');
    Window().PressKey('B');
    // All three queued messages are handled before the first frame. The second turn finds the
    // queue empty and only runs the stage.
    RunMainLoop(2);
    const std::vector<std::string> expected = {"logo input 65", "logo release", "logo input 66", "logo run",
                                               "logo run"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MainLoopTest, WhileTheBacklogShowsEachMessageGetsItsFrame) {
    // In this mode the three wheel messages take one turn each, and the fourth turn has only its
    // frame left to run.
    Stage(kStageLogo).mode = PlayMode::Backlog;
    for (int i = 0; i < 3; ++i) Window().TurnWheel(1);
    RunMainLoop(4);
    const std::vector<std::string> expected = {"logo input 275", "logo run", "logo input 275", "logo run",
                                               "logo input 275", "logo run", "logo run"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MainLoopTest, TheCloseBoxEndsTheLoop) {
    // The click is made from inside the third frame, so the loop has to notice it on the next
    // drain and must not run a fourth, although its limit is 100.
    Stage(kStageLogo).onRun = [this] {
        if (Stage(kStageLogo).runs == 3) Window().ClickCloseBox();
    };
    RunMainLoop(100);
    EXPECT_EQ(Stage(kStageLogo).runs, 3);
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
    EXPECT_FALSE(plat::Win().Exists());
}

TEST_F(MainLoopTest, ACompileShowsItsLineAndEndsWhenTheWindowIsClosed) {
    // The compile's host: every word reports its line; the window is drawn
    // and its messages handled once the interval has passed.
    SceDefaultHost host;
    auto& device = static_cast<plat::RecordingDevice&>(*g_GraSystem.GetDevice());
    EXPECT_TRUE(host.CompileProgress(1));
    // Counted after the first report, so the test does not depend on whether that one already
    // drew.
    const int presents = device.presents;
    Clock().Advance(CompileProgress::kIntervalMs - 1);
    EXPECT_TRUE(host.CompileProgress(2));
    EXPECT_EQ(device.presents, presents);  // not yet
    // Earlier draws are dropped so that the size check below counts only what this one report
    // draws.
    device.draws.clear();
    Clock().Advance(1);
    EXPECT_TRUE(host.CompileProgress(120));
    EXPECT_EQ(device.presents, presents + 1);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertices[0].x, -0.5f);  // at the top left
    EXPECT_EQ(device.draws[0].vertices[0].y, -0.5f);
    EXPECT_NE(device.draws[0].texture, nullptr);

    Window().ClickCloseBox();
    EXPECT_TRUE(host.CompileProgress(121));  // the message waits for the interval
    Clock().Advance(CompileProgress::kIntervalMs);
    // A false result tells the compiler to stop. The click was queued before report 121, but it is
    // only handled here, when the interval has passed and the messages are pumped.
    EXPECT_FALSE(host.CompileProgress(122));
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
}

TEST_F(MainLoopTest, WindowMessagesBecomeStageCalls) {
    using namespace plat;
    // Each row gives a message, the stage calls it must cause in order, and the value returned. A
    // move with the left button held is a move followed by the drag code 277; without it, a move
    // and a release. The wheel's direction is the sign of the high word of wParam, and a delta of
    // 0 counts as down (276). The menu key is the only row answered with 1.
    struct Case {
        uint32_t message;
        WPARAM wParam;
        std::vector<std::string> calls;
        LRESULT result;
    } cases[] = {
        {WM_KEYDOWN, 'Q', {"logo input 81"}, 0},
        {WM_KEYUP, 'Q', {"logo release"}, 0},
        {WM_MOUSEMOVE, MK_LBUTTON, {"logo move", "logo input 277"}, 0},
        {WM_MOUSEMOVE, 0, {"logo move", "logo release"}, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, {"logo input 1"}, 0},
        {WM_LBUTTONUP, 0, {"logo release"}, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, {"logo input 2"}, 0},
        {WM_RBUTTONUP, 0, {"logo release"}, 0},
        {WM_MBUTTONDOWN, MK_MBUTTON, {}, 0},
        {WM_MBUTTONUP, 0, {"logo release"}, 0},
        {WM_MOUSEWHEEL, MakeWParam(0, WHEEL_DELTA), {"logo input 275"}, 0},
        {WM_MOUSEWHEEL, MakeWParam(0, static_cast<unsigned>(-WHEEL_DELTA)), {"logo input 276"}, 0},
        {WM_MOUSEWHEEL, 0, {"logo input 276"}, 0},
        {WM_SYSCOMMAND, SC_KEYMENU, {}, 1},
        {WM_PAINT, 0, {}, 0},
        {kStreamTimerMessage, 0, {}, 0},
    };
    for (const Case& c : cases) {
        log_.clear();
        // Puts a code in place before every message, so that an empty GetKey after a key-up or
        // button-up proves the release cleared it.
        g_Input.SetKey(5);
        EXPECT_EQ(WndProc(c.message, c.wParam, 0), c.result) << std::hex << c.message;
        EXPECT_EQ(log_, c.calls) << std::hex << c.message;
        if (c.message == WM_KEYUP || c.message == WM_LBUTTONUP) {
            EXPECT_EQ(g_Input.GetKey(), 0u);  // released before the stage hears of it
        }
    }
    // Without a stage at the current id every input is ignored.
    g_SysMain.SetStage(2);
    log_.clear();
    WndProc(WM_KEYDOWN, 'Q', 0);
    WndProc(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(log_.empty());
    // Destroying the window sets the quit stage even though no stage is there to be told.
    WndProc(WM_DESTROY, 0, 0);
    EXPECT_EQ(g_SysMain.GetStage(), kStageQuit);
}

TEST_F(WinMainTest, StartsOnTheDataAndWritesTheSystemFileWhenClosed) {
    // The click waits in the queue before WinMain starts, so the start, the compile and the normal
    // exit all run without anyone at the window.
    Window().ClickCloseBox();
    EXPECT_EQ(WinMain("3"), 0);  // compile both, then play
    EXPECT_FALSE(plat::Win().Exists());
    EXPECT_EQ(Window().Caption(), "Brambleway Ver 1.00.00");
    EXPECT_TRUE(Window().InputMethodDetached());
    EXPECT_EQ(g_SysMain.GetDataFolder(), folder_ + "/");
    // On disk the scrambled record is 20 bytes longer than the plain one.
    EXPECT_EQ(ReadBytes("brw_system.dat").size(), sizeof(SystemRecord) + 20);
    EXPECT_TRUE(static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown.empty());
}

// Every start that cannot go on ends with status 1 and tells the player why,
// before any file is written; only a second instance ends quietly with 0.
TEST_F(WinMainTest, FailedStartsEndWithAStatusAndSayWhy) {
    // A null message means that no box may appear at all.
    struct Case {
        const char* what;
        const char* commandLine;
        std::function<void()> arrange;
        int status;
        const char* message;  // the start of the box's text (UTF-8)
    };
    // These fetch the fake when called, not when defined, because UseFakes runs again before each
    // case is arranged.
    auto display = [] { return &static_cast<plat::FakeDisplay&>(plat::Displays()); };
    auto lock = [] { return &static_cast<plat::FakeInstanceLock&>(plat::SingleInstance()); };
    const Case cases[] = {
        {"no compiled scenario", "", [] {}, 1, "シナリオファイル「brw_sce.dat」"},
        {"a failed compile", "3", [this] { WriteBytes("brw_sce.txt", {'G', 'o', 't', 'o', ' ', 'x', '\r', '\n'}); }, 1,
         "スクリプトのコンパイルに失敗しました。"},
        {"a small desktop", "", [&] { display()->SetDesktop({1024, 600, 32, 60}); }, 1, "現在の解像度"},
        {"no display", "", [&] { display()->SetDesktop({}); }, 1, "画面を表示できません。"},
        {"no lock to be had", "", [&] { lock()->MakeUnavailable(); }, 1, "ゲームがすでに起動しているか"},
        {"a second instance", "", [&] { lock()->HoldElsewhere("Brambleway Ver 1.00.00"); }, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh fakes keep one case's desktop or lock from reaching the next. The module path is
        // lost with the old host, so it is set again before the case makes its own changes.
        plat::UseFakes();
        static_cast<plat::FakeHost&>(plat::Host()).SetModuleFileName(folder_ + "/brambleway");
        c.arrange();
        // Queued even though the start should fail: a start that got through would then end
        // instead of looping on.
        Window().ClickCloseBox();
        EXPECT_EQ(WinMain(c.commandLine), c.status);
        EXPECT_FALSE(plat::Win().Exists());
        EXPECT_TRUE(ReadBytes("brw_system.dat").empty());
        const auto& shown = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
        // An assertion rather than an expectation, since shown[0] is read below.
        ASSERT_EQ(shown.size(), c.message ? 1u : 0u);
        if (!c.message) continue;
        // The box holds CP932 text, so it is converted first. rfind with position 0 matches only
        // at the start of the text.
        EXPECT_EQ(plat::Utf8FromCp932(shown[0].text).rfind(c.message, 0), 0u) << plat::Utf8FromCp932(shown[0].text);
    }
}

TEST_F(WinMainTest, AMissingSideBarIsToldOnce) {
    std::filesystem::remove(PathOf("cg/pWall.png"));
    // Two frames are allowed, so a notice given once per frame would be counted twice.
    setenv("BRAMBLE_FRAME_LIMIT", "2", 1);
    EXPECT_EQ(WinMain("3"), 0);
    unsetenv("BRAMBLE_FRAME_LIMIT");
    const auto& shown = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
    // Only boxes that name the picture are counted; others would not disturb the result.
    const auto told = std::count_if(shown.begin(), shown.end(), [](const auto& box) {
        return plat::Utf8FromCp932(box.text).find("「pWall」は存在しません。") != std::string::npos;
    });
    EXPECT_EQ(told, 1);
}

TEST_F(WinMainTest, AFrameLimitEndsAHeadlessRunInOrder) {
    // No close click is queued here: the limit alone ends the run, and the system file must still
    // be written on the way out.
    setenv("BRAMBLE_FRAME_LIMIT", "5", 1);
    EXPECT_EQ(WinMain("3"), 0);
    unsetenv("BRAMBLE_FRAME_LIMIT");
    EXPECT_EQ(ReadBytes("brw_system.dat").size(), sizeof(SystemRecord) + 20);
}

// The cut comes after the last real separator, and either slash counts. In Shift-JIS the second
// byte of a character may be 5C, the code of the backslash, so in "\g\" followed by 83 5C the
// folder stays "\g\". A path without a separator gives an empty folder.
TEST(ExecutableFolder, IsTheFolderOfTheRealPath) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"\\opt\\brambleway\\brambleway", "\\opt\\brambleway\\"},
        {"/games/brambleway/bin/brambleway", "/games/brambleway/bin/"},
        {"\\home\\\x83\x5c\x83\x74\x83\x67\\brambleway", "\\home\\\x83\x5c\x83\x74\x83\x67\\"},  // ソフト: 5C is a trail byte
        {"\\g\\\x83\x5c", "\\g\\"},
        {"brambleway", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TUSysMain::FolderOf(c.path), c.folder) << c.path;
}

// The saved mode is applied at start through the switches: a wide mode the
// display lacks becomes full screen, a byte out of range the window.
TEST_F(WinMainTest, TheSavedScreenModeIsAppliedAndKeptAtExit) {
    // Saved 2 stays 2 when the wide mode is listed and becomes 1 when it is not; saved 7 becomes
    // 0. The value kept at exit is the one really applied, not the one first read.
    struct Case {
        uint8_t saved;
        bool wideListed;
        uint8_t kept;
        bool fullScreen;
    } cases[] = {{2, true, 2, true}, {2, false, 1, true}, {1, true, 1, true}, {7, true, 0, false}, {0, true, 0, false}};
    setenv("BRAMBLE_FRAME_LIMIT", "2", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.saved));
        plat::UseFakes();
        static_cast<plat::FakeHost&>(plat::Host()).SetModuleFileName(folder_ + "/brambleway");
        // Leaves 1024x768 as the only mode, so no wide one can be found.
        if (!c.wideListed) static_cast<plat::FakeDisplay&>(plat::Displays()).SetModes({{1024, 768, 32, 60}});
        // The record has to be on disk before WinMain loads it, so the test sets the data folder
        // itself in order to save there.
        g_SysMain.SetDataFolder(folder_ + "/");
        g_Config.SetDefaults();
        g_Config.GetData()->screenMode = c.saved;
        ASSERT_TRUE(g_Config.Save());
        EXPECT_EQ(WinMain("3"), 0);
        EXPECT_EQ(Window().IsFullScreen(), c.fullScreen);
        // Defaults first, so that the mode compared below can only come from the file WinMain
        // wrote.
        g_Config.SetDefaults();
        ASSERT_TRUE(g_Config.Load());
        EXPECT_EQ(g_Config.GetData()->screenMode, c.kept);
        // TearDown runs only once after the whole loop, so each case clears up the globals itself.
        g_GraSystem.ReleaseDevice();
        g_SysMain.SetStage(kStageLogo);
    }
}
