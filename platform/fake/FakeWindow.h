#pragma once
// A window without a windowing system: tests script what the user does
// (keys, buttons, moves, wheel, close box, focus, minimising) and the
// messages come out of the same translation as on the real window.
#include <mutex>
#include <string>
#include <vector>

#include "platform/WindowBase.h"

namespace plat {

class FakeWindow : public WindowBase {
public:
    bool Create(std::string_view captionCp932, int clientWidth, int clientHeight,
                WindowProc* procedure) override;
    void Show() override { shown_ = true; }
    void Focus() override { focused_ = true; }
    bool SetIcon(const uint32_t* argb, int width, int height) override;
    void DetachInputMethod() override { inputMethodDetached_ = true; }
    void SetWindowed(int clientWidth, int clientHeight) override;
    bool SetFullScreen() override {
        fullScreen_ = !refuseFullScreen;
        return fullScreen_;
    }
    bool IsFullScreen() const override { return fullScreen_; }
    bool IsActive() override { return Exists() && shown_ && focused_ && !minimized_; }

    // The user, in order. Keys are virtual-key codes; the fake keeps the
    // modifier and button state a real keyboard and mouse would report.
    void Push(const InputEvent& event);  // any event as it stands
    void PressKey(uint32_t key);
    void RepeatKey(uint32_t key);        // the host's own auto-repeat
    void ReleaseKey(uint32_t key);
    void PressButton(MouseButton button, int x, int y);
    void ReleaseButton(MouseButton button, int x, int y);
    void MoveMouse(int x, int y);
    void TurnWheel(float notches);
    void ClickCloseBox();
    void SetFocused(bool focused);
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    // A windowing system that will not make the window full screen.
    bool refuseFullScreen = false;
    // The window's size while full screen (the desktop).
    void SetDesktopSize(int width, int height) { desktop_ = {width, height}; }
    // The cursor without an event (as GetCursorPos sees it), window pixels.
    void SetCursor(int x, int y) { cursor_ = {x, y}; }

    // What the program did.
    const std::string& Caption() const { return caption_; }
    bool Shown() const { return shown_; }
    bool InputMethodDetached() const { return inputMethodDetached_; }
    bool MouseCaptured() const { return captured_; }
    Size ClientSize() const { return client_; }
    Size IconSize() const { return icon_; }
    int IdleWaits() const { return idleWaits_; }

protected:
    void PollEvents(std::vector<InputEvent>* out, uint32_t waitMs) override;
    void PushEvent(const InputEvent& event) override { Push(event); }
    Size WindowPixelSize() override { return fullScreen_ ? desktop_ : client_; }
    Point NativeCursor() override { return cursor_; }
    void CaptureMouse(bool on) override { captured_ = on; }
    bool IsIdle() override { return shown_ && minimized_; }
    void HideNative() override { shown_ = false; }

private:
    InputEvent WithState(InputEvent::Kind kind) const;
    void PushKey(InputEvent::Kind kind, uint32_t key, bool repeat);
    void SetModifier(uint32_t key, bool down);

    std::mutex mutex_;
    std::vector<InputEvent> pending_;
    std::string caption_;
    Size client_;
    Size desktop_{1920, 1080};
    Size icon_;
    Point cursor_;
    uint32_t buttons_ = 0;
    bool alt_ = false;
    bool ctrl_ = false;
    bool shift_ = false;
    bool shown_ = false;
    bool focused_ = false;
    bool minimized_ = false;
    bool fullScreen_ = false;
    bool captured_ = false;
    bool inputMethodDetached_ = false;
    int idleWaits_ = 0;
};

}  // namespace plat
