#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat::sdl {
namespace {

int g_state = 0;  // 0 not tried, 1 running, -1 failed
std::atomic<uint32_t> g_postedType{0};

// A headless driver only when it is asked for (SDL_VIDEODRIVER): without a
// display the game would otherwise run where nobody sees it.
bool Start() {
    if (!std::getenv("SDL_VIDEODRIVER") && !HasDisplayServer()) return false;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

bool HasDisplayServer() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

bool EnsureVideo() {
    if (g_state != 0) return g_state > 0;
    // The click that activates the window is a click, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!Start()) {
        g_state = -1;
        return false;
    }
    uint32_t type = SDL_RegisterEvents(1);
    g_postedType = (type == static_cast<uint32_t>(-1)) ? 0 : type;
    g_state = 1;
    return true;
}

bool VideoReady() { return g_state > 0; }

uint32_t PostedEventType() { return g_postedType; }

bool IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool HasGlobalMouse() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace plat::sdl
