/*
 * Switches between window, full screen and wide mode on fake display, window and device, and
 * checks what each switch leaves behind. A switch through g_SysMain resets the device, rebuilds
 * the current stage and records the mode reached in the configuration. g_ScreenMode decides
 * whether the wide mode can be had from the display's mode list, so CheckDisplayResolution has to
 * run again after a test changes that list. The mode table test drives g_ScreenMode directly; the
 * others go through g_SysMain or the stage keys.
 */
#include "AppTestSupport.h"
#include "app/SystemRecord.h"
#include "app/TUInputControl.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "foundation/AppTexts.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUGraSystem.h"
#include "media/GDShow.h"
#include "platform/fake/FakeDisplay.h"
#include "platform/fake/FakeMovieService.h"
#include "platform/fake/RecordingDevice.h"
#include "platform/fake/RecordingMessageBox.h"

namespace {

class ScreenModeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the wide mode known as available before any switch; without this check of the
        // display, the tests that ask for it could not count on getting it.
        g_ScreenMode.CheckDisplayResolution();
        g_SysMain.SetStage(kStageTitle);
    }
    plat::FakeDisplay& Display() { return static_cast<plat::FakeDisplay&>(plat::Displays()); }
    plat::RecordingDevice& Device() { return *static_cast<plat::RecordingDevice*>(g_GraSystem.GetDevice()); }
    uint8_t SavedMode() { return g_Config.GetData()->screenMode; }
    // Counts the rebuilds of the title stage, which SetUp makes current. Entering the stage adds
    // no such entry: the count is 1 after the first switch.
    int Builds() { return static_cast<int>(std::count(log_.begin(), log_.end(), "title build")); }
};

// The keys every stage hands to the switch.
struct Keys : TUStage {
    // No Keys object is made. The tests call the static switch through the type, and the
    // using-declaration below makes it accessible to them.
    void Init() override {}
    using TUStage::SwitchScreenMode;
};

}  // namespace

TEST_F(ScreenModeTest, ModeTableWithAndWithoutTheWideMode) {
    struct Case {
        // A size of 0x0 asks for the wide mode, whatever the window flag says. The named sizes
        // give plain full screen, even 1280x768 with the wide mode listed.
        int width, height, window;
        bool wideListed;
        // The result is 1 when the request was met and 0 when the wide mode was asked for but full
        // screen had to do.
        int mode, result;
    };
    const Case cases[] = {
        {0, 0, 1, true, TUScreenMode::kWide, 1},  {0, 0, 0, true, TUScreenMode::kWide, 1},
        {0, 0, 1, false, TUScreenMode::kFull, 0}, {1024, 768, 0, true, TUScreenMode::kFull, 1},
        {1024, 768, 0, false, TUScreenMode::kFull, 1}, {1280, 768, 0, true, TUScreenMode::kFull, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " wide " << c.wideListed);
        // Only a 32-bit 1280x768 mode makes the wide mode available.
        Display().SetModes(c.wideListed ? std::vector<plat::DisplayMode>{{1024, 768, 32, 60}, {1280, 768, 32, 60}}
                                        : std::vector<plat::DisplayMode>{{1280, 768, 16, 60}, {1024, 768, 32, 60}});
        // The new mode list counts only once it is read again. Reading it changes the
        // availability, not the mode, which is still the window.
        g_ScreenMode.CheckDisplayResolution();
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWindow);
        EXPECT_EQ(g_ScreenMode.IsWideAvailable(), c.wideListed);
        EXPECT_EQ(g_ScreenMode.SetScreenMode(c.width, c.height, c.window), c.result);
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), c.mode);
        // The cover is up until the mode is applied.
        EXPECT_TRUE(g_Layers.GetLayer(kBlackCoverLayer).inUse);
        // Returns to the window, where the next case expects to start.
        g_ScreenMode.LeaveScreenMode(1);
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWindow);
    }
}

// The window's pixels at the logical screen's corners and centre, in each
// mode on a 1920x1080 desktop: full screen scales by 1080/768 with bars of
// 240 pixels; the wide buffer's own bars hold the side pictures.
TEST_F(ScreenModeTest, TheMouseMapsOntoTheLogicalScreenInEveryMode) {
    struct Point {
        int windowX, windowY, logicalX, logicalY;
    };
    const std::vector<Point> window = {{0, 0, 0, 0}, {1023, 0, 1023, 0}, {0, 767, 0, 767},
                                       {1023, 767, 1023, 767}, {512, 384, 512, 384}};
    // 768 rows on 1080 give a scale of 1.40625, so the picture is 1440 wide and starts at (1920 -
    // 1440) / 2 = 240. Its last column is 1679: 1439 / 1.40625 = 1023.3, cut to 1023.
    const std::vector<Point> full = {{240, 0, 0, 0}, {1679, 0, 1023, 0}, {240, 1079, 0, 767},
                                     {1679, 1079, 1023, 767}, {960, 540, 512, 384}};
    struct Mode {
        void (TUSysMain::*to)();
        // Wide mode shares the full screen points although its buffer is 1280 wide. That buffer is
        // shown 1800 pixels wide from column 60, so window column 240 is buffer column (240 - 60)
        // / 1.40625 = 128, which is logical column 0.
        const std::vector<Point>* points;
    } modes[] = {{&TUSysMain::SetFullScreen, &full}, {&TUSysMain::SetWideFullScreen, &full},
                 {&TUSysMain::SetWindowed, &window}};
    for (const Mode& m : modes) {
        (g_SysMain.*m.to)();
        SCOPED_TRACE(g_ScreenMode.GetScreenMode());
        for (const Point& p : *m.points) {
            Window().SetCursor(p.windowX, p.windowY);
            // The cursor comes back in buffer pixels. Only x still needs ToLogicalX, which takes
            // off the 128 columns of the left bar in wide mode; the height is 768 in each mode, so
            // y is compared as it is.
            const plat::Point buffer = plat::Win().CursorPosition();
            EXPECT_EQ(TUUserInterface::ToLogicalX(float(buffer.x)), float(p.logicalX)) << p.windowX;
            EXPECT_EQ(buffer.y, p.logicalY) << p.windowY;
        }
    }
}

TEST_F(ScreenModeTest, SwitchesResetTheDeviceRebuildAndRecordTheMode) {
    WritePicture("pMsgBoxBase", 1024, 768);
    WritePicture("pMsgbox", 648, 688);
    ASSERT_TRUE(g_SystemBox.Open(3));
    // Taken in window mode, where nothing is shifted, as the base for the two position checks
    // below.
    const int yesX = g_Input.GetHitRect(kHitYes).x;
    const int resets = Device().resets;

    g_SysMain.SetWideFullScreen();
    EXPECT_EQ(SavedMode(), TUScreenMode::kWide);
    EXPECT_EQ(Device().Params().width, 1280);
    EXPECT_TRUE(Window().IsFullScreen());
    EXPECT_EQ(Device().resets, resets + 1);
    EXPECT_EQ(Builds(), 1);
    // The open box's buttons are registered again, at their shifted place.
    EXPECT_EQ(g_Input.GetHitRect(kHitYes).x, yesX + 128);

    // The mode already set: no reset and no rebuild.
    g_SysMain.SetWideFullScreen();
    // A repeated request has to cost nothing: a reset and a rebuild here would interrupt the game
    // without any change to the screen.
    EXPECT_EQ(Device().resets, resets + 1);
    EXPECT_EQ(Builds(), 1);

    g_SysMain.SetWindowed();
    EXPECT_EQ(SavedMode(), TUScreenMode::kWindow);
    EXPECT_EQ(Device().Params().width, 1024);
    EXPECT_FALSE(Window().IsFullScreen());
    EXPECT_EQ(Window().ClientSize(), (plat::Size{1024, 768}));
    EXPECT_EQ(g_Input.GetHitRect(kHitYes).x, yesX);
    EXPECT_EQ(Builds(), 2);
}

TEST_F(ScreenModeTest, WithoutTheWideModeTheWideSwitchGivesFullScreen) {
    Display().SetModes({{1024, 768, 32, 60}});
    g_ScreenMode.CheckDisplayResolution();
    g_SysMain.SetWideFullScreen();
    // The configuration records the mode that was reached, not the one asked for.
    EXPECT_EQ(SavedMode(), TUScreenMode::kFull);
    EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kFull);
    EXPECT_EQ(Device().Params().width, 1024);
}

// A mode the driver or the windowing system refuses: the window again, the
// player told, and the cover fading away so that the game goes on in
// sight. Also when the window's own reset fails after it.
TEST_F(ScreenModeTest, AFailedResetFallsBackToTheWindowWithAMessage) {
    struct Case {
        // How many of the next resets fail. With 1 the full screen reset fails and the window's
        // succeeds; with 2 both fail. In the third case no reset fails, but the window refuses
        // full screen.
        int failedResets;
        bool refusedFullScreen;
    } cases[] = {{1, false}, {2, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failedResets << " " << c.refusedFullScreen);
        auto& shown = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
        // The list grows over the whole test, and each case expects exactly one message, even when
        // two resets fail.
        shown.clear();
        Device().failResets = c.failedResets;
        Window().refuseFullScreen = c.refusedFullScreen;
        g_SysMain.SetFullScreen();
        EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWindow);
        EXPECT_EQ(SavedMode(), TUScreenMode::kWindow);
        EXPECT_FALSE(Window().IsFullScreen());
        EXPECT_EQ(Window().ClientSize(), (plat::Size{1024, 768}));
        EXPECT_EQ(Device().Params().width, 1024);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, AppTextOf(AppText::ScreenModeFailed));
        // Scenes are counted from here, so the check after the loop shows that frames are still
        // drawn after the failure.
        const int scenes = Device().scenesEnded;
        // 30 frames of 16 ms give the cover 480 ms to fade away.
        for (int i = 0; i < 30; ++i) {
            Clock().Advance(16);
            g_SysMain.RunFrame();
        }
        EXPECT_GT(Device().scenesEnded, scenes);
        const LayerRecord& cover = g_Layers.GetLayer(kBlackCoverLayer);
        // The cover may be freed, hidden or fully transparent; in each case the game can be seen.
        EXPECT_TRUE(!cover.inUse || !cover.visible || cover.alpha == 0.0f);
    }
}

// The movie is stopped where it was when the screen is covered and plays on
// from there in the new mode.
TEST_F(ScreenModeTest, ARunningMoviePlaysOnFromItsPlaceAfterASwitch) {
    // Sets the folder that the next line reads. The fake movie is registered under that same full
    // path, so that PlayMovie finds it.
    g_SysMain.LocateMovieFolder();
    const std::string path = g_SysMain.GetMovieFolder() + "op.mpg";
    plat::FakeMovie movie;
    movie.frames = 250;
    auto& movies = static_cast<plat::FakeMovieService&>(plat::Movies());
    movies.Add(path, movie);
    g_SysMain.PlayMovie(path.c_str(), 1, 0);
    // 960 ms of playing bring the position above 0, so that a movie started again from the
    // beginning could be told from one that went on.
    for (int i = 0; i < 60; ++i) {
        Clock().Advance(16);
        g_Movie.Poll();
    }
    const int64_t before = g_Movie.GetPosition();
    ASSERT_GT(before, 0);
    for (void (TUSysMain::*to)() : {&TUSysMain::SetFullScreen, &TUSysMain::SetWindowed}) {
        const int opened = movies.Opened();
        (g_SysMain.*to)();
        EXPECT_TRUE(g_Movie.HasGraph());
        EXPECT_STREQ(g_Movie.GetFileName(), path.c_str());
        EXPECT_EQ(g_Movie.GetLoopFlag(), 1);
        // Each switch closes the movie and opens it exactly once more, so its name, loop flag,
        // position and layer all have to be carried over.
        EXPECT_EQ(movies.Opened(), opened + 1);
        EXPECT_GE(g_Movie.GetPosition(), before);
        EXPECT_TRUE(g_Layers.GetLayer(kMovieLayer).inUse);
    }
    g_Movie.Stop(0);
}

TEST_F(ScreenModeTest, KeysSwitchFromAnyStage) {
    // The keys follow each other without going back to the window, so each switch starts from the
    // mode the last one set. A key that stands for no mode returns false.
    EXPECT_TRUE(Keys::SwitchScreenMode('F'));
    EXPECT_EQ(SavedMode(), TUScreenMode::kFull);
    EXPECT_TRUE(Keys::SwitchScreenMode('E'));
    EXPECT_EQ(SavedMode(), TUScreenMode::kWide);
    EXPECT_TRUE(Keys::SwitchScreenMode('W'));
    EXPECT_EQ(SavedMode(), TUScreenMode::kWindow);
    EXPECT_FALSE(Keys::SwitchScreenMode('Q'));
}
