#pragma once
#include "platform/FileSystem.h"

namespace plat {

// The real file services on a POSIX file system.
class PosixFileSystem : public FileSystem {
public:
    bool UseProgramFolder() override;
    std::unique_ptr<FileHandle> Open(std::string_view path, FileOpen mode) override;
    bool Remove(std::string_view path) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool ReplaceWhole(std::string_view path, const void* data, size_t size) override;
    bool ReplaceWholeFrom(std::string_view path, const ChunkFill& fill) override;
    bool IsFile(std::string_view path) override;
    bool IsDirectory(std::string_view path) override;
    bool MakeDirectory(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder) override;
    std::string HostPath(std::string_view path) override;

private:
    std::string Resolve(std::string_view path) const;

    std::string base_;  // host bytes; empty: the working folder
};

// Converts a CP932 path with '\' or '/' separators to a host path, matching
// each existing component without case (ASCII letters only). Components
// that do not exist are kept as written, so that files can be created. A
// relative path is joined onto `base` (host bytes, taken as they are) when
// one is given.
std::string ResolveHostPath(std::string_view cp932Path, const std::string& base = {});

// The running executable's path, and its folder without a trailing '/', in
// host bytes; empty when they cannot be read.
std::string ProgramPath();
std::string ProgramFolder();

}  // namespace plat
