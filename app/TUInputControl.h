#pragma once
// Keyboard and mouse state between the window procedure and the stages: the
// current input code with its repeat pacing, and the mouse hit rectangles.
#include <cstdint>

#include "app/TUComTimer.h"
#include "platform/Letterbox.h"

struct HitRect {
    int32_t x, y, width, height;
    int32_t active;
    int32_t reserved;
};

constexpr int kHitRectCount = 850;
// The system box's yes and no buttons: tested before every other rectangle.
constexpr int kHitYes = 256;
constexpr int kHitNo = 257;

class TUInputControl {
public:
    TUInputControl() = default;
    virtual ~TUInputControl() = default;

    void SetKey(uint32_t code) { code_ = code; }
    uint32_t GetKey();
    bool IsKeyDown();
    void ClearKey();
    void UpdateRepeat();

    void ResetMouse();
    // Index of the first active rectangle under the cursor, or -1.
    int HitTest();
    bool MouseMoved();
    // The cursor now, in client (back-buffer) pixels.
    plat::Point CursorPosition();
    void SetHitRect(int index, int x, int y, int width, int height);
    void DisableHitRect(int index);
    void ClearHitAreas();
    const HitRect& GetHitRect(int index) const { return rects_[index]; }

private:
    static bool Contains(const HitRect& r, int x, int y);
    static bool ValidIndex(int index) { return index >= 0 && index < kHitRectCount; }

    TUComTimer repeat_;
    uint32_t code_ = 0;
    HitRect rects_[kHitRectCount] = {};
    int32_t mouseX_ = -1;
    int32_t mouseY_ = -1;
};
