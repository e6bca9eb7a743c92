/*
 * Fits the back buffer into the window at its own aspect and maps window pixels back through the
 * resulting box, with products in 64 bits so large sizes do not overflow.
 */
#include "platform/Letterbox.h"

#include <cstdint>

namespace plat {
namespace {

// Division rounding towards minus infinity (coordinates left of the box).
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates toward zero, so a negative inexact quotient is lowered by one: -640 /
    // 1280 gives -1, not column 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

Rect LetterboxRect(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || bufferWidth <= 0 || bufferHeight <= 0) return {};
    int64_t w = windowWidth, h = windowHeight;
    // Width-limited when window aspect <= buffer aspect (compared in integers).
    if (w * bufferHeight <= h * bufferWidth) {
        // Rounds to nearest by adding half the divisor: a 640x480 buffer in a 1280x1024 window
        // gets height 960, leaving y = 32.
        h = (w * bufferHeight * 2 + bufferWidth) / (2 * bufferWidth);
    } else {
        w = (h * bufferWidth * 2 + bufferHeight) / (2 * bufferHeight);
    }
    Rect r;
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

Point WindowToBuffer(const Rect& box, int bufferWidth, int bufferHeight, Point window) {
    if (box.width <= 0 || box.height <= 0) return window;
    Point p;
    p.x = static_cast<int>(FloorDiv(static_cast<int64_t>(window.x - box.x) * bufferWidth, box.width));
    p.y = static_cast<int>(FloorDiv(static_cast<int64_t>(window.y - box.y) * bufferHeight, box.height));
    return p;
}

}  // namespace plat
