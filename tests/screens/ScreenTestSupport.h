#pragma once
// The engine on the fakes with the real screens in their stage slots, the
// user's mouse and keys going through the window procedure, and frames
// 16 ms apart on the fake clock.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AppTestSupport.h"
#include "app/TUSysSave.h"
#include "graphics/TUGraSystem.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeTexture.h"
#include "platform/fake/RecordingDevice.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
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
    // The demo's scenario and definition file, compiled as the build does.
    void UseDemo() {
        for (const char* name : {"brw_sce.txt", "brw_define.txt"}) {
            std::ifstream in(std::string(std::getenv("BRAMBLE_SOURCE_DIR")) + "/demo/src/" + name);
            std::string text, line;
            while (std::getline(in, line)) text += line + "\r\n";
            const std::string cp932 = plat::Cp932FromUtf8(text);
            WriteBytes(name, std::vector<char>(cp932.begin(), cp932.end()));
        }
        ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
        ASSERT_TRUE(g_SceMain.Load("brw_sce", 3));
        g_Save.SetCodeLimit(g_SceMain.CodeEnd() + 1);
    }
    // The last frame as the recording device was asked to draw it: every
    // quad axis-aligned, its texture sampled at the nearest texel, times
    // its colour, blended by alpha over what lies under it.
    static plat::Image DrawnFrame() {
        auto* device = static_cast<plat::RecordingDevice*>(g_GraSystem.GetDevice());
        plat::Image frame(1024, 768, 0xFF000000u);
        for (const auto& d : device->draws) {
            if (d.target) continue;
            const auto& a = d.vertices[0];
            const auto& b = d.vertices[2];
            const float x0 = a.x + 0.5f, y0 = a.y + 0.5f, x1 = b.x + 0.5f, y1 = b.y + 0.5f;
            if (x1 <= x0 || y1 <= y0) continue;
            const auto* texture = static_cast<const plat::FakeTexture*>(d.texture);
            for (int y = std::max(0, int(y0)); y < std::min(768, int(std::ceil(y1))); ++y) {
                for (int x = std::max(0, int(x0)); x < std::min(1024, int(std::ceil(x1))); ++x) {
                    uint32_t texel = 0xFFFFFFFFu;
                    if (texture) {
                        const plat::Image& img = texture->Pixels();
                        const float u = a.u + (x + 0.5f - x0) / (x1 - x0) * (b.u - a.u);
                        const float v = a.v + (y + 0.5f - y0) / (y1 - y0) * (b.v - a.v);
                        const int tx = ((int(std::floor(u * img.width)) % img.width) + img.width) % img.width;
                        const int ty = ((int(std::floor(v * img.height)) % img.height) + img.height) % img.height;
                        texel = img.At(tx, ty);
                    }
                    uint32_t& out = frame.At(x, y);
                    const uint32_t alpha = ((texel >> 24) * (a.diffuse >> 24)) / 255;
                    uint32_t mixed = 0xFF000000u;
                    for (int shift : {16, 8, 0}) {
                        const uint32_t src = ((texel >> shift & 0xFF) * (a.diffuse >> shift & 0xFF)) / 255;
                        const uint32_t dst = out >> shift & 0xFF;
                        mixed |= ((src * alpha + dst * (255 - alpha)) / 255) << shift;
                    }
                    out = mixed;
                }
            }
        }
        return frame;
    }
    static plat::Image Crop(const plat::Image& image, int x, int y, int w, int h) {
        plat::Image out(w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) out.At(i, j) = image.At(x + i, y + j);
        return out;
    }
    // Runs frames until the stage is current (or the limit passes).
    bool FramesUntil(int stage, uint32_t limitMs = 2000) {
        for (uint32_t t = 0; t < limitMs && g_SysMain.GetStage() != stage; t += 16) Frames(16);
        return g_SysMain.GetStage() == stage;
    }
};
