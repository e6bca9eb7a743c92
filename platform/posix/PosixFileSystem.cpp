/*
 * Serves file requests through POSIX calls, taking CP932 paths and turning each into a host path
 * first. Resolve hands the path and base_ to ResolveHostPath, which decodes it and walks it
 * component by component, looking each one up in the folder built so far. Open then wraps the
 * descriptor in a PosixFile, which owns it; the other operations act on the resolved path
 * directly. UseProgramFolder sets base_, so relative paths resolved before that call start from
 * the working folder instead.
 */
#include "platform/posix/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/posix/WholeFileReplace.h"

namespace plat {
namespace {

// Folds only A to Z: the bytes of multi-byte UTF-8 characters must match exactly, so accented or
// full-width letters keep their case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    // lstat does not follow links, so a link counts as existing even when its target is gone.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without case, else `name`.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    // An exact match wins, which spares the folder scan and settles which entry is meant when
    // names differ only by case.
    if (Exists(exact)) return name;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    std::string found = name;
    while (dirent* e = readdir(d)) {
        if (EqualNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

class PosixFile : public FileHandle {
public:
    // Takes ownership of fd; the destructor closes it.
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { close(fd_); }

    bool Read(void* buffer, uint32_t count, uint32_t* done) override {
        return Transfer(count, done, [&](size_t at, size_t n) {
            return ::read(fd_, static_cast<char*>(buffer) + at, n);
        });
    }
    bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
        return Transfer(count, done, [&](size_t at, size_t n) {
            return ::write(fd_, static_cast<const char*>(buffer) + at, n);
        });
    }
    bool Seek(uint64_t position) override {
        return lseek(fd_, static_cast<off_t>(position), SEEK_SET) != static_cast<off_t>(-1);
    }
    bool GetSize(uint64_t* size) override {
        struct stat st;
        if (fstat(fd_, &st) != 0) return false;
        *size = static_cast<uint64_t>(st.st_size);
        return true;
    }
    bool Flush() override { return fsync(fd_) == 0; }

private:
    // Loops over partial transfers, as the callers expect a whole block.
    template <typename Op>
    bool Transfer(uint32_t count, uint32_t* done, Op op) {
        size_t total = 0;
        while (total < count) {
            ssize_t n = op(total, count - total);
            if (n < 0) {
                if (errno == EINTR) continue;
                *done = static_cast<uint32_t>(total);
                return false;
            }
            // A zero result, as at end of file, still succeeds: asking for 100 bytes with 40 left
            // returns true with done at 40, so callers must check done.
            if (n == 0) break;
            total += static_cast<size_t>(n);
        }
        *done = static_cast<uint32_t>(total);
        return true;
    }

    int fd_;
};

// ReadWriteAlways keeps existing contents, unlike the Truncate modes. ReadShared creates a missing
// file, while ReadOnly fails on one.
int OpenFlags(FileOpen mode) {
    switch (mode) {
        case FileOpen::ReadWriteTruncate: return O_RDWR | O_CREAT | O_TRUNC;
        case FileOpen::ReadWriteAlways: return O_RDWR | O_CREAT;
        case FileOpen::ReadOnly: return O_RDONLY;
        case FileOpen::WriteTruncate: return O_WRONLY | O_CREAT | O_TRUNC;
        case FileOpen::ReadShared: return O_RDONLY | O_CREAT;
    }
    return O_RDONLY;
}

}  // namespace

std::string ResolveHostPath(std::string_view cp932Path, const std::string& base) {
    std::string utf8;
    Cp932ToUtf8(cp932Path, &utf8);
    // After conversion a 0x5C byte can only be a separator: the trail byte
    // of a double-byte character (as in 0x83 0x5C) has been consumed.
    const bool absolute = !utf8.empty() && (utf8[0] == '/' || utf8[0] == '\\');
    std::string result = absolute ? "/" : base;
    size_t i = 0;
    // With base "/g" and data/save.dat on disc below it, "Data\SAVE.DAT" gives "/g/data" and then
    // "/g/data/save.dat"; if data did not exist, both parts would be kept as written.
    while (i < utf8.size()) {
        size_t j = utf8.find_first_of("/\\", i);
        if (j == std::string::npos) j = utf8.size();
        std::string part = utf8.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        // ".." is appended rather than folded away, so the system resolves it, through links as
        // well.
        std::string name = part == ".." ? part : MatchComponent(result, part);
        if (result.empty()) result = name;
        else if (result == "/") result += name;
        else result += "/" + name;
    }
    if (result.empty()) result = ".";
    return result;
}

std::string ProgramPath() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
    // incomplete and is dropped.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() {
    std::string path = ProgramPath();
    size_t cut = path.rfind('/');
    if (cut == std::string::npos) return {};
    return cut == 0 ? "/" : path.substr(0, cut);
}

bool PosixFileSystem::UseProgramFolder() {
    std::string folder = ProgramFolder();
    if (folder.empty()) return false;
    base_ = std::move(folder);
    return true;
}

std::string PosixFileSystem::Resolve(std::string_view path) const { return ResolveHostPath(path, base_); }

std::unique_ptr<FileHandle> PosixFileSystem::Open(std::string_view path, FileOpen mode) {
    std::string host = Resolve(path);
    // Without blocking, so that a pipe or a device at the name is refused
    // rather than waited on; only regular files are game files.
    int fd = ::open(host.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    // Non-blocking mode serves only the open and this check, so PosixFile gets the descriptor in
    // normal mode. A failure must close it here, as no PosixFile owns it yet.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd);
}

bool PosixFileSystem::Remove(std::string_view path) {
    return unlink(Resolve(path).c_str()) == 0;
}

bool PosixFileSystem::Rename(std::string_view from, std::string_view to) {
    return rename(Resolve(from).c_str(), Resolve(to).c_str()) == 0;
}

bool PosixFileSystem::ReplaceWhole(std::string_view path, const void* data, size_t size) {
    return posix::ReplaceWhole(Resolve(path), data, size);
}

bool PosixFileSystem::ReplaceWholeFrom(std::string_view path, const ChunkFill& fill) {
    return posix::ReplaceWholeFrom(Resolve(path), fill);
}

bool PosixFileSystem::IsFile(std::string_view path) {
    struct stat st;
    // stat follows links, so a link to a regular file counts as a file.
    return stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::IsDirectory(std::string_view path) {
    struct stat st;
    return stat(Resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::MakeDirectory(std::string_view path) {
    std::string host = Resolve(path);
    return mkdir(host.c_str(), 0755) == 0 || errno == EEXIST;
}

std::vector<std::string> PosixFileSystem::List(std::string_view folder) {
    std::vector<std::string> names;
    DIR* d = opendir(Resolve(folder).c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string cp;
        // Names go back in CP932, the encoding in which the other methods take paths.
        Utf8ToCp932(n, &cp);
        names.push_back(std::move(cp));
    }
    closedir(d);
    return names;
}

std::string PosixFileSystem::HostPath(std::string_view path) { return Resolve(path); }

}  // namespace plat
