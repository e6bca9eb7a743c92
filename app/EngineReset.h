#pragma once
// Between tests: every engine global back to its state at start, so that no
// test sees what the one before it left. A new global adds its reset here.

// Keeps the platform's services and the graphics device as they are; the
// test installs those itself.
void ResetEngineForTest();
