#pragma once
// The engine on the fakes with the real screens in their stage slots, the
// user's mouse and keys going through the window procedure, and frames
// 16 ms apart on the fake clock.
#include "app/AppTestSupport.h"
#include "platform/Platform.h"
#include "screens/StageTable.h"

class ScreenTest : public EngineTest {
protected:
    // The real stage object in its slot, initialised as at start-up.
    TUStage& UseRealStage(int id) {
        g_SysMain.ReplaceStage(id, CreateStage(id));
        TUStage* s = g_SysMain.GetStageObject(id);
        s->Init();
        return *s;
    }
    void Pump() {
        plat::Message m;
        while (plat::Win().PeekMessage(&m)) plat::Win().DispatchMessage(m);
    }
    void Frames(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) {
            Pump();
            Clock().Advance(16);
            g_SysMain.RunFrame();
        }
    }
    void MoveTo(int x, int y) {
        Window().MoveMouse(x, y);
        Pump();
    }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Window().PressButton(plat::MouseButton::Left, x, y);
        Window().ReleaseButton(plat::MouseButton::Left, x, y);
        Pump();
    }
    void Key(uint32_t key) {
        Window().PressKey(key);
        Window().ReleaseKey(key);
        Pump();
    }
    // Runs frames until the stage is current (or the limit passes).
    bool FramesUntil(int stage, uint32_t limitMs = 2000) {
        for (uint32_t t = 0; t < limitMs && g_SysMain.GetStage() != stage; t += 16) Frames(16);
        return g_SysMain.GetStage() == stage;
    }
};
