#include "platform/posix/PosixInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

std::string RuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    // A shared folder: the user id keeps users apart.
    return "/tmp/brambleway-" + std::to_string(getuid());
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

}  // namespace

std::string PosixInstanceLock::LockPath(std::string_view nameCp932) {
    return RuntimeFolder() + "/brambleway-" + SafeName(nameCp932) + ".lock";
}

bool PosixInstanceLock::Acquire(std::string_view nameCp932) {
    Release();
    std::string folder = RuntimeFolder();
    if (folder.rfind("/tmp/", 0) == 0) mkdir(folder.c_str(), 0700);
    std::string path = LockPath(nameCp932);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // no lock to be had; let the game run
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
}

void PosixInstanceLock::Release() {
    // The file stays: removing it would let two starts lock different files.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace plat
