#pragma once
// What a compile shows in the game window while it runs: "処理済みの行："
// and the line it has reached, at the window's top left, with the window's
// messages handled meanwhile so that closing the window ends the compile.
// Drawn and pumped every kIntervalMs of the clock, not after every word: a
// present waits for the display, and a compile reads many words a frame.
#include <cstdint>

class CompileProgress {
public:
    static constexpr uint32_t kIntervalMs = 100;

    // Called after each word; false once the window has been closed.
    bool Show(int line);

private:
    void Draw(int line);

    bool started_ = false;
    uint32_t last_ = 0;
};
