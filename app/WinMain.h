#pragma once
// The program's entry: start-up in its fixed order, the one main loop, and
// the shutdown order.
#include <cstdint>

// Runs the game; the command line is the text after the program's name.
// 0 after the game ran (or when another instance runs already); 1 when the
// start could not go on, the player told why.
int WinMain(const char* commandLine);

// The main loop: drain the queue, run one frame, until stage 24 (quit).
// While the play stage shows the backlog, one frame follows each message.
// A frame limit above 0 quits after that many frames (headless runs).
void RunMainLoop(uint64_t frameLimit = 0);

// The frame limit a headless run asks for in BRAMBLE_FRAME_LIMIT (0 none).
uint64_t FrameLimitFromEnvironment();
