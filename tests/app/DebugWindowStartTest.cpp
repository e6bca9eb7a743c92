// The debug modes' windows opened, drawn and closed on the fake service.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/DebugWindowStart.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeDebugWindows.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSysFlagWindow.h"

namespace {

constexpr const char* kFlagFile = "FlagDebugWindowSetting.ini";
constexpr const char* kSceneFile = "SceDebugWindowSetting.ini";

class DebugWindowStart : public EngineTest {
protected:
    void TearDown() override {
        dbgwin::CloseDebugWindows();
        EngineTest::TearDown();
    }
    plat::FakeDebugWindows& Wins() { return static_cast<plat::FakeDebugWindows&>(plat::DebugWins()); }
    plat::FakeDebugWindow* FlagWindow() { return Wins().Find("FLAG WINDOW"); }
    plat::FakeDebugWindow* SceneWindow() { return Wins().Find(plat::Cp932FromUtf8("実行中のシナリオ表示")); }
    std::string Text(const std::string& name) {
        const std::vector<char> bytes = ReadBytes(name);
        return {bytes.begin(), bytes.end()};
    }
    void Put(const std::string& name, const std::string& text) { WriteBytes(name, {text.begin(), text.end()}); }
};

TEST_F(DebugWindowStart, EachModeOpensItsWindowsShownAndDrawnEachPassAndTheGameKeepsTheKeyboard) {
    struct Case { int mode; bool flags, scene; };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{3, false, false}, Case{5, false, true},
                          Case{6, true, true}}) {
        Window().SetFocused(false);  // as a new window takes the keyboard
        dbgwin::OpenDebugWindows(c.mode);
        EXPECT_EQ(Window().IsActive(), c.flags || c.scene) << c.mode;  // the game takes it back
        EXPECT_EQ(FlagWindow() != nullptr, c.flags) << c.mode;
        EXPECT_EQ(SceneWindow() != nullptr, c.scene) << c.mode;
        EXPECT_EQ(g_FlagWindow.Exists(), c.flags) << c.mode;
        EXPECT_EQ(g_SceDebugWindow.Exists(), c.scene) << c.mode;
        for (plat::FakeDebugWindow* w : Wins().Windows()) EXPECT_TRUE(w->IsWindowShown()) << c.mode;
        const int draws = Wins().Draws();
        dbgwin::DrawDebugWindows();
        EXPECT_EQ(Wins().Draws() - draws, c.flags || c.scene ? 1 : 0) << c.mode;
        dbgwin::CloseDebugWindows();
        EXPECT_TRUE(Wins().Windows().empty()) << c.mode;
    }
}

TEST_F(DebugWindowStart, PositionsComeFromTheirFilesAndGoBackAtClose) {
    Put(kSceneFile, "120\r\n40");
    g_Save.GetData()->localFlags[2] = 12;
    g_Config.GetData()->globalFlags[799] = -3;
    dbgwin::OpenDebugWindows(6);
    ASSERT_TRUE(FlagWindow() && SceneWindow());
    const plat::DebugWindowRect scene = SceneWindow()->GetRect();
    EXPECT_EQ(scene.x, 120);
    EXPECT_EQ(scene.y, 40);
    // No file: where the window was made, with its global half hidden.
    const plat::DebugWindowRect flags = FlagWindow()->GetRect();
    EXPECT_EQ(flags.x, 0);
    EXPECT_EQ(flags.height, FlagWindow()->Template().clientHeight / 2);
    // The engine's own flags are shown, the last global one on its last page.
    EXPECT_EQ(FlagWindow()->GetText(1002 + 2 * 2), "12");
    for (int p = 0; p < 15; ++p) Wins().Press(FlagWindow(), 1204);
    EXPECT_EQ(FlagWindow()->GetText(1104 + 2 * 49), "-3");

    FlagWindow()->SetRect({-200, 30, flags.width, flags.height});
    SceneWindow()->SetRect({900, 5, scene.width, scene.height});
    dbgwin::CloseDebugWindows();
    EXPECT_EQ(Text(kFlagFile), "-200\r\n30");
    EXPECT_EQ(Text(kSceneFile), "900\r\n5");
}

// Closing one window keeps the game and the other window; a window that
// does not exist takes every notice quietly.
TEST_F(DebugWindowStart, ClosingOneLeavesTheGameAndTheOtherAndAMissingOneIsQuiet) {
    dbgwin::OpenDebugWindows(6);
    const int stage = g_SysMain.GetStage();
    FlagWindow()->SetRect({33, 44, 100, 100});
    Wins().Close(FlagWindow());
    EXPECT_EQ(FlagWindow(), nullptr);
    EXPECT_FALSE(g_FlagWindow.Exists());
    EXPECT_EQ(Text(kFlagFile), "33\r\n44");
    ASSERT_NE(SceneWindow(), nullptr);
    EXPECT_EQ(g_SysMain.GetStage(), stage);

    SceDefaultHost host;
    for (int number : {-1, 5, 799, 800, 65535, 70000}) host.FlagChanged(TUSysFlagWindow::kLocalKind, number);
    for (uint16_t line : {0, 12, 13, 99, 100, 65535}) g_FlagWindow.SetInfoText(line, "x");
    g_FlagWindow.Sync();
    g_FlagWindow.OnCommand(1210);
    dbgwin::DrawDebugWindows();  // the scene window still draws
    Wins().Press(SceneWindow(), 2);  // its cancel (Esc) closes it too
    EXPECT_TRUE(Wins().Windows().empty());
    dbgwin::CloseDebugWindows();  // nothing left: nothing written again
    EXPECT_EQ(Text(kFlagFile), "33\r\n44");

    // Without a display no window is made and nothing is told.
    Wins().FailCreate(true);
    dbgwin::OpenDebugWindows(6);
    EXPECT_FALSE(g_FlagWindow.Exists() || g_SceDebugWindow.Exists());
    host.SourceLineReached(3);
}

}  // namespace
