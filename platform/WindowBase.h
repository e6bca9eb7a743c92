#pragma once
// What every window backend shares: turning its input events into Win32
// messages (key repeat, Alt and F10, mouse-move coalescing, letterboxed
// coordinates), the drains of the queue and the default procedure.
// Platform-internal: the engine sees plat::Window.
#include <deque>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/Window.h"

namespace plat {

class WindowBase : public Window {
public:
    // Key repeat where the host does not repeat a key itself (Ctrl, Shift):
    // the common keyboard default of a half-second delay and 30 per second.
    static constexpr uint32_t kRepeatDelayMs = 500;
    static constexpr uint32_t kRepeatIntervalMs = 33;
    // How long an empty drain waits for input while the window is minimised.
    static constexpr uint32_t kIdleWaitMs = 50;

    bool Exists() const override { return exists_; }
    bool Destroy() override;
    void SetBackBufferSize(int width, int height) override;
    Size BackBufferSize() const override { return backBuffer_; }
    Point CursorPosition() override;

    bool PeekMessage(Message* out) override;
    void WaitMessage(uint32_t timeoutMs) override;
    LRESULT DispatchMessage(const Message& message) override;
    LRESULT SendMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostQuietMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void FlushInput() override;

protected:
    // A backend calls this once its window exists.
    void Attach(WindowProc* procedure, int clientWidth, int clientHeight);

    // Appends the events waiting now; when there are none and waitMs > 0,
    // first waits up to that long for one.
    virtual void PollEvents(std::vector<InputEvent>* out, uint32_t waitMs) = 0;
    // Queues an event for the next poll; safe from any thread.
    virtual void PushEvent(const InputEvent& event) = 0;
    // The window's size in the units of event coordinates.
    virtual Size WindowPixelSize() = 0;
    // The cursor relative to the window's client area.
    virtual Point NativeCursor() = 0;
    virtual void CaptureMouse(bool on) = 0;
    // Shown by the program but minimised or hidden by the user.
    virtual bool IsIdle() = 0;
    virtual void HideNative() = 0;

private:
    struct Repeat {
        bool active = false;
        bool synthesize = false;  // the host does not repeat this key
        uint32_t key = 0;
        uint32_t scancode = 0;
        uint32_t next = 0;        // clock time of the next repeat
    };

    void TakeEvents(uint32_t waitMs);
    void Translate(const InputEvent& e, uint32_t now);
    void OnKeyDown(const InputEvent& e, uint32_t now);
    void OnKeyUp(const InputEvent& e);
    void OnButton(const InputEvent& e, bool down);
    void OnMotion(const InputEvent& e);
    void OnWheel(const InputEvent& e);
    void AddDueRepeat(uint32_t now);
    uint32_t MsToRepeat(uint32_t now, uint32_t limit) const;
    void Queue(uint32_t message, WPARAM wParam, LPARAM lParam);
    WPARAM MouseKeys(const InputEvent& e) const;
    LPARAM ClientPoint(int x, int y);
    Point ToBuffer(Point window);

    WindowProc* proc_ = nullptr;
    bool exists_ = false;
    bool draining_ = false;
    bool menuArmed_ = false;   // Alt or F10 pressed alone so far
    bool alt_ = false;         // Alt held, as the last key event said
    uint32_t held_ = 0;        // mouse buttons held (ButtonMask bits)
    Size backBuffer_;
    Repeat repeat_;
    std::deque<Message> queue_;
    std::vector<Message> quiet_;  // posted quietly, taken with the next drain
    std::vector<InputEvent> events_;
};

}  // namespace plat
