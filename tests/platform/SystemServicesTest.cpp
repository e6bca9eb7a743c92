// The real system services: stream timer, single-instance lock, message
// boxes, display modes and the executable's path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/PolledTimers.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindow.h"
#include "platform/posix/PosixHost.h"
#include "platform/posix/PosixInstanceLock.h"
#include "TempFolder.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlMessageBox.h"

using namespace plat;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kStreamTick = WM_APP + 1;

// Answers all messages itself and hands none to the default procedure, so the count depends on the
// timer's posts alone.
class TickCounter : public WindowProc {
public:
    LRESULT OnMessage(uint32_t m, WPARAM, LPARAM) override {
        if (m == kStreamTick) ++ticks;
        return 0;
    }
    int ticks = 0;
};

// PostDue posts a message for a timer whose deadline has passed, the drain delivers it and the
// procedure counts it. The fake clock moves only when told, so each step lands on an exact
// millisecond.
TEST(PolledTimers, TicksAtEachDeadlineOnceAfterAStallAndNoneAfterTheStop) {
    UseFakes();
    TickCounter proc;
    ASSERT_TRUE(Win().Create("t", 1024, 768, &proc));
    auto& clock = static_cast<FakeClock&>(Time());
    // Started just before the millisecond clock wraps.
    clock.Set(0xFFFFFFFFu - 100);
    // The first deadline is 40 ms before the clock's highest value and the second, 60 ms later,
    // has wrapped round to 19. Comparing times by size would go wrong here; their difference has
    // to be used.
    PolledTimers timers;
    const uint32_t id = timers.Start(60, kStreamTick);
    ASSERT_NE(id, 0u);
    // (ms on, ticks taken so far)
    const std::pair<uint32_t, int> steps[] = {{59, 0}, {1, 1}, {30, 1}, {30, 2}, {300, 3}, {59, 3}, {1, 4}};
    // The counts are running totals. Time since the start goes 59, 60, 90, 120, 420, 479, 480. The
    // stall from 120 to 420 passes five deadlines yet adds one tick, and the next comes a full
    // period later, at 480.
    for (const auto& [advance, ticks] : steps) {
        clock.Advance(advance);
        timers.PostDue(Time().TimeGetTime());
        Message m;
        while (Win().PeekMessage(&m)) Win().DispatchMessage(m);
        EXPECT_EQ(proc.ticks, ticks) << "at " << Time().TimeGetTime();
    }
    timers.Stop(id);
    clock.Advance(600);
    timers.PostDue(Time().TimeGetTime());
    Message m;
    while (Win().PeekMessage(&m)) Win().DispatchMessage(m);
    EXPECT_EQ(proc.ticks, 4);
    timers.Stop(id);  // again: ignored
    // A period of zero is refused with id 0, the value a successful Start must not return.
    EXPECT_EQ(timers.Start(0, kStreamTick), 0u);
    UseFakes();
}

TEST(PosixInstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    // A Japanese title ("ブランブルウェイ") with a unique tail.
    const std::string name = "\x83\x75\x83\x89\x83\x93\x83\x75\x83\x8B\x83\x45\x83\x46\x83\x43 " +
                             std::to_string(SteadyClock::now().time_since_epoch().count());
    const std::string path = PosixInstanceLock::LockPath(name);
    // Whatever bytes the title holds, the file name must not contain a slash, or the lock would
    // land in another folder. If the prefix were missing, rfind gives npos, adding 1 wraps to 0,
    // and the search finds the path's first slash, so that fails as well.
    EXPECT_EQ(path.find('/', path.rfind("/brambleway-") + 1), std::string::npos) << path;
    // Two objects in one process stand for two starts of the game, so the lock has to belong to
    // the object and not to the process.
    PosixInstanceLock first, second;
    ASSERT_EQ(first.Acquire(name), LockResult::Acquired);
    EXPECT_EQ(second.Acquire(name), LockResult::HeldElsewhere);
    // A refused object stays usable: it can take another name at once, and the first name later,
    // when that is free.
    EXPECT_EQ(second.Acquire(name + " other"), LockResult::Acquired);
    first.Release();
    EXPECT_EQ(second.Acquire(name), LockResult::Acquired);
    {
        PosixInstanceLock third;
        EXPECT_EQ(third.Acquire(name), LockResult::HeldElsewhere);
    }
    second.Release();
    std::remove(path.c_str());
}

// Without a usable runtime folder the lock goes to a folder of the player's
// own, and when another user made that folder first, to the executable: two
// starts never both run, and nobody else's folder decides.
TEST(PosixInstanceLock, FallbacksAreThePlayersOwnAndNeverNone) {
    TempFolder tmp;
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    // A runtime folder that does not exist forces the fallback, and TMPDIR puts that fallback
    // inside the test's own folder, where `own` can foretell its path.
    setenv("XDG_RUNTIME_DIR", (tmp.Path() + "/missing").c_str(), 1);
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    const std::string own = tmp.Path() + "/brambleway-" + std::to_string(getuid());
    enum Folder { Made, SomebodyElses, OpenToAll };
    for (Folder f : {Made, SomebodyElses, OpenToAll}) {
        std::filesystem::remove_all(own);
        // For Made nothing exists yet and the lock has to create the folder. The other two prepare
        // one it must turn down: private but owned by user 65534, or the player's own but writable
        // by everyone.
        if (f != Made) {
            std::filesystem::create_directory(own);
            std::filesystem::permissions(own, std::filesystem::perms(f == OpenToAll ? 0777 : 0700));
            if (f == SomebodyElses) {
                if (getuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
                ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
            }
        }
        PosixInstanceLock first, second;
        ASSERT_EQ(first.Acquire("fallback"), LockResult::Acquired) << f;
        EXPECT_EQ(second.Acquire("fallback"), LockResult::HeldElsewhere) << f;
        // Both locks behave alike in all three cases, so the place is judged by counting files:
        // one in the folder the lock made, none in a folder it turned down.
        size_t files = std::filesystem::is_directory(own)
                           ? std::distance(std::filesystem::directory_iterator(own), {})
                           : 0;
        EXPECT_EQ(files, f == Made ? 1u : 0u) << f;
        if (f == Made) {
            EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms(0700));
        }
    }
    unsetenv("TMPDIR");
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST(SdlMessageBox, GoesToStderrAsUtf8WithoutWaiting) {
    setenv("BRAMBLE_MESSAGE_BOX", "stderr", 1);
    // "解像度" CR LF "1024x768" in CP932.
    const std::string text = "\x89\xf0\x91\x9c\x93\x78\r\n1024x768";
    SdlMessageBox box;
    // Capturing has to begin before Show, or the text would go to the real stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(box.Show("Brambleway Ver 1.00.00", text, MB_OK), IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Brambleway Ver 1.00.00"), std::string::npos);
    // The expected text has a bare LF where the input had CR LF, so this covers both the
    // conversion from CP932 and the line ending.
    EXPECT_NE(err.find("\u89e3\u50cf\u5ea6\n1024x768"), std::string::npos) << err;
}

TEST(SdlDisplay, ReportsTheDesktopAmongItsModes) {
    SdlDisplay display;
    DisplayMode desktop = display.Desktop();
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_EQ(desktop.bitsPerPixel, 32);
    auto modes = display.Modes();
    ASSERT_FALSE(modes.empty());
    bool listed = false;
    // Size alone is compared; the desktop's mode may be listed with another colour depth.
    for (const DisplayMode& m : modes) listed |= m.width == desktop.width && m.height == desktop.height;
    EXPECT_TRUE(listed);
}

TEST(PosixHost, ModuleFileNameIsThisProgramInTheProgramFolder) {
    UseReal();
    // The bare file name returned below is looked up from the program's folder, so that folder has
    // to be chosen first.
    ASSERT_TRUE(Files().UseProgramFolder());
    std::string path = PosixHost().ModuleFileName();
    EXPECT_EQ(path, "test_platform");
    EXPECT_TRUE(Files().IsFile(path));
    EXPECT_TRUE(PosixHost().FindDisc("BRAMBLWY").empty());
    UseFakes();
}

}  // namespace
