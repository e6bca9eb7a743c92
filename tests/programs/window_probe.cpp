// The game window under test: opens the real window through the platform
// services, logs every message its procedure receives, and draws a frame
// that shows where the last click landed. Key F switches to full screen,
// key W back to the window. Driven by the window shell test.
//
//   window_probe <log file> [--seconds N] [--title T]
//
// Exit codes: 0 after the window was destroyed, 3 when another instance with
// the same title runs, 4 when the window cannot be made.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

using namespace plat;

namespace {

// The main loop in main drains the window's message queue, queues its own WM_CLOSE once the time
// limit has passed, and then draws a frame or sleeps. Dispatched messages reach Probe, which logs
// them and keeps two pieces of state: the last click, which DrawFrame turns into a square, and the
// destroyed flag, which ends the loop. The log is opened first because the instance check, Probe
// and main all write to it, and the instance lock is taken before a window is made.
constexpr uint32_t kStreamTick = WM_APP + 1;
constexpr uint32_t kBackground = 0xFF2850A0;
constexpr int kMarkSize = 32;

struct Options {
    const char* log = nullptr;
    int seconds = 0;
    std::string title = "Brambleway Probe";
};

// Options after the log path are read as name and value pairs, and an unknown name fails the whole
// command line. atoi turns a value that is not a number into 0, which means no time limit.
bool ReadOptions(int argc, char** argv, Options* o) {
    if (argc < 2) return false;
    o->log = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) o->seconds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--title") == 0) o->title = argv[i + 1];
        else return false;
    }
    return true;
}

class Probe : public WindowProc {
public:
    explicit Probe(FILE* log) : log_(log) {}

    // Each message is logged before it is handled, so the log keeps the order of arrival even when
    // a handler sends further messages. WM_CLOSE is left to DefWindowProc, and the loop in main
    // ends only once WM_DESTROY has come through here.
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override {
        std::fprintf(log_, "msg 0x%04x w 0x%llx l 0x%llx\n", m, static_cast<unsigned long long>(w),
                     static_cast<unsigned long long>(static_cast<uint32_t>(l)));
        if (m == WM_LBUTTONDOWN) {
            mark_ = {XFromLParam(l), YFromLParam(l)};
            Point c = Win().CursorPosition();
            std::fprintf(log_, "click %d %d cursor %d %d active %d\n", mark_.x, mark_.y, c.x, c.y,
                         Win().IsActive() ? 1 : 0);
        }
        if (m == WM_KEYDOWN && w == 'F') Win().SetFullScreen();
        if (m == WM_KEYDOWN && w == 'W') Win().SetWindowed(1024, 768);
        std::fflush(log_);
        // The low four bits of a WM_SYSCOMMAND parameter belong to the system, so they are masked
        // off before the compare.
        if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) return 1;
        if (m == WM_DESTROY) destroyed_ = true;
        if (m == WM_DESTROY || m == kStreamTick || (m >= WM_KEYDOWN && m <= WM_KEYUP) ||
            (m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL)) {
            return 0;
        }
        return Win().DefWindowProc(m, w, l);
    }

    bool Destroyed() const { return destroyed_; }

    void DrawFrame(GraphicsDevice& g) const {
        g.BeginScene();
        g.Clear(kClearColour | kClearDepth | kClearStencil, kBackground, 1.0f, 0);
        // The half pixel lines the quad's edges up with pixel borders: a click at x 100 gives
        // edges at 99.5 and 131.5, covering pixels 100 to 131.
        const float x = static_cast<float>(mark_.x) - 0.5f, y = static_cast<float>(mark_.y) - 0.5f;
        const float s = kMarkSize;
        Vertex v[4];
        v[0].x = x, v[0].y = y;
        v[1].x = x + s, v[1].y = y;
        v[2].x = x + s, v[2].y = y + s;
        v[3].x = x, v[3].y = y + s;
        if (mark_.x >= 0) g.DrawQuad(v, nullptr);
        g.EndScene();
        g.Present();
    }

private:
    FILE* log_;
    // The negative start value means no click yet, and DrawFrame then leaves the quad out.
    Point mark_{-1000, -1000};
    bool destroyed_ = false;
};

void LogDisplay(FILE* log) {
    DisplayMode d = Displays().Desktop();
    bool wide = false;
    for (const DisplayMode& m : Displays().Modes()) wide |= m.width == 1280 && m.height == 768 && m.bitsPerPixel == 32;
    std::fprintf(log, "desktop %dx%dx%d wide %d\n", d.width, d.height, d.bitsPerPixel, wide ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(argc, argv, &o)) {
        std::fprintf(stderr, "usage: window_probe <log> [--seconds N] [--title T]\n");
        return 2;
    }
    FILE* log = std::fopen(o.log, "w");
    if (!log) return 2;
    if (SingleInstance().Acquire(o.title) != LockResult::Acquired) {
        std::fprintf(log, "refused\n");
        std::fclose(log);
        return 3;
    }
    LogDisplay(log);
    Probe probe(log);
    Window& w = Win();
    if (!w.Create(o.title, 1024, 768, &probe)) return 4;
    w.DetachInputMethod();
    w.Show();
    w.Focus();
    GraphicsDevice& g = Graphics();
    std::string error;
    bool drawing = g.Create(DeviceParams{}, &error);
    if (!drawing) std::fprintf(log, "no device: %s\n", error.c_str());
    uint32_t timer = Timers().Start(60, kStreamTick);
    std::fprintf(log, "ready\n");
    std::fflush(log);

    const uint32_t start = Time().TimeGetTime();
    bool closing = false;
    while (!probe.Destroyed()) {
        Message m;
        while (w.PeekMessage(&m)) w.DispatchMessage(m);
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 is 32 ms. The closing flag keeps WM_CLOSE from being posted again while the
        // window is still going away.
        if (o.seconds > 0 && !closing && Time().TimeGetTime() - start >= static_cast<uint32_t>(o.seconds) * 1000) {
            w.PostMessage(WM_CLOSE, 0, 0);
            closing = true;
        }
        if (drawing) probe.DrawFrame(g);
        else Time().Sleep(10);
    }
    Timers().Stop(timer);
    g.Release();
    std::fprintf(log, "bye\n");
    std::fclose(log);
    return 0;
}
