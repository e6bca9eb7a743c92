// A game window and one debug window beside it, through the platform
// services: the game window's procedure and the debug window's procedure
// log what reaches them, and the game draws a frame every loop. Driven by
// the debug window shell test.
//
//   debugwin_probe <log file> [--seconds N]
//
// The debug window "Probe Debug" (client 320x200 at 40,40): a Japanese
// static at (8,8), button 10 "SET" at (8,40) 60x24, edit 11 at (80,40)
// 120x24, static 12 at (8,80) shown by button 10, and a click anywhere else
// logged in client pixels. Exit code 0 after the game window was destroyed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

using namespace plat;

namespace {

constexpr uint32_t kGameBackground = 0xFF2850A0;
constexpr int kButtonId = 10;
constexpr int kEditId = 11;
constexpr int kShownId = 12;
// "実行中のシナリオ" in CP932.
constexpr char kJapanese[] = "\x8e\xc0\x8d\x73\x92\x86\x82\xcc\x83\x56\x83\x69\x83\x8a\x83\x49";

class GameProc : public WindowProc {
public:
    explicit GameProc(FILE* log) : log_(log) {}
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override {
        if (m != WM_MOUSEMOVE) {
            std::fprintf(log_, "game 0x%04x w 0x%llx\n", m, static_cast<unsigned long long>(w));
            std::fflush(log_);
        }
        if (m == WM_DESTROY) destroyed_ = true;
        return Win().DefWindowProc(m, w, l);
    }
    bool Destroyed() const { return destroyed_; }

private:
    FILE* log_;
    bool destroyed_ = false;
};

class DebugProc : public DebugWindowProc {
public:
    explicit DebugProc(FILE* log) : log_(log) {}
    void OnCommand(int id) override {
        std::fprintf(log_, "debug command %d text '%s'\n", id, view->GetText(kEditId).c_str());
        if (id == kButtonId) {
            view->ShowControl(kShownId, true);
            view->SetText(kEditId, "0");
            view->FocusEdit(kEditId);
        }
        std::fflush(log_);
    }
    void OnClick(int x, int y) override {
        std::fprintf(log_, "debug click %d %d\n", x, y);
        std::fflush(log_);
    }
    void OnClose() override {
        const DebugWindowRect r = view->GetRect();
        std::fprintf(log_, "debug close at %d %d shown %d\n", r.x, r.y, view->IsWindowShown() ? 1 : 0);
        std::fflush(log_);
        DebugWins().Destroy(view);
        view = nullptr;
    }
    bool IsHighlighted(int id) const override { return id == kShownId; }

    DebugWindowView* view = nullptr;

private:
    FILE* log_;
};

DebugWindowTemplate ProbeTemplate() {
    using K = DebugControlKind;
    DebugWindowTemplate t;
    t.caption = "Probe Debug";
    t.clientWidth = 320;
    t.clientHeight = 200;
    t.fontHeight = 12;
    t.controls = {
        {.id = 0, .kind = K::Static, .rect = {8, 8, 300, 16}, .text = kJapanese},
        {.id = kButtonId, .kind = K::Button, .rect = {8, 40, 60, 24}, .text = "SET"},
        {.id = kEditId, .kind = K::Edit, .rect = {80, 40, 120, 24}, .text = "5"},
        {.id = kShownId, .kind = K::Static, .rect = {8, 80, 100, 20}, .text = "shown", .bordered = true,
         .centred = true, .hidden = true},
        {.id = 0, .kind = K::Group, .rect = {4, 120, 300, 70}, .text = kJapanese},
    };
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: debugwin_probe <log> [--seconds N]\n");
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (!log) return 2;
    const int seconds = argc >= 4 && std::strcmp(argv[2], "--seconds") == 0 ? std::atoi(argv[3]) : 0;
    GameProc game(log);
    Window& w = Win();
    if (!w.Create("Probe Game", 640, 480, &game)) return 4;
    w.DetachInputMethod();
    w.Show();
    GraphicsDevice& g = Graphics();
    std::string error;
    if (!g.Create(DeviceParams{}, &error)) std::fprintf(log, "no device: %s\n", error.c_str());

    DebugProc debug(log);
    debug.view = DebugWins().Create(ProbeTemplate(), &debug);
    if (!debug.view) {
        std::fprintf(log, "no debug window\n");
        return 5;
    }
    debug.view->SetRect({700, 40, 320, 200});
    debug.view->ShowWindow(true);
    std::fprintf(log, "ready\n");
    std::fflush(log);

    const uint32_t start = Time().TimeGetTime();
    bool closing = false;
    while (!game.Destroyed()) {
        Message m;
        while (w.PeekMessage(&m)) w.DispatchMessage(m);
        if (seconds > 0 && !closing && Time().TimeGetTime() - start >= static_cast<uint32_t>(seconds) * 1000) {
            w.PostMessage(WM_CLOSE, 0, 0);
            closing = true;
        }
        if (game.Destroyed()) break;
        g.BeginScene();
        g.Clear(kClearColour, kGameBackground, 1.0f, 0);
        g.EndScene();
        g.Present();
        DebugWins().Draw();
    }
    if (debug.view) DebugWins().Destroy(debug.view);
    g.Release();
    std::fprintf(log, "bye\n");
    std::fclose(log);
    return 0;
}
