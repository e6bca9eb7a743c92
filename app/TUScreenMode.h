#pragma once
// The screen mode the game shows its 1024x768 picture in, and whether the
// display offers the wide full screen (1280x768, the picture shifted right
// between two side bars). The layer drawer and the UI elements read the mode;
// the application object applies it to the device and the window.
#include <cstdint>

class TUScreenMode {
public:
    static constexpr int kWindow = 0;
    static constexpr int kFull = 1;
    static constexpr int kWide = 2;
    static constexpr int kWideWidth = 1280;
    // The black cover fades in before a switch and out after it.
    static constexpr uint32_t kCoverFadeMs = 400;

    // The start-up check: the window mode, and the wide mode available when
    // the display lists 1280x768 at 32 bits per pixel.
    void CheckDisplayResolution();
    int GetScreenMode() const { return mode_; }
    bool IsWideAvailable() const { return wideAvailable_; }
    // Covers the screen. A size of 0x0 asks for the wide mode: the wide mode
    // and 1 when it is available, else full screen and 0; any other size
    // gives full screen and 1.
    int SetScreenMode(int width, int height, int window);
    void LeaveScreenMode(int window);
    // The black cover fading in over everything, and a running movie paused.
    void ShowScreenCover();
    // Tests and the engine reset set the mode directly.
    void ForceMode(int mode) { mode_ = mode; }
    void Reset() { mode_ = kWindow; wideAvailable_ = false; }

private:
    int mode_ = kWindow;
    bool wideAvailable_ = false;
};
