#pragma once
// Input codes handed to the stages: virtual-key codes plus the mouse codes.
#include <cstdint>

constexpr uint32_t kInputLeftButton = 1;
constexpr uint32_t kInputRightButton = 2;
constexpr uint32_t kInputWheelUp = 275;
constexpr uint32_t kInputWheelDown = 276;  // also a wheel message without movement
constexpr uint32_t kInputDrag = 277;       // mouse moved with the left button held

constexpr uint32_t kVkReturn = 13;
constexpr uint32_t kVkControl = 17;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkSpace = 32;
constexpr uint32_t kVkLeft = 37;
constexpr uint32_t kVkUp = 38;
constexpr uint32_t kVkRight = 39;
constexpr uint32_t kVkDown = 40;
