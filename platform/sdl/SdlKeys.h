#pragma once
// SDL key codes as Win32 virtual-key codes. Platform-internal; the values
// are SDL_Keycode and SDL_Scancode, passed as plain integers.
#include <cstdint>

namespace plat::sdl {

// Never 0; keys without a Win32 code give VK_HOST_BASE + scancode.
uint32_t VirtualKeyFromSdl(int32_t keycode, uint32_t scancode);

}  // namespace plat::sdl
