#pragma once
// The signals that ask a program to end: SIGTERM, SIGINT and SIGHUP (the
// terminal closed, the session ending). Until the game's loop runs each
// ends the process at once with the status the signal gives: the start may
// be waiting on a file or a box, and nothing is yet there to be saved. From
// CloseOnEndSignals on, each asks the window to close instead, so that the
// game ends in its usual order and writes its files.
namespace plat {

void CatchEndSignals();
void CloseOnEndSignals();
// True once for each signal that asked for the close (the window's drain
// turns it into WM_CLOSE).
bool TakeEndRequest();
// Whether one is waiting, leaving it for the window (a box closes on it).
bool EndRequested();

}  // namespace plat
