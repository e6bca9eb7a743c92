// The message pump on the fake window: what each user action becomes, as the
// game's window procedure sees it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Letterbox.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindow.h"

using namespace plat;

namespace {

constexpr uint32_t kStreamTick = WM_APP + 1;

// Handles what the game's procedure handles and leaves the rest to the
// default procedure, as the game does; records everything it receives.
class Recorder : public WindowProc {
public:
    // Logging comes before answering, so a message that the default procedure causes, such as
    // WM_DESTROY from WM_CLOSE, lands behind its cause. The low four bits of a WM_SYSCOMMAND
    // wParam belong to Windows and are masked off before comparing. Answering SC_KEYMENU here
    // keeps it from the default procedure.
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override {
        log.push_back({m, w, l});
        if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) return 1;
        switch (m) {
            case WM_DESTROY: case WM_KEYDOWN: case WM_KEYUP: case WM_MOUSEMOVE:
            case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
            case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MOUSEWHEEL: case kStreamTick:
                return 0;
            default:
                return Win().DefWindowProc(m, w, l);
        }
    }
    std::vector<Message> log;
};

// Every test starts with new fakes and an open, shown and focused window of 1024 by 768 whose
// procedure is the recorder. User actions are queued on the fake window and reach the recorder
// when a drain dispatches them.
class WindowPump : public ::testing::Test {
protected:
    void SetUp() override {
        UseFakes();
        ASSERT_TRUE(window().Create("Brambleway Ver 1.00.00", 1024, 768, &proc));
        window().Show();
        window().Focus();
    }
    void TearDown() override { UseFakes(); }

    // The casts hold only while the fakes are installed, which SetUp sees to. Both objects are
    // looked up on each call, so no pointer outlives a change of fakes.
    FakeWindow& window() { return static_cast<FakeWindow&>(Win()); }
    FakeClock& clock() { return static_cast<FakeClock&>(Time()); }

    // One drain, as the main loop runs it; returns what was dispatched.
    std::vector<Message> Drain() {
        // Clearing first drops what Create, Show or an earlier drain logged, so the result holds
        // this drain's messages alone.
        proc.log.clear();
        Message m;
        while (Win().PeekMessage(&m)) Win().DispatchMessage(m);
        return proc.log;
    }
    std::vector<uint32_t> DrainIds() {
        std::vector<uint32_t> ids;
        for (const Message& m : Drain()) ids.push_back(m.message);
        return ids;
    }

    Recorder proc;
};

int WheelDelta(const Message& m) { return WheelDeltaFromWParam(m.wParam); }
Point At(const Message& m) { return {XFromLParam(m.lParam), YFromLParam(m.lParam)}; }

TEST_F(WindowPump, EachUserActionBecomesItsMessage) {
    struct Case {
        const char* what;
        void (*act)(FakeWindow&);
        uint32_t message;
        WPARAM wParam;
    };
    // The order of the rows matters, since button state carries over from one to the next: "drag"
    // reports MK_LBUTTON because "left down" came before it, and "hover" reports 0 because "left
    // up" did. A button's own release no longer counts it as held.
    const Case cases[] = {
        {"key down", [](FakeWindow& w) { w.PressKey('A'); }, WM_KEYDOWN, 'A'},
        {"key up", [](FakeWindow& w) { w.ReleaseKey('A'); }, WM_KEYUP, 'A'},
        {"left down", [](FakeWindow& w) { w.PressButton(MouseButton::Left, 10, 20); }, WM_LBUTTONDOWN, MK_LBUTTON},
        {"drag", [](FakeWindow& w) { w.MoveMouse(30, 40); }, WM_MOUSEMOVE, MK_LBUTTON},
        {"left up", [](FakeWindow& w) { w.ReleaseButton(MouseButton::Left, 30, 40); }, WM_LBUTTONUP, 0},
        {"hover", [](FakeWindow& w) { w.MoveMouse(31, 41); }, WM_MOUSEMOVE, 0},
        {"right down", [](FakeWindow& w) { w.PressButton(MouseButton::Right, 5, 6); }, WM_RBUTTONDOWN, MK_RBUTTON},
        {"right up", [](FakeWindow& w) { w.ReleaseButton(MouseButton::Right, 5, 6); }, WM_RBUTTONUP, 0},
        {"middle down", [](FakeWindow& w) { w.PressButton(MouseButton::Middle, 5, 6); }, WM_MBUTTONDOWN, MK_MBUTTON},
        {"middle up", [](FakeWindow& w) { w.ReleaseButton(MouseButton::Middle, 5, 6); }, WM_MBUTTONUP, 0},
        {"posted", [](FakeWindow& w) { w.PostMessage(kStreamTick, 0, 0); }, kStreamTick, 0},
    };
    for (const Case& c : cases) {
        c.act(window());
        auto got = Drain();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].message, c.message) << c.what;
        EXPECT_EQ(got[0].wParam, c.wParam) << c.what;
    }
}

TEST_F(WindowPump, KeyAndMouseParametersArePackedAsWin32Does) {
    window().PressKey(VK_RETURN);
    window().RepeatKey(VK_RETURN);
    window().ReleaseKey(VK_RETURN);
    // The last pixel of the client area, so both coordinates are tried at their largest ordinary
    // values.
    window().PressButton(MouseButton::Left, 1023, 767);
    auto got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].lParam & 0xFFFF, 1);                // repeat count
    EXPECT_EQ(got[0].lParam & kKeyWasDownFlag, 0);       // a fresh press
    EXPECT_NE(got[1].lParam & kKeyWasDownFlag, 0);       // the host's repeat
    EXPECT_NE(got[2].lParam & kKeyReleaseFlag, 0);
    EXPECT_EQ(At(got[3]), (Point{1023, 767}));
}

// One notch is 120, so a quarter gives 30. A turn of 0.001 comes to 0.12, which would round to
// nothing; it is raised to 1 with its sign kept, so that a slow turn is not lost. Zero itself
// sends no message.
TEST_F(WindowPump, WheelGivesSignedVerticalDeltaOnly) {
    const struct {
        float notches;
        int delta;  // 0: no message
    } cases[] = {{1, 120}, {-1, -120}, {2, 240}, {0.25f, 30}, {0.001f, 1}, {-0.001f, -1}, {0, 0}};
    for (const auto& c : cases) {
        window().TurnWheel(c.notches);
        auto got = Drain();
        if (c.delta == 0) {
            EXPECT_TRUE(got.empty()) << c.notches;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.notches;
        EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(WheelDelta(got[0]), c.delta) << c.notches;
    }
}

TEST_F(WindowPump, AltAndF10NeverReachTheStagesButAltF4Closes) {
    struct Case {
        const char* what;
        std::vector<uint32_t> press;  // pressed in order, released in reverse
        bool closes;
    };
    const Case cases[] = {
        {"Alt alone", {VK_MENU}, false},
        {"F10", {VK_F10}, false},
        {"Alt+X", {VK_MENU, 'X'}, false},
        {"Alt+Enter", {VK_MENU, VK_RETURN}, false},
        {"Alt+F4", {VK_MENU, VK_F4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that closes the window would leave the next without one, so it is made again here
        // whenever it is gone.
        if (!Win().Exists()) {
            ASSERT_TRUE(Win().Create("t", 1024, 768, &proc));
            Win().Show();
        }
        for (uint32_t k : c.press) window().PressKey(k);
        // Releasing in reverse keeps Alt down while the other key goes up, as a player's hand
        // would. In Alt+X the release of X is thus still part of the Alt combination and must not
        // show as WM_KEYUP.
        for (auto k = c.press.rbegin(); k != c.press.rend(); ++k) window().ReleaseKey(*k);
        auto got = Drain();
        int keyMenus = 0;
        for (const Message& m : got) {
            EXPECT_NE(m.message, WM_KEYDOWN);
            EXPECT_NE(m.message, WM_KEYUP);
            if (m.message == WM_SYSCOMMAND && m.wParam == SC_KEYMENU) ++keyMenus;
        }
        EXPECT_EQ(Win().Exists(), !c.closes);
        if (c.closes) {
            // The key releases were queued behind the close, and none of them may reach a
            // procedure whose window is gone.
            EXPECT_EQ(got.back().message, WM_DESTROY);
        } else {
            // Exactly one request per combination: Alt+X must not ask once for X and again when
            // Alt goes up.
            EXPECT_EQ(keyMenus, 1);  // answered by the procedure, no menu opens
        }
    }
}

TEST_F(WindowPump, CloseBoxDestroysThroughTheDefaultProcedure) {
    window().PressKey('A');
    window().ClickCloseBox();
    window().PressKey('B');  // after the close: the window is gone
    // The press of A came before the close and is still delivered, while B is dropped with the
    // window.
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_KEYDOWN, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(Win().Exists());
    EXPECT_FALSE(Win().Destroy());  // a second destroy fails harmlessly
    // Posting to a destroyed window is ignored, and the message must not wait for a later drain.
    Win().PostMessage(kStreamTick, 0, 0);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowPump, MovesCoalesceIntoOnePerRunOfMoves) {
    for (int i = 0; i < 5; ++i) window().MoveMouse(i, i * 2);
    auto got = Drain();
    ASSERT_EQ(got.size(), 1u);
    // The last of the five positions wins: i = 4 gives 4, 8.
    EXPECT_EQ(At(got[0]), (Point{4, 8}));

    // Moves keep their place around clicks, so a drag ends where it ended.
    window().MoveMouse(1, 1);
    window().MoveMouse(2, 2);
    window().PressButton(MouseButton::Left, 2, 2);
    window().MoveMouse(3, 3);
    window().MoveMouse(9, 9);
    window().ReleaseButton(MouseButton::Left, 9, 9);
    got = Drain();
    // Six actions become four messages: the two moves before the press merge, and so do the two
    // after it. Merging across the press would move the start of the drag.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(At(got[2]), (Point{9, 9}));
    EXPECT_EQ(got[2].wParam, MK_LBUTTON);
    EXPECT_EQ(got[3].message, WM_LBUTTONUP);
}

TEST_F(WindowPump, ADrainTakesOnlyWhatArrivedBeforeIt) {
    // Input that keeps arriving while a drain runs waits for the next one,
    // so a flood of moves cannot hold the loop in one drain.
    struct Flood : Recorder {
        FakeWindow* w = nullptr;
        LRESULT OnMessage(uint32_t m, WPARAM wp, LPARAM lp) override {
            // Each move handled brings in another one pixel further right, so without a limit the
            // drain below would not end.
            if (m == WM_MOUSEMOVE) w->MoveMouse(XFromLParam(lp) + 1, 0);
            return Recorder::OnMessage(m, wp, lp);
        }
    } flood;
    flood.w = &window();
    // The procedure is fixed when the window is created, so putting Flood in place of the recorder
    // takes a new window.
    ASSERT_TRUE(Win().Destroy());
    ASSERT_TRUE(Win().Create("t", 1024, 768, &flood));
    window().MoveMouse(0, 0);
    for (int drain = 1; drain <= 3; ++drain) {
        flood.log.clear();
        Message m;
        while (Win().PeekMessage(&m)) Win().DispatchMessage(m);
        ASSERT_EQ(flood.log.size(), 1u);
        // Each drain takes the one move left by the drain before, so x reads 0, 1, 2.
        EXPECT_EQ(XFromLParam(flood.log[0].lParam), drain - 1);
    }
}

// A move carries the buttons held at that moment. When it lacks one the window believes is down,
// the window makes up the release and sends it ahead of the move; otherwise the game would go on
// dragging with no button pressed.
TEST_F(WindowPump, AReleaseNeverSeenEndsTheDragBeforeTheNextMove) {
    window().PressButton(MouseButton::Left, 100, 100);
    Drain();
    EXPECT_TRUE(window().MouseCaptured());
    // The host lost the release (made elsewhere); the next move has no button.
    InputEvent move;
    move.kind = InputEvent::Kind::Motion;
    move.x = 120;
    move.y = 100;
    move.buttons = 0;
    // Pushed as a raw event, because MoveMouse reports the buttons the fake still holds and would
    // hide the lost release.
    window().Push(move);
    auto got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_LBUTTONUP);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[1].wParam & MK_LBUTTON, 0u);
    EXPECT_FALSE(window().MouseCaptured());
}

// Some hosts send no repeats for modifiers, so the window makes them up from the clock: the first
// after kRepeatDelayMs, the next ones kRepeatIntervalMs apart.
TEST_F(WindowPump, HeldCtrlRepeatsAtTheKeyboardRateWithoutHostRepeats) {
    // Adds up the repeat counts instead of the messages, since one message may stand for several
    // repeats. Each must be a key-down of Ctrl marked as already held.
    auto repeats = [&](uint32_t advance) {
        clock().Advance(advance);
        int count = 0;
        for (const Message& m : Drain()) {
            EXPECT_EQ(m.message, WM_KEYDOWN);
            EXPECT_EQ(m.wParam, VK_CONTROL);
            EXPECT_NE(m.lParam & kKeyWasDownFlag, 0);
            count += static_cast<int>(m.lParam & 0xFFFF);
        }
        return count;
    };
    window().PressKey(VK_CONTROL);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_KEYDOWN}));
    // One millisecond short of the delay gives nothing, and the next millisecond brings the first
    // repeat.
    EXPECT_EQ(repeats(WindowBase::kRepeatDelayMs - 1), 0);
    EXPECT_EQ(repeats(1), 1);
    EXPECT_EQ(repeats(WindowBase::kRepeatIntervalMs), 1);
    // A long frame: one message whose repeat count covers the gap.
    EXPECT_EQ(repeats(WindowBase::kRepeatIntervalMs * 3), 3);
    window().ReleaseKey(VK_CONTROL);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_KEYUP}));
    EXPECT_EQ(repeats(1000), 0);

    // Focus lost: the release goes to another window; the repeat stops.
    window().PressKey(VK_CONTROL);
    Drain();
    window().SetFocused(false);
    // No release is ever seen here, so losing the focus must itself end the hold, or Ctrl would
    // repeat until pressed again.
    EXPECT_EQ(repeats(1000), 0);
}

// Made-up repeats are for modifiers alone, and one repeat from the host is enough to stop them for
// the held key. With both at work the key would repeat twice over.
TEST_F(WindowPump, HostRepeatsReplaceTheMadeUpOnes) {
    window().PressKey('A');  // not a modifier: the host's repeats only
    Drain();
    clock().Advance(2000);
    EXPECT_TRUE(Drain().empty());
    window().ReleaseKey('A');
    Drain();

    window().PressKey(VK_CONTROL);
    window().RepeatKey(VK_CONTROL);  // this host repeats modifiers
    EXPECT_EQ(Drain().size(), 2u);
    clock().Advance(2000);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowPump, CursorAndClicksMapThroughTheLetterbox) {
    struct Case {
        const char* what;
        Size buffer;
        bool fullScreen;
        Size desktop;
        Point window, buffered;
    };
    // On 1920 by 1080 the 1024 by 768 picture is scaled by 1.40625 to 1440 by 1080, with bars of
    // 240. Column 1679 is 1439 into the picture, which gives 1023. Column 239 lies one pixel
    // before it and must round down to -1; cutting towards zero would turn a click on the bar into
    // one on column 0.
    const Case cases[] = {
        {"windowed", {1024, 768}, false, {}, {512, 384}, {512, 384}},
        {"full screen 16:9, left edge", {1024, 768}, true, {1920, 1080}, {240, 0}, {0, 0}},
        {"full screen 16:9, last pixel", {1024, 768}, true, {1920, 1080}, {1679, 1079}, {1023, 767}},
        {"full screen 16:9, left bar", {1024, 768}, true, {1920, 1080}, {239, 540}, {-1, 384}},
        {"wide on 16:9", {1280, 768}, true, {1920, 1080}, {60, 540}, {0, 384}},
        {"wide on 16:10", {1280, 768}, true, {1680, 1050}, {840, 525}, {640, 384}},
        {"tall desktop", {1024, 768}, true, {1024, 1024}, {0, 128}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Win().SetBackBufferSize(c.buffer.width, c.buffer.height);
        if (c.fullScreen) {
            window().SetDesktopSize(c.desktop.width, c.desktop.height);
            Win().SetFullScreen();
        } else {
            Win().SetWindowed(c.buffer.width, c.buffer.height);
        }
        window().SetCursor(c.window.x, c.window.y);
        // The cursor query and the click's coordinates have to agree, including the negative
        // column on the bar, which must keep its sign when packed into lParam.
        EXPECT_EQ(Win().CursorPosition(), c.buffered);
        window().PressButton(MouseButton::Left, c.window.x, c.window.y);
        window().ReleaseButton(MouseButton::Left, c.window.x, c.window.y);
        auto got = Drain();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(At(got[0]), c.buffered);
    }
}

TEST(Letterbox, FitsCentredWithAspectKept) {
    EXPECT_EQ(LetterboxRect(1024, 768, 1024, 768), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(LetterboxRect(1920, 1080, 1024, 768), (Rect{240, 0, 1440, 1080}));
    // The width limits here: 1920 / 1280 is 1.5, so 768 becomes 1152 and the remaining 48 lines
    // are split into 24 above and 24 below.
    EXPECT_EQ(LetterboxRect(1920, 1200, 1280, 768), (Rect{0, 24, 1920, 1152}));
    // A window without width has no picture, and the empty rectangle stands for that.
    EXPECT_EQ(LetterboxRect(0, 768, 1024, 768), Rect{});
}

TEST_F(WindowPump, FlushDropsInputOnlyAndReturns) {
    window().PressKey(VK_RETURN);
    window().PressButton(MouseButton::Left, 1, 1);
    window().MoveMouse(2, 2);
    Win().PostMessage(kStreamTick, 0, 0);
    window().ReleaseButton(MouseButton::Left, 2, 2);
    Win().FlushInput();
    // The posted message lay between input events, so the flush has to pick events out of the
    // queue and not simply empty it.
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{kStreamTick}));
    // The press and its release were both dropped, yet the mouse must not stay captured.
    EXPECT_FALSE(window().MouseCaptured());
}

// An empty drain of an active window returns at once. When minimised it waits once for
// kIdleWaitMs, which the fake shows by moving its clock, so the main loop does not run flat out
// behind an icon.
TEST_F(WindowPump, MinimisedWindowWaitsInsteadOfSpinning) {
    uint32_t before = clock().TimeGetTime();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(window().IdleWaits(), 0);
    window().SetMinimized(true);
    EXPECT_FALSE(Win().IsActive());
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(window().IdleWaits(), 1);
    EXPECT_EQ(clock().TimeGetTime() - before, WindowBase::kIdleWaitMs);
    // Waiting input ends the wait at once.
    window().PostMessage(kStreamTick, 0, 0);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{kStreamTick}));
    // Still 1: with a message queued, the drain did not wait a second time.
    EXPECT_EQ(window().IdleWaits(), 1);
}

// The frame loop's idle wait: it lasts until a message comes, a held key's
// made-up repeat is due, or the time is up; quiet ticks never end it.
TEST_F(WindowPump, WaitEndsOnAMessageTheTimeOrAHeldKeysRepeat) {
    const uint32_t start = clock().TimeGetTime();
    Win().WaitMessage(100);
    EXPECT_EQ(clock().TimeGetTime() - start, 100u);
    EXPECT_TRUE(Drain().empty());

    window().PressButton(MouseButton::Left, 10, 10);
    const uint32_t clicked = clock().TimeGetTime();
    Win().WaitMessage(100);
    // Queued input ends the wait before any time passes. WaitMessage does not take the message,
    // which is why the drain that follows still finds it.
    EXPECT_EQ(clock().TimeGetTime(), clicked);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_LBUTTONDOWN}));
    window().ReleaseButton(MouseButton::Left, 10, 10);
    Drain();

    window().PressKey(VK_CONTROL);
    Drain();
    const uint32_t pressed = clock().TimeGetTime();
    // The limit lies far beyond the repeat delay, so the elapsed time shows that the held key
    // ended the wait. The drain then delivers the repeat as WM_KEYDOWN.
    Win().WaitMessage(10000);
    EXPECT_EQ(clock().TimeGetTime() - pressed, WindowBase::kRepeatDelayMs);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_KEYDOWN}));
    window().ReleaseKey(VK_CONTROL);
    Drain();
}

TEST_F(WindowPump, QuietTicksWaitForTheNextDrainAndCountAsOne) {
    const uint32_t start = clock().TimeGetTime();
    // Three quiet posts with no drain between them leave a single message, so ticks cannot pile up
    // while the game is busy.
    for (int i = 0; i < 3; ++i) Win().PostQuietMessage(kStreamTick, 0, 0);
    Win().WaitMessage(100);
    // The full 100 ms pass although a tick is queued, unlike with an ordinary message or input.
    EXPECT_EQ(clock().TimeGetTime() - start, 100u);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{kStreamTick}));
    // Behind input that came first, and taken again once drained.
    window().PressKey('A');
    Win().PostQuietMessage(kStreamTick, 0, 0);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_KEYDOWN, kStreamTick}));
    // Merging lasts until the queued tick is drained; after that a new one has to be accepted, or
    // the ticks would stop after the first.
    Win().PostQuietMessage(kStreamTick, 0, 0);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{kStreamTick}));
}

}  // namespace
