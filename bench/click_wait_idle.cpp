// The real program on the demo, in a window on an X server of its own
// (Xvfb, software GL): started as a player starts it, the title's new game
// taken with a click, then left at the first click wait while the cursor
// animates. Measured: the CPU seconds the game's process takes in 10 s
// (target 0.1 or less), and the X server's beside it. Needs Xvfb, xdotool
// and ImageMagick (scripts/deps.sh test).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "GameCopy.h"

namespace {

using benchgame::GameCopy;
using benchgame::Smoke;
namespace fs = std::filesystem;

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string ReadWord(const fs::path& file) {
    std::string word;
    std::ifstream(file) >> word;
    return word;
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// User and system CPU of a process so far, in clock ticks (-1 when gone).
long long CpuTicks(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The name in brackets may hold spaces: count fields after it.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

// CPU time of a process's live threads so far, in nanoseconds (-1 when
// gone; none starts or ends at the click wait).
// The scheduler's own count is exact, where the user and system times come
// in 100ths of a second (a tenth of the figure measured): those only where
// the kernel keeps no scheduler statistics.
long long CpuNs(const std::string& pid) {
    const fs::path tasks = "/proc/" + pid + "/task";
    std::error_code error;
    long long sum = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        long long ns = 0;
        if (std::ifstream(task.path() / "schedstat") >> ns) {
            sum += ns;
            any = true;
        }
    }
    if (any) return sum;
    const long long ticks = CpuTicks(pid);
    return ticks < 0 ? -1 : ticks * 10'000'000;
}

// An X server, the game in a window on it and the X tools pointed at it;
// everything started is ended with the session.
class XSession {
public:
    explicit XSession(const GameCopy& copy) : copy_(copy) {}
    ~XSession() {
        if (!game_.empty()) {
            X("xdotool key --window " + window_ + " alt+F4");
            for (int i = 0; i < 30 && fs::exists("/proc/" + game_); ++i) Pause(0.1);
            if (fs::exists("/proc/" + game_)) Run("kill -KILL " + game_);
        }
        if (!server_.empty()) Run("kill " + server_);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The reason it could not start, empty once the window is there.
    std::string Start() {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
            if (!Run(std::string("command -v ") + tool + " >/dev/null")) return std::string("needs ") + tool;
        const fs::path root = copy_.root;
        if (!Run("Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>'" + (root / "display").string() +
                 "' 2>/dev/null & echo $! >'" + (root / "xvfb.pid").string() + "'"))
            return "Xvfb did not start";
        server_ = ReadWord(root / "xvfb.pid");
        for (int i = 0; i < 100 && ReadWord(root / "display").empty(); ++i) Pause(0.1);
        display_ = ReadWord(root / "display");
        if (display_.empty()) return "Xvfb gave no display";
        if (!Run("cd / && DISPLAY=:" + display_ + " " + copy_.Environment() +
                 " SDL_VIDEODRIVER=x11 BRAMBLE_MESSAGE_BOX=stderr '" + copy_.exe.string() + "' >'" +
                 (root / "game.log").string() + "' 2>&1 & echo $! >'" + (root / "game.pid").string() + "'"))
            return "the game did not start";
        game_ = ReadWord(root / "game.pid");
        for (int i = 0; i < 200 && window_.empty(); ++i) {
            X("xdotool search --name '^Brambleway Ver 1.00.00$' 2>/dev/null | head -1 >'" +
              (root / "window").string() + "'");
            window_ = ReadWord(root / "window");
            if (window_.empty()) Pause(0.1);
        }
        return window_.empty() ? "no game window" : "";
    }

    bool X(const std::string& command) { return Run("DISPLAY=:" + display_ + " " + command); }
    void Click(int x, int y) {
        X("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
          " click 1");
    }
    // The message window's quick-save button is on screen: the play screen.
    bool OnPlayScreen() {
        const fs::path probe = copy_.root / "probe";
        X("import -window " + window_ + " png:- 2>/dev/null | convert - -crop 88x30+309+736 +repage "
          "-fx '(b>0.3 && b>r+0.15)?1:0' -format '%[fx:int(1000*mean)]' info: >'" + probe.string() + "'");
        const std::string share = ReadWord(probe);
        return !share.empty() && std::stoi(share) > 300;
    }
    const std::string& GamePid() const { return game_; }
    const std::string& ServerPid() const { return server_; }

private:
    const GameCopy& copy_;
    std::string server_, display_, game_, window_;
};

void BM_ClickWaitIdleCpu(benchmark::State& state) {
    GameCopy copy;
    if (!copy.ok) {
        state.SkipWithError("build the brambleway and demo targets first");
        return;
    }
    const double seconds = Smoke() ? 1 : 10;
    double gameCpu = 0, serverCpu = 0;
    for (auto _ : state) {
        XSession session(copy);
        if (const std::string why = session.Start(); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        // Clicks pass the logo and the opening; the title's first button
        // starts a new game once the mouse has moved over it.
        bool playing = false;
        for (int i = 0; i < 20 && !playing; ++i) {
            session.Click(228 + i % 2, 81);
            Pause(1.5);
            playing = session.OnPlayScreen();
        }
        if (!playing) {
            state.SkipWithError("the title's new game did not lead into the scene");
            return;
        }
        // The mouse off every button; the text fades in, then the cursor
        // animates at the click wait.
        session.X("xdotool mousemove 1100 20");
        Pause(4);
        const long long game0 = CpuNs(session.GamePid()), server0 = CpuNs(session.ServerPid());
        Pause(seconds);
        const long long game1 = CpuNs(session.GamePid()), server1 = CpuNs(session.ServerPid());
        if (game0 < 0 || game1 < 0) {
            state.SkipWithError("the game ended during the measurement");
            return;
        }
        gameCpu = double(game1 - game0) / 1e9 * 10 / seconds;
        serverCpu = double(server1 - server0) / 1e9 * 10 / seconds;
    }
    state.counters["game_cpu_s_per_10s"] = gameCpu;
    state.counters["xvfb_cpu_s_per_10s"] = serverCpu;
}
BENCHMARK(BM_ClickWaitIdleCpu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
