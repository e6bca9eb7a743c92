#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gl/GlApi.h"

namespace plat::gl {

// What the device and its textures share: the context's entry points and
// the GL names freed by textures, deleted on the main thread later.
struct GlShared {
    std::mutex mutex;
    Api api;
    bool alive = false;           // a context exists
    uint64_t generation = 1;      // changes whenever a context goes
    std::thread::id owner;        // the thread the context is current on
    std::vector<GLuint> deadTextures;
    std::vector<GLuint> deadFramebuffers;
    std::atomic<uint64_t> nextSerial{1};

    bool OnOwnerThread() const { return alive && std::this_thread::get_id() == owner; }
};

}  // namespace plat::gl
