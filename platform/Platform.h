#pragma once
// The platform services the engine uses, handed out by one registry so that
// a test replaces them all with fakes in one call.
#include <memory>

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace plat {

struct Services {
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Clock> clock;
};

// The current services; missing ones are created as the real ones.
Services& Current();
FileSystem& Files();
Clock& Time();

// Replace every service by its real (or fake) implementation.
void UseReal();
void UseFakes();

}  // namespace plat
