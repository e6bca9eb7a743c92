#include "platform/posix/WholeFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace plat::posix {
namespace {

constexpr mode_t kDefaultUmask = 022;

// The process's file-creation mask, read without changing it (umask() can
// only be read by setting it, which other threads would see).
mode_t CurrentUmask() {
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return kDefaultUmask;
    char line[128];
    mode_t mask = kDefaultUmask;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
            break;
        }
    }
    std::fclose(status);
    return mask;
}

// The permissions the new file takes; false when the old one must stay.
bool TargetMode(const std::string& path, mode_t* mode) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return false;
        *mode = 0666 & ~CurrentUmask();
        return true;
    }
    // A link at the real name is replaced by the file, never written through.
    if (S_ISLNK(st.st_mode)) {
        *mode = 0666 & ~CurrentUmask();
        return true;
    }
    if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return false;
    *mode = st.st_mode & 07777;
    return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename reaches the disc only with its folder.
void SyncFolderOf(const std::string& path) {
    size_t cut = path.rfind('/');
    std::string folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : path.substr(0, cut));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

namespace {

// The temporary file, its mode and the rename around one way of writing it.
bool Replace(const std::string& hostPath, const std::function<bool(int fd)>& write) {
    mode_t mode = 0;
    if (hostPath.empty() || !TargetMode(hostPath, &mode)) return false;
    std::vector<char> name(hostPath.begin(), hostPath.end());
    static const char kSuffix[] = ".XXXXXX";
    name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), hostPath.c_str()) == 0;
    if (!ok) {
        unlink(name.data());
        return false;
    }
    SyncFolderOf(hostPath);
    return true;
}

// Large enough that the writes cost no more than one, small enough to stay
// in the cache while it is filled.
constexpr size_t kChunkSize = 256 * 1024;

}  // namespace

bool ReplaceWhole(const std::string& hostPath, const void* data, size_t size) {
    return Replace(hostPath, [&](int fd) { return WriteAll(fd, data, size); });
}

bool ReplaceWholeFrom(const std::string& hostPath, const std::function<size_t(uint8_t*, size_t)>& fill) {
    return Replace(hostPath, [&](int fd) {
        std::vector<uint8_t> chunk(kChunkSize);
        for (;;) {
            const size_t n = fill(chunk.data(), chunk.size());
            if (n == 0) return true;
            if (n > chunk.size() || !WriteAll(fd, chunk.data(), n)) return false;
        }
    });
}

}  // namespace plat::posix
