/*
 * Keeps one process-wide set of platform services and hands out references to them. An accessor
 * returns whatever its slot holds and builds the real implementation only when the slot is empty,
 * so a service installed earlier, real or fake, wins. UseReal and UseFakes swap the set in place,
 * which destroys the old objects: references taken before either call must be fetched again.
 */
#include "platform/Platform.h"

#include "platform/PolledTimers.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDebugWindows.h"
#include "platform/fake/FakeDisplay.h"
#include "platform/fake/FakeGlyphs.h"
#include "platform/fake/FakeHost.h"
#include "platform/fake/FakeInstanceLock.h"
#include "platform/fake/FakeMovieService.h"
#include "platform/fake/FakeTimers.h"
#include "platform/fake/FakeWindow.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/fake/RecordingDevice.h"
#include "platform/fake/RecordingMessageBox.h"
#include "platform/ffmpeg/FfMovieService.h"
#include "platform/font/FtGlyphs.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlWindow.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixHost.h"
#include "platform/posix/PosixInstanceLock.h"
#include "platform/sdl/SdlDebugWindows.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlSoundSystem.h"

namespace plat {
namespace {

// A service, created as the real one on first use.
template <typename Real, typename Service>
Service& Get(std::unique_ptr<Service>& slot) {
    // Only Real is named by the caller; Service is deduced from the slot, so the fallback type
    // stays invisible outside this file.
    if (!slot) slot = std::make_unique<Real>();
    return *slot;
}

}  // namespace

// Built on the first call and destroyed at process exit, members in reverse order of declaration,
// so timers go first and files last.
Services& Current() {
    static Services services;
    return services;
}

FileSystem& Files() { return Get<PosixFileSystem>(Current().files); }
Clock& Time() { return Get<PosixClock>(Current().clock); }
GraphicsDevice& Graphics() { return Get<gl::GlDevice>(Current().graphics); }
GlyphRasteriser& Glyphs() { return Get<font::FtGlyphs>(Current().glyphs); }
Window& Win() { return Get<SdlWindow>(Current().window); }
DebugWindows& DebugWins() { return Get<sdl::SdlDebugWindows>(Current().debugWindows); }
Display& Displays() { return Get<SdlDisplay>(Current().display); }
MessageBox& MessageBoxes() { return Get<SdlMessageBox>(Current().messageBox); }
InstanceLock& SingleInstance() { return Get<PosixInstanceLock>(Current().instanceLock); }
HostInfo& Host() { return Get<PosixHost>(Current().host); }
TimerService& Timers() { return Get<PolledTimers>(Current().timers); }
SoundSystem& Sound() { return Get<SdlSoundSystem>(Current().sound); }
MovieService& Movies() { return Get<ffmpeg::FfMovieService>(Current().movies); }

void PrepareProcess() { gl::LimitSoftwareRasteriser(); }

void UseReal() {
    auto& s = Current();
    // Teardown follows dependencies: timers post to the window and debug windows borrow its GL
    // context, so both go while the old window still exists.
    s.timers.reset();
    s.debugWindows.reset();
    s.files = std::make_unique<PosixFileSystem>();
    s.clock = std::make_unique<PosixClock>();
    // The old device must be gone before the window is replaced below. Graphics, glyphs and debug
    // windows stay empty here and are created at their first accessor call.
    s.graphics.reset();
    s.glyphs.reset();
    s.window = std::make_unique<SdlWindow>();
    s.sound = std::make_unique<SdlSoundSystem>();
    s.movies = std::make_unique<ffmpeg::FfMovieService>();
    s.display = std::make_unique<SdlDisplay>();
    s.messageBox = std::make_unique<SdlMessageBox>();
    s.instanceLock = std::make_unique<PosixInstanceLock>();
    s.host = std::make_unique<PosixHost>();
    s.timers = std::make_unique<PolledTimers>();
}

// Fills every slot, unlike UseReal, so no accessor falls back to creating a real service
// afterwards.
void UseFakes() {
    auto& s = Current();
    s.timers.reset();
    s.debugWindows.reset();
    // Tests run on a temporary folder of the real file system.
    s.files = std::make_unique<PosixFileSystem>();
    s.clock = std::make_unique<FakeClock>();
    // Assigned before the window, so the previous device is destroyed while the window it draws
    // into is still there.
    s.graphics = std::make_unique<RecordingDevice>();
    s.glyphs = std::make_unique<FakeGlyphs>();
    s.window = std::make_unique<FakeWindow>();
    s.debugWindows = std::make_unique<FakeDebugWindows>();
    s.sound = std::make_unique<FakeSoundSystem>();
    s.movies = std::make_unique<FakeMovieService>();
    s.display = std::make_unique<FakeDisplay>();
    s.messageBox = std::make_unique<RecordingMessageBox>();
    s.instanceLock = std::make_unique<FakeInstanceLock>();
    s.host = std::make_unique<FakeHost>();
    s.timers = std::make_unique<FakeTimers>();
}

}  // namespace plat
