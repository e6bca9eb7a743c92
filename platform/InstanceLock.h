#pragma once
// One running instance per name (the game's title): an advisory lock held
// until Release or the process ends, however it ends.
#include <string_view>

namespace plat {

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // False when another running process holds the name. Trouble with the
    // lock itself (no writable folder) does not stop the game: true.
    virtual bool Acquire(std::string_view nameCp932) = 0;
    virtual void Release() = 0;
};

}  // namespace plat
