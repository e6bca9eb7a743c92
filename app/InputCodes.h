#pragma once
// Input codes handed to the stages: virtual-key codes (the window's own)
// plus the mouse codes.
#include <cstdint>

#include "platform/Win32Messages.h"

constexpr uint32_t kInputLeftButton = 1;
constexpr uint32_t kInputRightButton = 2;
constexpr uint32_t kInputWheelUp = 275;
constexpr uint32_t kInputWheelDown = 276;  // also a wheel message without movement
constexpr uint32_t kInputDrag = 277;       // mouse moved with the left button held

constexpr uint32_t kVkReturn = plat::VK_RETURN;
constexpr uint32_t kVkControl = plat::VK_CONTROL;
constexpr uint32_t kVkEscape = plat::VK_ESCAPE;
constexpr uint32_t kVkSpace = plat::VK_SPACE;
constexpr uint32_t kVkLeft = plat::VK_LEFT;
constexpr uint32_t kVkUp = plat::VK_UP;
constexpr uint32_t kVkRight = plat::VK_RIGHT;
constexpr uint32_t kVkDown = plat::VK_DOWN;
constexpr uint32_t kVkPageUp = plat::VK_PRIOR;
constexpr uint32_t kVkPageDown = plat::VK_NEXT;
