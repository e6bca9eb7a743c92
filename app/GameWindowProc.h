#pragma once
// The game window's procedure as the platform window takes it.
#include "app/WndProc.h"

class GameWindowProc : public plat::WindowProc {
public:
    plat::LRESULT OnMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) override {
        return WndProc(message, wParam, lParam);
    }
};
