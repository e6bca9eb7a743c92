#include "platform/posix/PosixInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/posix/PosixFileSystem.h"

namespace plat {
namespace {

// A folder only this user can reach: a real folder (not a link), the
// user's own, with no access for anybody else.
bool IsPrivateFolder(const std::string& folder) {
    struct stat st;
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    return dir && *dir ? dir : "";
}

// "brambleway-<uid>" in the shared temporary folder, made private when new.
std::string FallbackFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/brambleway-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : "";
}

// A file name from any bytes: letters and digits kept, a hash for the rest.
std::string SafeName(std::string_view name) {
    std::string out;
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        if (out.size() < 64) out.push_back(plain ? static_cast<char>(c) : '_');
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "-%08x", hash);
    return out + tail;
}

std::string LockFileIn(const std::string& folder, std::string_view nameCp932) {
    return folder + "/brambleway-" + SafeName(nameCp932) + ".lock";
}

int OpenLockFile(const std::string& folder, std::string_view nameCp932) {
    if (folder.empty()) return -1;
    return open(LockFileIn(folder, nameCp932).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string PosixInstanceLock::LockPath(std::string_view nameCp932) {
    return LockFileIn(RuntimeFolder(), nameCp932);
}

LockResult PosixInstanceLock::Acquire(std::string_view nameCp932) {
    Release();
    int fd = OpenLockFile(RuntimeFolder(), nameCp932);
    if (fd < 0) fd = OpenLockFile(FallbackFolder(), nameCp932);
    // Any copy of this program on the machine, but never none.
    if (fd < 0) fd = open(ProgramPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LockResult::Unavailable;
    return Lock(fd);
}

LockResult PosixInstanceLock::Lock(int fd) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? LockResult::HeldElsewhere : LockResult::Unavailable;
    }
    fd_ = fd;
    return LockResult::Acquired;
}

void PosixInstanceLock::Release() {
    // The file stays: removing it would let two starts lock different files.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace plat
