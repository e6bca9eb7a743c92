/*
 * Until CloseOnEndSignals is called, a caught end signal ends the process at once; afterwards it
 * only sets a flag for the program to poll, which TakeEndRequest also clears.
 */
#include "platform/EndSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace plat {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> g_close{false};
std::atomic<bool> g_request{false};

void OnEndSignal(int signal) {
    // _exit may be called inside a signal handler, where exit may not; SIGTERM (15) gives status
    // 143.
    if (!g_close.load()) _exit(128 + signal);
    g_request.store(true);
}

}  // namespace

void CatchEndSignals() {
    // SDL would put its own handlers over these when it starts.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kEndSignals) sigaction(s, &action, nullptr);
}

void CloseOnEndSignals() { g_close.store(true); }

bool TakeEndRequest() { return g_request.exchange(false); }

bool EndRequested() { return g_request.load(); }

}  // namespace plat
