#pragma once
// The debug modes' windows beside the game window: opened once the scenario
// is loaded, drawn once a pass of the main loop, closed at shutdown.

namespace dbgwin {

// Modes 1 and 6 open the flag window, 5 and 6 the running-scenario window;
// one that cannot be made stays away without a word.
void OpenDebugWindows(int mode);
bool AnyDebugWindowOpen();
// Their input and drawing, when one is open.
void DrawDebugWindows();
// The flag window, then the running-scenario window: positions written,
// windows gone.
void CloseDebugWindows();

}  // namespace dbgwin
