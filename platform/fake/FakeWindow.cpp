/*
 * Turns scripted user actions into input events and hands them over in batches. An action first
 * updates the cursor, button or modifier state it concerns, and WithState then copies the whole
 * state into the event, so the event shows how things stand after the action. Push queues it, and
 * PollEvents empties the queue in order. The mutex covers the queue, while the cursor, button and
 * modifier state is changed without it.
 */
#include "platform/fake/FakeWindow.h"

#include "platform/Platform.h"

namespace plat {

bool FakeWindow::Create(std::string_view captionCp932, int clientWidth, int clientHeight,
                        WindowProc* procedure) {
    if (Exists() || clientWidth <= 0 || clientHeight <= 0) return false;
    caption_.assign(captionCp932);
    client_ = {clientWidth, clientHeight};
    // A window created again starts hidden, unfocused and windowed, however the last one was left.
    shown_ = false;
    focused_ = false;
    fullScreen_ = false;
    Attach(procedure, clientWidth, clientHeight);
    return true;
}

bool FakeWindow::SetIcon(const uint32_t* argb, int width, int height) {
    if (!Exists() || !argb || width <= 0 || height <= 0) return false;
    // Only the size is recorded; the pixels are not read.
    icon_ = {width, height};
    return true;
}

void FakeWindow::SetWindowed(int clientWidth, int clientHeight) {
    fullScreen_ = false;
    client_ = {clientWidth, clientHeight};
}

void FakeWindow::Push(const InputEvent& event) {
    std::lock_guard lock(mutex_);
    pending_.push_back(event);
}

InputEvent FakeWindow::WithState(InputEvent::Kind kind) const {
    InputEvent e;
    e.kind = kind;
    e.alt = alt_;
    e.ctrl = ctrl_;
    e.shift = shift_;
    e.buttons = buttons_;
    e.x = cursor_.x;
    e.y = cursor_.y;
    return e;
}

void FakeWindow::SetModifier(uint32_t key, bool down) {
    if (key == VK_MENU) alt_ = down;
    if (key == VK_CONTROL) ctrl_ = down;
    if (key == VK_SHIFT) shift_ = down;
}

void FakeWindow::PushKey(InputEvent::Kind kind, uint32_t key, bool repeat) {
    // The host reports a modifier's own press with the modifier held.
    SetModifier(key, kind == InputEvent::Kind::KeyDown);
    // Taken after the modifier change, so releasing Alt yields an event whose alt is already
    // false.
    InputEvent e = WithState(kind);
    e.key = key;
    e.scancode = key & 0xFF;
    e.repeat = repeat;
    Push(e);
}

void FakeWindow::PressKey(uint32_t key) { PushKey(InputEvent::Kind::KeyDown, key, false); }
void FakeWindow::RepeatKey(uint32_t key) { PushKey(InputEvent::Kind::KeyDown, key, true); }
void FakeWindow::ReleaseKey(uint32_t key) { PushKey(InputEvent::Kind::KeyUp, key, false); }

void FakeWindow::PressButton(MouseButton button, int x, int y) {
    cursor_ = {x, y};
    // Set before WithState, so the event's mask includes the button being pressed; ReleaseButton
    // clears it first in the same way.
    buttons_ |= ButtonMask(button);
    InputEvent e = WithState(InputEvent::Kind::ButtonDown);
    e.button = button;
    Push(e);
}

void FakeWindow::ReleaseButton(MouseButton button, int x, int y) {
    cursor_ = {x, y};
    buttons_ &= ~ButtonMask(button);
    InputEvent e = WithState(InputEvent::Kind::ButtonUp);
    e.button = button;
    Push(e);
}

void FakeWindow::MoveMouse(int x, int y) {
    cursor_ = {x, y};
    Push(WithState(InputEvent::Kind::Motion));
}

void FakeWindow::TurnWheel(float notches) {
    InputEvent e = WithState(InputEvent::Kind::Wheel);
    e.wheel = notches;
    Push(e);
}

void FakeWindow::ClickCloseBox() { Push(WithState(InputEvent::Kind::Close)); }

void FakeWindow::SetFocused(bool focused) {
    // Unlike Focus, which sets the flag alone, this also queues an event.
    focused_ = focused;
    Push(WithState(focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost));
}

void FakeWindow::PollEvents(std::vector<InputEvent>* out, uint32_t waitMs) {
    std::unique_lock lock(mutex_);
    if (pending_.empty() && waitMs > 0) {
        ++idleWaits_;
        // Released for the sleep so that another thread can Push meanwhile; what arrives is
        // delivered by this same call.
        lock.unlock();
        Time().Sleep(waitMs);
        lock.lock();
    }
    out->insert(out->end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace plat
