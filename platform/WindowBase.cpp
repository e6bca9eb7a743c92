/*
 * Turns a backend's input events into Win32-style messages and hands them to the window procedure.
 * TakeEvents is the intake behind PeekMessage, WaitMessage and FlushInput: it polls the backend,
 * translates the events into queue_, then adds a key repeat that has come due and the quiet
 * messages. DispatchMessage passes a message to the procedure, which may fall back on
 * DefWindowProc, and that can send further messages in turn. A backend has to call Attach first,
 * because Queue and SendMessage do nothing while exists_ is false.
 */
#include "platform/WindowBase.h"

#include <algorithm>
#include <cmath>

#include "platform/EndSignals.h"
#include "platform/Letterbox.h"
#include "platform/Platform.h"

namespace plat {
namespace {

bool IsInputMessage(uint32_t m) {
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
}

bool IsMenuKey(WPARAM key) { return key == VK_MENU || key == VK_F10; }

// Down and up messages of each button, indexed by MouseButton - 1.
constexpr uint32_t kButtonDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
constexpr uint32_t kButtonUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};

// The count saturates at 0xFFFF so that it cannot spill into the scan code bits; count 1 with scan
// code 0x1D gives 0x001D0001.
uint32_t KeyParam(uint32_t count, uint32_t scancode) {
    return std::min<uint32_t>(count, 0xFFFF) | ((scancode & 0xFF) << 16);
}

}  // namespace

void WindowBase::Attach(WindowProc* procedure, int clientWidth, int clientHeight) {
    proc_ = procedure;
    exists_ = true;
    draining_ = false;
    menuArmed_ = false;
    alt_ = false;
    held_ = 0;
    backBuffer_ = {clientWidth, clientHeight};
    repeat_ = {};
    queue_.clear();
}

bool WindowBase::Destroy() {
    if (!exists_) return false;
    // Cleared before the procedure hears of it, so a Destroy called from its WM_DESTROY handler
    // returns false instead of recursing.
    exists_ = false;
    queue_.clear();
    repeat_ = {};
    if (held_) CaptureMouse(false);
    held_ = 0;
    HideNative();
    // Called directly because SendMessage already returns 0 once exists_ is false.
    if (proc_) proc_->OnMessage(WM_DESTROY, 0, 0);
    return true;
}

void WindowBase::SetBackBufferSize(int width, int height) { backBuffer_ = {width, height}; }

Point WindowBase::ToBuffer(Point window) {
    Size size = WindowPixelSize();
    Rect box = LetterboxRect(size.width, size.height, backBuffer_.width, backBuffer_.height);
    return WindowToBuffer(box, backBuffer_.width, backBuffer_.height, window);
}

Point WindowBase::CursorPosition() { return ToBuffer(NativeCursor()); }

bool WindowBase::PeekMessage(Message* out) {
    // draining_ limits a drain to one poll. With three events waiting, the first call polls, three
    // calls return messages, the fourth returns false and the fifth polls again.
    if (queue_.empty() && !draining_) {
        draining_ = true;
        TakeEvents(IsIdle() ? kIdleWaitMs : 0);
    }
    if (queue_.empty()) {
        draining_ = false;
        return false;
    }
    *out = queue_.front();
    queue_.pop_front();
    return true;
}

void WindowBase::WaitMessage(uint32_t timeoutMs) {
    if (!exists_ || !queue_.empty()) return;
    // A wait is cut short at the next synthesized repeat. When that is already due the result is 0
    // and nothing is polled; the next drain adds the repeat.
    const uint32_t wait = MsToRepeat(Time().TimeGetTime(), timeoutMs);
    if (wait > 0) TakeEvents(wait);
}

void WindowBase::FlushInput() {
    // Polling first also catches input the backend still holds, and translating it keeps held_ and
    // repeat_ up to date although the messages are then dropped.
    TakeEvents(0);
    std::erase_if(queue_, [](const Message& m) { return IsInputMessage(m.message); });
}

void WindowBase::TakeEvents(uint32_t waitMs) {
    events_.clear();
    // Without a window the poll still runs, but does not wait, and its events are discarded.
    PollEvents(&events_, exists_ ? waitMs : 0);
    if (!exists_) return;
    if (TakeEndRequest()) events_.push_back({.kind = InputEvent::Kind::Close});
    uint32_t now = Time().TimeGetTime();
    for (const InputEvent& e : events_) Translate(e, now);
    // Comes after the translation so that a key-up in this batch ends the repeat before another
    // one is made.
    AddDueRepeat(now);
    Timers().PostDue(now);
    // Quiet messages go in last, after PostDue, so that ticks posted there still belong to this
    // drain.
    queue_.insert(queue_.end(), quiet_.begin(), quiet_.end());
    quiet_.clear();
}

LRESULT WindowBase::DispatchMessage(const Message& m) { return SendMessage(m.message, m.wParam, m.lParam); }

LRESULT WindowBase::SendMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!exists_ || !proc_) return 0;
    return proc_->OnMessage(message, wParam, lParam);
}

void WindowBase::PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    InputEvent e;
    e.kind = InputEvent::Kind::Posted;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    // Going through PushEvent keeps other threads away from queue_; the message enters it in
    // Translate, in order with the input around it.
    PushEvent(e);
}

void WindowBase::PostQuietMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Only the message number is compared: the one already waiting keeps its parameters and the
    // new ones are dropped.
    if (std::none_of(quiet_.begin(), quiet_.end(), [&](const Message& m) { return m.message == message; }))
        quiet_.push_back({message, wParam, lParam});
}

LRESULT WindowBase::DefWindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & kKeyAltFlag)) {
                // Disarmed so that releasing Alt afterwards does not also ask for the menu.
                menuArmed_ = false;
                SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (IsMenuKey(wParam)) {
                // Repeats of a held Alt must not arm again, or Alt plus a letter would still count
                // as a lone Alt on release.
                if (!(lParam & kKeyWasDownFlag)) menuArmed_ = true;
            } else {
                // Alt with another key asks for a menu mnemonic.
                menuArmed_ = false;
                SendMessage(WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            }
            return 0;
        case WM_SYSKEYUP:
            if (IsMenuKey(wParam) && menuArmed_) {
                menuArmed_ = false;
                SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command, so 0xF063 counts as SC_CLOSE too.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE, 0, 0);
            return 0;  // the window has no menu: SC_KEYMENU does nothing
        case WM_CLOSE:
            Destroy();
            return 0;
        default:
            return 0;
    }
}

void WindowBase::Translate(const InputEvent& e, uint32_t now) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: OnKeyDown(e, now); break;
        case K::KeyUp: OnKeyUp(e); break;
        case K::ButtonDown: OnButton(e, true); break;
        case K::ButtonUp: OnButton(e, false); break;
        case K::Motion: OnMotion(e); break;
        case K::Wheel: OnWheel(e); break;
        case K::Close: Queue(WM_CLOSE, 0, 0); break;
        case K::FocusGained: break;
        case K::FocusLost: repeat_ = {}; break;  // the key-up goes elsewhere
        case K::Posted: Queue(e.message, e.wParam, e.lParam); break;
    }
}

void WindowBase::OnKeyDown(const InputEvent& e, uint32_t now) {
    alt_ = e.alt;
    uint32_t l = KeyParam(1, e.scancode) | (e.alt ? kKeyAltFlag : 0);
    if (e.repeat) {
        // The host repeats this key after all: use its rate.
        if (repeat_.active && repeat_.key == e.key) repeat_.synthesize = false;
        l |= kKeyWasDownFlag;
    } else {
        // Like Windows, only the key pressed last repeats.
        repeat_.active = true;
        // Other keys rely on the repeat events of the host; only these two start out with repeats
        // made in AddDueRepeat.
        repeat_.synthesize = (e.key == VK_CONTROL || e.key == VK_SHIFT);
        repeat_.key = e.key;
        repeat_.scancode = e.scancode;
        repeat_.next = now + kRepeatDelayMs;
    }
    bool sys = e.alt || e.key == VK_F10;
    Queue(sys ? WM_SYSKEYDOWN : WM_KEYDOWN, e.key, l);
}

void WindowBase::OnKeyUp(const InputEvent& e) {
    alt_ = e.alt;
    // The key itself is tested as well, since Alt may no longer be reported as held when it is
    // released. DefWindowProc needs the WM_SYSKEYUP to notice a lone Alt.
    bool altKey = e.alt || e.key == VK_MENU;
    uint32_t l = KeyParam(1, e.scancode) | kKeyWasDownFlag | kKeyReleaseFlag | (altKey ? kKeyAltFlag : 0);
    // Letting go of an earlier key leaves the repeat of the later one running.
    if (repeat_.active && repeat_.key == e.key) repeat_ = {};
    bool sys = altKey || e.key == VK_F10;
    Queue(sys ? WM_SYSKEYUP : WM_KEYUP, e.key, l);
}

void WindowBase::AddDueRepeat(uint32_t now) {
    if (!repeat_.active || !repeat_.synthesize) return;
    // The signed difference stays right when the 32-bit clock wraps: now 0xFFFFFFF0 and next 0x10
    // give -32, not yet due.
    if (static_cast<int32_t>(now - repeat_.next) < 0) return;
    // One message for every interval that has passed, as its repeat count.
    uint32_t count = 1 + (now - repeat_.next) / kRepeatIntervalMs;
    // Advancing by whole intervals keeps the rhythm and puts next beyond now. With next 1500 and
    // now 1570, count is 3 and next becomes 1599.
    repeat_.next += count * kRepeatIntervalMs;
    uint32_t l = KeyParam(count, repeat_.scancode) | kKeyWasDownFlag | (alt_ ? kKeyAltFlag : 0);
    Queue(alt_ ? WM_SYSKEYDOWN : WM_KEYDOWN, repeat_.key, l);
}

// A repeat this window makes itself comes with no event to wake a wait.
uint32_t WindowBase::MsToRepeat(uint32_t now, uint32_t limit) const {
    if (!repeat_.active || !repeat_.synthesize) return limit;
    const int32_t due = static_cast<int32_t>(repeat_.next - now);
    return due <= 0 ? 0 : std::min(limit, static_cast<uint32_t>(due));
}

void WindowBase::OnButton(const InputEvent& e, bool down) {
    uint32_t mask = ButtonMask(e.button);
    // Updated before MouseKeys runs, so a button's own flag is set in its down message and absent
    // from its up message.
    held_ = down ? (held_ | mask) : (held_ & ~mask);
    // Captured while a button is held, so that its release is seen even
    // outside the window.
    CaptureMouse(held_ != 0);
    int index = static_cast<int>(e.button) - 1;
    Queue(down ? kButtonDown[index] : kButtonUp[index], MouseKeys(e), ClientPoint(e.x, e.y));
}

void WindowBase::OnMotion(const InputEvent& e) {
    // A release the host never reported (made while the mouse was elsewhere)
    // arrives before the move, so that no drag stays held.
    for (MouseButton b : kButtons) {
        if ((held_ & ButtonMask(b)) && !(e.buttons & ButtonMask(b))) {
            // The copy takes position and modifiers from the move, so the late release is reported
            // where the mouse is now.
            InputEvent up = e;
            up.kind = InputEvent::Kind::ButtonUp;
            up.button = b;
            OnButton(up, false);
        }
    }
    WPARAM w = MouseKeys(e);
    LPARAM l = ClientPoint(e.x, e.y);
    // Only a move at the very end of the queue is overwritten; a click between two moves keeps its
    // place and both moves survive.
    if (!queue_.empty() && queue_.back().message == WM_MOUSEMOVE) {
        queue_.back().wParam = w;
        queue_.back().lParam = l;
        return;
    }
    Queue(WM_MOUSEMOVE, w, l);
}

void WindowBase::OnWheel(const InputEvent& e) {
    if (e.wheel == 0) return;  // a horizontal scroll only
    long delta = std::lround(e.wheel * WHEEL_DELTA);
    if (delta == 0) delta = e.wheel > 0 ? 1 : -1;  // a fine step keeps its direction
    // The delta must fit the signed high word or its sign would flip: 300 notches make 36000,
    // which is cut to 32767.
    delta = std::clamp(delta, -32768L, 32767L);
    Queue(WM_MOUSEWHEEL, MakeWParam(static_cast<unsigned>(MouseKeys(e)), static_cast<unsigned>(delta)),
          ClientPoint(e.x, e.y));
}

void WindowBase::Queue(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (exists_) queue_.push_back({message, wParam, lParam});
}

WPARAM WindowBase::MouseKeys(const InputEvent& e) const {
    WPARAM w = 0;
    // Button flags come from held_, which OnButton maintains, while Shift and Ctrl are taken from
    // the event.
    if (held_ & ButtonMask(MouseButton::Left)) w |= MK_LBUTTON;
    if (held_ & ButtonMask(MouseButton::Right)) w |= MK_RBUTTON;
    if (held_ & ButtonMask(MouseButton::Middle)) w |= MK_MBUTTON;
    if (e.shift) w |= MK_SHIFT;
    if (e.ctrl) w |= MK_CONTROL;
    return w;
}

LPARAM WindowBase::ClientPoint(int x, int y) {
    Point p = ToBuffer({x, y});
    return MakeLParam(p.x, p.y);
}

}  // namespace plat
