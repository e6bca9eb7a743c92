#include "platform/sdl/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlVideo.h"

namespace plat {
namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
    return {m.w, m.h, static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8, m.refresh_rate};
}

}  // namespace

DisplayMode SdlDisplay::Desktop() {
    SDL_DisplayMode m;
    if (!sdl::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
    return FromSdl(m);
}

std::vector<DisplayMode> SdlDisplay::Modes() {
    std::vector<DisplayMode> modes;
    if (!sdl::EnsureVideo()) return modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        // Some drivers (offscreen) list an empty placeholder.
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) modes.push_back(FromSdl(m));
    }
    // The desktop's own mode is always one the display can show.
    DisplayMode desktop = Desktop();
    if (desktop.width > 0 && std::find(modes.begin(), modes.end(), desktop) == modes.end())
        modes.insert(modes.begin(), desktop);
    return modes;
}

}  // namespace plat
