#pragma once
// Where the back buffer appears in the window: scaled to fit, aspect kept,
// centred, bars on the remaining sides. Presenting and cursor mapping both
// use this one rule so that a click lands on the pixel it points at.

namespace plat {

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle with the buffer's aspect inside the window.
ViewRect Letterbox(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight);

// A window pixel in back-buffer pixels; false when it lies on a bar (the
// result is then clamped to the nearest buffer pixel).
bool WindowToBuffer(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight,
                    int windowX, int windowY, int* bufferX, int* bufferY);

}  // namespace plat
