/*
 * Translates SDL key codes to Win32 virtual-key codes in three stages: arithmetic for runs of
 * consecutive codes, a table for single keys, and a host range for the rest. The result depends on
 * the arguments alone.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>


#include "platform/Win32Messages.h"

namespace plat::sdl {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    uint32_t vk;
};

// Several SDL keys may share one code: left and right Shift both give the plain VK_SHIFT, so
// callers cannot tell the sides apart.
constexpr KeyPair kKeys[] = {
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_RETURN2, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},
    {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END}, {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN}, {SDLK_RGUI, VK_RWIN}, {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_COLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_PLUS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA}, {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2}, {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_AT, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7}, {SDLK_CARET, VK_OEM_7},
};

// Function keys and keypad digits come in runs.
uint32_t FromRuns(SDL_Keycode k) {
    // Win32 letter codes are the capitals' ASCII values, so SDLK_c gives 'A' + 2 = 0x43.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(k - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, hence a second run; F14 gives VK_F1 + 13.
    if (k >= SDLK_F13 && k <= SDLK_F24) return VK_F1 + 12 + static_cast<uint32_t>(k - SDLK_F13);
    // SDL places keypad 0 after 9, while Win32 places it before 1, so 0 is handled on its own.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<uint32_t>(k - SDLK_KP_1);
    if (k == SDLK_KP_0) return VK_NUMPAD0;
    return 0;
}

}  // namespace

uint32_t VirtualKeyFromSdl(int32_t keycode, uint32_t scancode) {
    if (uint32_t vk = FromRuns(keycode)) return vk;
    for (const KeyPair& p : kKeys) {
        if (p.sdl == keycode) return p.vk;
    }
    // The mask keeps the low 12 bits, enough for SDL's scancodes, so unlisted keys stay distinct
    // from each other.
    return VK_HOST_BASE + (scancode & 0xFFF);
}

}  // namespace plat::sdl
