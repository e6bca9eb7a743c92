#include "app/TUInputControl.h"

#include "app/InputCodes.h"
#include "platform/Platform.h"

namespace {

constexpr uint32_t kFirstRepeat = 400;
constexpr uint32_t kNextRepeat = 200;

}  // namespace

uint32_t TUInputControl::GetKey() { return plat::Win().IsActive() ? code_ : 0; }

bool TUInputControl::IsKeyDown() { return plat::Win().IsActive() && code_ != 0; }

// A release ends any repeat: the timed code may no longer be the held one
// (a drag replaced the click, or a repeat step already used the code up),
// and its timer must not swallow the next press.
void TUInputControl::ClearKey() {
    repeat_.Stop();
    code_ = 0;
}

void TUInputControl::UpdateRepeat() {
    repeat_.Tick();
    if (code_ == 0 || code_ == kInputDrag) return;
    switch (repeat_.Check(code_)) {
    case 0:
        repeat_.Start(code_, kFirstRepeat);
        break;
    case 2:
        repeat_.Start(code_, kNextRepeat);
        break;
    default:
        if (code_ != kVkControl) code_ = 0;  // Ctrl is seen in every frame
        break;
    }
}

void TUInputControl::ResetMouse() { mouseX_ = mouseY_ = -1; }

bool TUInputControl::Contains(const HitRect& r, int x, int y) {
    return r.active == 1 && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

int TUInputControl::HitTest() {
    plat::Point p = CursorPosition();
    mouseX_ = p.x;
    mouseY_ = p.y;
    for (int first : {kHitYes, kHitNo}) {
        if (Contains(rects_[first], p.x, p.y)) return first;
    }
    for (int i = 0; i < kHitRectCount; ++i) {
        if (Contains(rects_[i], p.x, p.y)) return i;
    }
    return -1;
}

plat::Point TUInputControl::CursorPosition() { return plat::Win().CursorPosition(); }

bool TUInputControl::MouseMoved() {
    plat::Point p = CursorPosition();
    return p.x != mouseX_ || p.y != mouseY_;
}

void TUInputControl::SetHitRect(int index, int x, int y, int width, int height) {
    if (!ValidIndex(index)) return;
    rects_[index] = HitRect{x, y, width, height, 1, 0};
}

void TUInputControl::DisableHitRect(int index) {
    if (ValidIndex(index)) rects_[index].active = 0;
}

void TUInputControl::ClearHitAreas() {
    for (HitRect& r : rects_) r.active = 0;
}
