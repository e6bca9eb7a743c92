#pragma once
// The platform services the engine uses, handed out by one registry so that
// a test replaces them all with fakes in one call.
#include <memory>

#include "platform/Clock.h"
#include "platform/DebugWindows.h"
#include "platform/Display.h"
#include "platform/FileSystem.h"
#include "platform/Glyphs.h"
#include "platform/GraphicsDevice.h"
#include "platform/HostInfo.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/MovieDecoder.h"
#include "platform/TimerService.h"
#include "platform/Window.h"
#include "platform/SoundDevice.h"

namespace plat {

struct Services {
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Clock> clock;
    // Before the device, which is destroyed first and draws into it.
    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsDevice> graphics;
    // Before the device and the window, whose GL context they borrow.
    std::unique_ptr<DebugWindows> debugWindows;
    std::unique_ptr<GlyphRasteriser> glyphs;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<MovieService> movies;
    std::unique_ptr<Display> display;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<HostInfo> host;
    // Last, so that their threads stop before the window they post to goes.
    std::unique_ptr<TimerService> timers;
};

// The current services; missing ones are created as the real ones.
Services& Current();
FileSystem& Files();
Clock& Time();
GraphicsDevice& Graphics();
GlyphRasteriser& Glyphs();
Window& Win();
DebugWindows& DebugWins();
SoundSystem& Sound();
MovieService& Movies();
Display& Displays();
MessageBox& MessageBoxes();
InstanceLock& SingleInstance();
HostInfo& Host();
TimerService& Timers();

// Settings of the whole process the services need; the program's first
// call, before any thread starts (the environment is not safe to change
// while another thread reads it).
void PrepareProcess();

// Replace every service by its real (or fake) implementation.
void UseReal();
void UseFakes();

}  // namespace plat
