#pragma once
// The desktop's display: its current mode and the modes it lists. The game
// never changes the display mode; full screen keeps the desktop's own.
#include <vector>

namespace plat {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // 32 for 4 bytes per pixel, as Win32 counts
    int refreshRate = 0;   // Hz, 0 when unknown
    bool operator==(const DisplayMode&) const = default;
};

class Display {
public:
    virtual ~Display() = default;
    // The primary display's current mode; all zero when there is no display.
    virtual DisplayMode Desktop() = 0;
    // Every mode the primary display offers.
    virtual std::vector<DisplayMode> Modes() = 0;
};

}  // namespace plat
