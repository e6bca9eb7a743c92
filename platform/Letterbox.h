#pragma once
// Where the back buffer lies in the window: scaled as large as fits with its
// aspect kept, centred, with black bars on the other axis. The graphics device
// presents into this rectangle and the window maps the cursor back through
// it, so both use these functions.

namespace plat {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The rectangle of a buffer of bufferWidth x bufferHeight pixels inside a
// window of windowWidth x windowHeight pixels. An empty size on either side
// gives an empty rectangle.
Rect LetterboxRect(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight);

// A window pixel as a back-buffer pixel (rounded down). Points on the bars
// fall outside 0..size-1, as a captured mouse does outside a client area.
Point WindowToBuffer(const Rect& box, int bufferWidth, int bufferHeight, Point window);

}  // namespace plat
