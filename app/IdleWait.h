#pragma once
// How long the frame loop may sleep after a frame. At a click wait with
// nothing moving but the cursor, the frames between two of its steps would
// draw the same picture again: the loop waits for input, a posted message
// or the next animation step instead.
#include <cstdint>

namespace idle {

// The longest sleep: whatever keeps time without telling the loop is looked
// at again this often. The music's ticks are taken on each wake (its ring
// holds seconds) and a fade keeps the loop at frame rate.
constexpr uint32_t kIdleWaitCapMs = 500;

// 0 while the next frame must come at the display's rate.
uint32_t IdleWaitMs(uint32_t now);
// Sleeps as IdleWaitMs allows; returns at once when it allows nothing.
void WaitWhileIdle();

}  // namespace idle
