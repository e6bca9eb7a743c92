#pragma once
// What a window backend reports: input as the windowing system gives it,
// before it becomes Win32 messages. Platform-internal (backends and fakes).
#include <cstdint>

#include "platform/Win32Messages.h"

namespace plat {

enum class MouseButton : int { Left = 1, Middle = 2, Right = 3 };

// Bit of a button in InputEvent::buttons.
constexpr uint32_t ButtonMask(MouseButton b) { return 1u << (static_cast<int>(b) - 1); }

struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        Motion,
        Wheel,
        Close,        // the caption's close box or a request to quit
        FocusGained,
        FocusLost,
        Posted,       // a message from PostMessage
    };
    Kind kind = Kind::Posted;
    uint32_t key = 0;        // virtual-key code
    uint32_t scancode = 0;   // host scan code (low byte goes into lParam)
    bool repeat = false;     // the system's own auto-repeat
    bool alt = false;        // modifiers held with this event
    bool ctrl = false;
    bool shift = false;
    MouseButton button = MouseButton::Left;
    uint32_t buttons = 0;    // held buttons (Motion), ButtonMask bits
    int x = 0;               // window pixels
    int y = 0;
    float wheel = 0;         // notches; positive turns away from the user
    uint32_t message = 0;    // Posted
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

}  // namespace plat
