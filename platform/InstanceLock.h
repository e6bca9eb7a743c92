#pragma once
// One running instance per name (the game's title): an advisory lock held
// until Release or the process ends, however it ends.
#include <string_view>

namespace plat {

enum class LockResult {
    Acquired,
    HeldElsewhere,  // another running process holds the name
    Unavailable,    // no lock could be made at all: do not run unguarded
};

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    virtual LockResult Acquire(std::string_view nameCp932) = 0;
    virtual void Release() = 0;
};

}  // namespace plat
