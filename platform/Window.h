#pragma once
// The game window and its message queue, in the shape of a Win32 window:
// messages, wParam/lParam packing and key codes as in Win32Messages.h.
//
// Typical use (the entry and main loop):
//   plat::Window& w = plat::Win();
//   w.Create(title, 1024, 768, &procedure);   // hidden, centred
//   w.DetachInputMethod(); w.Show(); w.Focus();
//   plat::Message m;
//   while (w.PeekMessage(&m)) w.DispatchMessage(m);   // one drain
//   ... run one frame, drain again ...
// The procedure passes every message it does not handle to DefWindowProc,
// which gives the Win32 defaults: Alt+F4 closes (WM_SYSCOMMAND SC_CLOSE,
// WM_CLOSE, then WM_DESTROY sent during Destroy), a lone Alt or F10 sends
// WM_SYSCOMMAND SC_KEYMENU, WM_CLOSE destroys the window.
//
// Messages the queue produces: WM_KEYDOWN/WM_KEYUP (key-down repeats while a
// key is held; a held Ctrl or Shift repeats even where the windowing system
// does not repeat modifiers), WM_SYSKEYDOWN/WM_SYSKEYUP for keys pressed with
// Alt and for F10, WM_LBUTTON*/WM_RBUTTON*/WM_MBUTTON* DOWN and UP (never
// double clicks), WM_MOUSEMOVE (consecutive moves coalesced into one, wParam
// MK_* flags), WM_MOUSEWHEEL (vertical only; high word of wParam the signed
// delta in WHEEL_DELTA units per notch), WM_CLOSE for the close box, and
// whatever PostMessage posted (the stream timer's 0x8001). There are no
// character messages, so nothing needs translating. Mouse coordinates in
// lParam are back-buffer pixels (see Letterbox.h).
#include <cstdint>
#include <string_view>

#include "platform/Letterbox.h"
#include "platform/Win32Messages.h"

namespace plat {

struct Message {
    uint32_t message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The program's window procedure.
class WindowProc {
public:
    virtual ~WindowProc() = default;
    virtual LRESULT OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

class Window {
public:
    virtual ~Window() = default;

    // One captioned, non-resizable window whose client area is the given
    // size, centred on the desktop and still hidden. The caption is CP932.
    // False when the window cannot be made (or one exists already).
    virtual bool Create(std::string_view captionCp932, int clientWidth, int clientHeight,
                        WindowProc* procedure) = 0;
    virtual bool Exists() const = 0;
    virtual void Show() = 0;
    virtual void Focus() = 0;
    // Sends WM_DESTROY and drops every queued message. False (and nothing
    // sent) when there is no window. The window's drawing surface stays until
    // the service itself goes, so a graphics device can still be released.
    virtual bool Destroy() = 0;
    // Icon from 32-bit 0xAARRGGBB pixels, rows top-down.
    virtual bool SetIcon(const uint32_t* argb, int width, int height) = 0;
    // No input method (text composition) on the window.
    virtual void DetachInputMethod() = 0;

    // Screen placement. The back buffer is what the device presents, scaled
    // and letterboxed into the window; the cursor maps back through it.
    virtual void SetBackBufferSize(int width, int height) = 0;
    virtual Size BackBufferSize() const = 0;
    // Leaves full screen, sizes the client area and centres the window.
    virtual void SetWindowed(int clientWidth, int clientHeight) = 0;
    // Full screen on the desktop's own mode (the display mode never changes).
    // False when the windowing system refuses it.
    virtual bool SetFullScreen() = 0;
    virtual bool IsFullScreen() const = 0;

    // True while the window exists, is shown and has the keyboard focus.
    virtual bool IsActive() = 0;
    // The cursor in back-buffer pixels, also when it lies outside the window.
    virtual Point CursorPosition() = 0;

    // Removes the next message; false when this drain is over. One drain
    // takes what has arrived when it starts (it never spins on a stream of
    // input); the next call after false starts the next drain. While the
    // window is minimised or hidden an empty drain first waits a little for
    // input, so that a loop of drains and frames does not burn a core.
    virtual bool PeekMessage(Message* out) = 0;
    // Returns once a message is queued or timeoutMs has passed, whichever
    // comes first; a held key's next repeat ends the wait too.
    virtual void WaitMessage(uint32_t timeoutMs) = 0;
    virtual LRESULT DispatchMessage(const Message& message) = 0;
    virtual LRESULT SendMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT DefWindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues a message for the procedure; safe from any thread.
    virtual void PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // A tick that can wait, from the main thread (the timers post theirs as
    // the window takes its events): it ends no WaitMessage and is taken with
    // the next drain, and one of its number already waiting is not queued
    // again.
    virtual void PostQuietMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // Drops the key and mouse messages waiting now; posted messages stay.
    virtual void FlushInput() = 0;
};

}  // namespace plat
