#pragma once
// Where the game window's event pump sends what belongs to other windows of
// ours (the debug windows), so that their keys, mouse and close box never
// become the game's messages. Platform-internal.
#include <cstdint>
#include <functional>

union SDL_Event;

namespace plat::sdl {

// The window an event names, 0 for none (quit, posted messages).
uint32_t EventWindowId(const SDL_Event& e);

using WindowEventSink = std::function<void(const SDL_Event&)>;
// The one taker of other windows' events; an empty sink drops them.
void SetOtherWindowSink(WindowEventSink sink);
// True when the event belongs to a window other than the game's, which then
// goes to the sink.
bool RouteToOtherWindow(const SDL_Event& e, uint32_t gameWindowId);

}  // namespace plat::sdl
