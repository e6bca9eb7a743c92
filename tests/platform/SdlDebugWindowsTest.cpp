// The real debug windows beside the real game window and device, on SDL's
// offscreen driver (the test environment). Input routing is driven under
// Xvfb by debugwin.test.sh.
#include <gtest/gtest.h>

#include "platform/Platform.h"

using namespace plat;

namespace {

class NoProc : public WindowProc {
public:
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override { return Win().DefWindowProc(m, w, l); }
};

class QuietProc : public DebugWindowProc {
public:
    void OnCommand(int) override {}
    void OnClick(int, int) override {}
    void OnClose() override {}
};

// "実行中" in CP932.
constexpr char kJapanese[] = "\x8e\xc0\x8d\x73\x92\x86";
constexpr uint32_t kGameColour = 0xFFC03020;

DebugWindowTemplate Template() {
    DebugWindowTemplate t;
    t.caption = kJapanese;
    t.clientWidth = 300;
    t.clientHeight = 200;
    t.controls = {
        {.id = 1, .kind = DebugControlKind::Static, .rect = {4, 4, 200, 16}, .text = kJapanese, .ellipsis = true},
        {.id = 2, .kind = DebugControlKind::Edit, .rect = {4, 30, 100, 20}, .text = "12"},
        {.id = 3, .kind = DebugControlKind::Button, .rect = {4, 60, 12, 120}, .text = kJapanese, .multiline = true},
    };
    return t;
}

class SdlDebugWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseReal();
        ASSERT_TRUE(Win().Create("debug windows test", 320, 240, &game_));
        Win().Show();
        ASSERT_TRUE(Graphics().Create(DeviceParams{.width = 320, .height = 240, .waitForRefresh = false}));
        view_ = DebugWins().Create(Template(), &proc_);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        if (view_) DebugWins().Destroy(view_);
        Graphics().Release();
        Win().Destroy();
        UseFakes();
    }

    NoProc game_;
    QuietProc proc_;
    DebugWindowView* view_ = nullptr;
};

TEST_F(SdlDebugWindowsTest, TextsRectAndShownStateRoundTrip) {
    EXPECT_EQ(view_->GetText(1), kJapanese);
    EXPECT_EQ(view_->GetText(2), "12");
    view_->SetText(2, kJapanese);
    EXPECT_EQ(view_->GetText(2), kJapanese);  // through the field's UTF-8 and back
    EXPECT_EQ(view_->GetText(99), "");
    view_->SetText(99, "nothing");           // no such control: ignored

    EXPECT_FALSE(view_->IsWindowShown());
    view_->ShowWindow(true);
    EXPECT_TRUE(view_->IsWindowShown());
    const DebugWindowRect at{30, 40, 300, 100};
    view_->SetRect(at);
    const DebugWindowRect got = view_->GetRect();
    EXPECT_EQ(got.x, at.x);
    EXPECT_EQ(got.y, at.y);
    EXPECT_EQ(got.width, at.width);
    EXPECT_EQ(got.height, at.height);
    EXPECT_TRUE(view_->IsOnScreen(0, 0));
    EXPECT_FALSE(view_->IsOnScreen(-100000, -100000));

    EXPECT_EQ(DebugWins().Create(DebugWindowTemplate{}, &proc_), nullptr);  // no client area
}

// The debug windows draw with a GL context of their own between the game's
// frames; the game's device draws and reads back its own picture all along.
TEST_F(SdlDebugWindowsTest, DrawingThemLeavesTheGameDeviceDrawing) {
    view_->ShowWindow(true);
    GraphicsDevice& g = Graphics();
    for (int frame = 0; frame < 3; ++frame) {
        view_->SetText(1, frame % 2 ? kJapanese : "row");
        DebugWins().Draw();
        g.BeginScene();
        g.Clear(kClearColour, kGameColour, 1.0f, 0);
        g.EndScene();
        DebugWins().Draw();
        LockedRect rect;
        int w = 0, h = 0;
        ASSERT_TRUE(g.LockBackBuffer(&rect, &w, &h));
        ASSERT_EQ(w, 320);
        EXPECT_EQ(rect.Row(h / 2)[w / 2] & 0xFFFFFF, kGameColour & 0xFFFFFF) << "frame " << frame;
        g.UnlockBackBuffer();
        EXPECT_TRUE(g.Present());
    }
}

}  // namespace
