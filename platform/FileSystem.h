#pragma once
// File services. Paths are CP932 bytes as the engine builds them: '\' (or '/')
// separates folders and every component is matched without case, so data
// written for a case-insensitive file system is found on Linux. A relative
// path is taken from the base folder: the working folder, or the game's own
// folder once UseProgramFolder has been called. The base folder is kept as
// the system's own bytes, so any folder name works, whatever CP932 holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class FileOpen {
    ReadWriteTruncate,  // read+write; truncate or create
    ReadWriteAlways,    // read+write; open or create
    ReadOnly,           // read; never creates
    WriteTruncate,      // write; truncate or create
    ReadShared,         // read, others may write; open or create
};

class FileHandle {
public:
    virtual ~FileHandle() = default;
    // Each transfers up to count bytes and reports how many moved; false when
    // the system call fails.
    virtual bool Read(void* buffer, uint32_t count, uint32_t* done) = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t* done) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual bool GetSize(uint64_t* size) = 0;
    // Pushes written data to stable storage.
    virtual bool Flush() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Relative paths from now on name files in the executable's folder.
    // False (the working folder stays) when that folder cannot be found.
    virtual bool UseProgramFolder() = 0;
    // Regular files only: a folder, a pipe or a device at the name is null.
    virtual std::unique_ptr<FileHandle> Open(std::string_view path, FileOpen mode) = 0;
    virtual bool Remove(std::string_view path) = 0;
    // Replaces `to` atomically when it exists.
    virtual bool Rename(std::string_view from, std::string_view to) = 0;
    // Saved data: the bytes go to a temporary file of a fresh name in the
    // same folder (created for this write alone, never through a link),
    // are flushed and take the old file's permissions; the temporary file
    // is then renamed over the path. A file its owner may not write (made
    // read-only on purpose) is not replaced. False, the old file as it was,
    // when any step fails.
    virtual bool ReplaceWhole(std::string_view path, const void* data, size_t size) = 0;
    // The same with the bytes made piece by piece as they are written: fill
    // puts up to `capacity` bytes into `chunk` and returns how many, 0 at
    // the end (a large file never needs a copy of itself in memory).
    using ChunkFill = std::function<size_t(uint8_t* chunk, size_t capacity)>;
    virtual bool ReplaceWholeFrom(std::string_view path, const ChunkFill& fill) = 0;
    virtual bool IsFile(std::string_view path) = 0;
    virtual bool IsDirectory(std::string_view path) = 0;
    virtual bool MakeDirectory(std::string_view path) = 0;
    // Names (CP932) of the entries of a folder, without "." and "..".
    virtual std::vector<std::string> List(std::string_view folder) = 0;
    // The path as the host's libraries take it (UTF-8, resolved components).
    virtual std::string HostPath(std::string_view path) = 0;
};

}  // namespace plat
