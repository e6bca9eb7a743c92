// The real window on SDL's offscreen driver (the test environment), and the
// host key table.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/gl/GlWindow.h"

using namespace plat;

namespace {

class NullProc : public WindowProc {
public:
    // WM_CLOSE is left to the default procedure, which is what destroys the window; WM_DESTROY
    // then arrives here and sets the flag the test reads.
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override {
        last = m;
        if (m == kTick) ++ticks;
        if (m == WM_DESTROY) destroyed = true;
        return m == kTick || m == WM_DESTROY ? 0 : Win().DefWindowProc(m, w, l);
    }
    static constexpr uint32_t kTick = WM_APP + 1;
    uint32_t last = 0;
    int ticks = 0;
    bool destroyed = false;
};

// UseReal has to come before Win(), so that the reference taken is to the real window. The test
// then follows one window from creation through posted messages to its close, and hands the fakes
// back at the end.
TEST(SdlWindow, OpensShowsTakesPostedMessagesAndCloses) {
    UseReal();
    NullProc proc;
    Window& w = Win();
    // Japanese caption: "ブランブルウェイ" in CP932.
    ASSERT_TRUE(w.Create("\x83\x75\x83\x89\x83\x93\x83\x75\x83\x8B\x83\x45\x83\x46\x83\x43", 1024, 768, &proc));
    // One window at a time: a second Create fails and the first stays in use, as the rest of the
    // test shows.
    EXPECT_FALSE(w.Create("again", 1024, 768, &proc));
    EXPECT_NE(gl::GameGlWindow(), nullptr);
    w.DetachInputMethod();
    w.Show();
    w.Focus();
    EXPECT_TRUE(w.IsActive());
    const uint32_t icon[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    EXPECT_TRUE(w.SetIcon(icon, 2, 2));

    w.PostMessage(NullProc::kTick, 0, 0);
    w.PostMessage(NullProc::kTick, 0, 0);
    Message m;
    // The limit of 100 rounds lets a lost message fail the count below instead of looping for
    // ever. Both ticks must arrive, as ordinary posts of the same message are not merged.
    for (int drain = 0; drain < 100 && proc.ticks < 2; ++drain) {
        while (w.PeekMessage(&m)) w.DispatchMessage(m);
    }
    EXPECT_EQ(proc.ticks, 2);

    w.PostMessage(WM_CLOSE, 0, 0);
    // The window may vanish during a dispatch, so Exists is asked again before each round.
    for (int drain = 0; drain < 100 && w.Exists(); ++drain) {
        while (w.PeekMessage(&m)) w.DispatchMessage(m);
    }
    EXPECT_TRUE(proc.destroyed);
    EXPECT_FALSE(w.Exists());
    UseFakes();
    EXPECT_EQ(gl::GameGlWindow(), nullptr);
}

// SDL key codes: printable keys are their character, the others their USB
// HID usage with bit 30 set.
constexpr int32_t Hid(int usage) { return usage | (1 << 30); }

// Each row pairs a key code with its scancode. Left and right modifiers share one virtual key, and
// both Enter keys give VK_RETURN. Letters change case on the way: 'a' (97) becomes 'A' (65).
// Digits cannot be counted up from the scancode of '0', since USB numbers '0' as 39, just after
// '9' at 38.
TEST(SdlKeys, MapToWin32VirtualKeys) {
    const struct {
        const char* key;
        int32_t keycode;
        uint32_t scancode;
        uint32_t vk;
    } cases[] = {
        {"Enter", '\r', 40, VK_RETURN},
        {"keypad Enter", Hid(88), 88, VK_RETURN},
        {"left Shift", Hid(225), 225, VK_SHIFT},
        {"right Shift", Hid(229), 229, VK_SHIFT},
        {"left Ctrl", Hid(224), 224, VK_CONTROL},
        {"right Ctrl", Hid(228), 228, VK_CONTROL},
        {"Escape", 27, 41, VK_ESCAPE},
        {"Space", ' ', 44, VK_SPACE},
        {"Page Up", Hid(75), 75, VK_PRIOR},
        {"Page Down", Hid(78), 78, VK_NEXT},
        {"Left", Hid(80), 80, VK_LEFT},
        {"Up", Hid(82), 82, VK_UP},
        {"Right", Hid(79), 79, VK_RIGHT},
        {"Down", Hid(81), 81, VK_DOWN},
        {"a", 'a', 4, 'A'},
        {"z", 'z', 29, 'Z'},
        {"0", '0', 39, '0'},
        {"9", '9', 38, '9'},
        {"F1", Hid(58), 58, VK_F1},
        {"F10", Hid(67), 67, VK_F10},
        {"F12", Hid(69), 69, VK_F1 + 11},
        {"keypad 7", Hid(95), 95, VK_NUMPAD0 + 7},
        {"Alt", Hid(226), 226, VK_MENU},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::VirtualKeyFromSdl(c.keycode, c.scancode), c.vk) << c.key;
    }
}

TEST(SdlKeys, UnknownKeysGetDistinctCodesClearOfTheInputCodes) {
    // Katakana/Hiragana (HID 136), Muhenkan (139), a key with no keycode.
    const uint32_t a = sdl::VirtualKeyFromSdl(Hid(136), 136);
    const uint32_t b = sdl::VirtualKeyFromSdl(Hid(139), 139);
    const uint32_t c = sdl::VirtualKeyFromSdl(0, 0);
    // Unknown keys still need a code, but 0, 1, 2 and 275 to 277 are taken and must not come out,
    // or an unmapped key would pass for one of those inputs.
    for (uint32_t vk : {a, b, c}) {
        EXPECT_NE(vk, 0u);
        EXPECT_NE(vk, 1u);
        EXPECT_NE(vk, 2u);
        EXPECT_TRUE(vk < 275 || vk > 277) << vk;
    }
    // Two unknown keys must stay apart, so that one can be told from the other.
    EXPECT_NE(a, b);
}

}  // namespace
