#pragma once
#include <string>

#include "platform/InstanceLock.h"

namespace plat {

// flock on a file in the user's runtime folder (XDG_RUNTIME_DIR, else /tmp).
class PosixInstanceLock : public InstanceLock {
public:
    PosixInstanceLock() = default;
    ~PosixInstanceLock() override { Release(); }
    PosixInstanceLock(const PosixInstanceLock&) = delete;
    PosixInstanceLock& operator=(const PosixInstanceLock&) = delete;

    bool Acquire(std::string_view nameCp932) override;
    void Release() override;

    // The lock file for a name (exposed for tests).
    static std::string LockPath(std::string_view nameCp932);

private:
    int fd_ = -1;
};

}  // namespace plat
