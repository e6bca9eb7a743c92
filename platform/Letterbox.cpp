#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace plat {

ViewRect Letterbox(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight) {
    ViewRect r;
    if (windowWidth <= 0 || windowHeight <= 0 || bufferWidth <= 0 || bufferHeight <= 0) return r;
    double scale = std::min(double(windowWidth) / bufferWidth, double(windowHeight) / bufferHeight);
    r.width = std::clamp(int(std::lround(bufferWidth * scale)), 1, windowWidth);
    r.height = std::clamp(int(std::lround(bufferHeight * scale)), 1, windowHeight);
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

bool WindowToBuffer(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight,
                    int windowX, int windowY, int* bufferX, int* bufferY) {
    ViewRect r = Letterbox(windowWidth, windowHeight, bufferWidth, bufferHeight);
    if (r.width <= 0 || r.height <= 0) {
        *bufferX = *bufferY = 0;
        return false;
    }
    bool inside = windowX >= r.x && windowX < r.x + r.width && windowY >= r.y && windowY < r.y + r.height;
    // Pixel centres map to pixel centres.
    auto map = [](int w, int origin, int size, int buffer) {
        int v = int(std::floor((w - origin + 0.5) * buffer / size));
        return std::clamp(v, 0, buffer - 1);
    };
    *bufferX = map(windowX, r.x, r.width, bufferWidth);
    *bufferY = map(windowY, r.y, r.height, bufferHeight);
    return inside;
}

}  // namespace plat
