#pragma once
#include "platform/FileSystem.h"

namespace plat {

// The real file services on a POSIX file system.
class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<FileHandle> Open(std::string_view path, FileOpen mode) override;
    bool Remove(std::string_view path) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool IsFile(std::string_view path) override;
    bool IsDirectory(std::string_view path) override;
    bool MakeDirectory(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder) override;
    std::string HostPath(std::string_view path) override;
};

// Converts a CP932 path with '\' or '/' separators to a host path, matching
// each existing component without case (ASCII letters only). Components
// that do not exist are kept as written, so that files can be created.
std::string ResolveHostPath(std::string_view cp932Path);

}  // namespace plat
