#pragma once
#include <string>

#include "platform/InstanceLock.h"

namespace plat {

// flock on a file in the player's runtime folder (XDG_RUNTIME_DIR), else in
// a folder of the player's own under TMPDIR or /tmp ("brambleway-<uid>",
// only when it is the player's with mode 0700), else on the executable
// itself, which needs no folder that anybody else could make first.
class PosixInstanceLock : public InstanceLock {
public:
    PosixInstanceLock() = default;
    ~PosixInstanceLock() override { Release(); }
    PosixInstanceLock(const PosixInstanceLock&) = delete;
    PosixInstanceLock& operator=(const PosixInstanceLock&) = delete;

    LockResult Acquire(std::string_view nameCp932) override;
    void Release() override;

    // The lock file for a name in the runtime folder (exposed for tests).
    static std::string LockPath(std::string_view nameCp932);

private:
    LockResult Lock(int fd);

    int fd_ = -1;
};

}  // namespace plat
