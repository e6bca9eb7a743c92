#pragma once
// The game window's procedure: window messages become calls on the current
// stage; the stream timer's message updates the music on the main thread.
#include <cstdint>

#include "platform/Window.h"

constexpr uint32_t kStreamTimerMessage = plat::WM_APP + 1;

plat::LRESULT WndProc(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
