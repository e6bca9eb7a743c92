#include "platform/Platform.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeGlyphs.h"
#include "platform/fake/FakeWindow.h"
#include "platform/fake/FakeSoundSystem.h"
#include "platform/fake/RecordingDevice.h"
#include "platform/font/FtGlyphs.h"
#include "platform/gl/GlDevice.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlSoundSystem.h"

namespace plat {

Services& Current() {
    static Services services;
    return services;
}

FileSystem& Files() {
    auto& s = Current();
    if (!s.files) s.files = std::make_unique<PosixFileSystem>();
    return *s.files;
}

Clock& Time() {
    auto& s = Current();
    if (!s.clock) s.clock = std::make_unique<PosixClock>();
    return *s.clock;
}

GraphicsDevice& Graphics() {
    auto& s = Current();
    if (!s.graphics) s.graphics = std::make_unique<gl::GlDevice>();
    return *s.graphics;
}

GlyphRasteriser& Glyphs() {
    auto& s = Current();
    if (!s.glyphs) s.glyphs = std::make_unique<font::FtGlyphs>();
    return *s.glyphs;
}

Window& Win() {
    auto& s = Current();
    if (!s.window) s.window = std::make_unique<SdlWindow>();
    return *s.window;
}

SoundSystem& Sound() {
    auto& s = Current();
    if (!s.sound) s.sound = std::make_unique<SdlSoundSystem>();
    return *s.sound;
}

void UseReal() {
    auto& s = Current();
    s.files = std::make_unique<PosixFileSystem>();
    s.clock = std::make_unique<PosixClock>();
    s.graphics.reset();
    s.glyphs.reset();
    s.window = std::make_unique<SdlWindow>();
    s.sound = std::make_unique<SdlSoundSystem>();
}

void UseFakes() {
    auto& s = Current();
    // Tests run on a temporary folder of the real file system.
    s.files = std::make_unique<PosixFileSystem>();
    s.clock = std::make_unique<FakeClock>();
    s.graphics = std::make_unique<RecordingDevice>();
    s.glyphs = std::make_unique<FakeGlyphs>();
    s.window = std::make_unique<FakeWindow>();
    s.sound = std::make_unique<FakeSoundSystem>();
}

}  // namespace plat
