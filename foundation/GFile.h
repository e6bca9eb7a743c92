#pragma once
// One file of the file system behind a thin object: open, read, write, seek,
// every outcome a status of GFileStatus. Names are engine paths (CP932,
// '\' separators, any case); the platform's file services resolve them.
#include <cstdint>
#include <memory>

#include "foundation/GFileStatus.h"
#include "platform/FileSystem.h"

class GFile {
public:
    GFile();
    virtual ~GFile();
    GFile(const GFile&) = delete;
    GFile& operator=(const GFile&) = delete;

    // Every open closes what is open first; a failed open returns 13.
    virtual uint32_t OpenCreateRW(const char* name);  // read+write, truncate or create
    virtual uint32_t OpenAlwaysRW(const char* name);  // read+write, open or create
    virtual uint32_t OpenRead(const char* name);      // read, never creates
    virtual uint32_t OpenWrite(const char* name);     // write, truncate or create
    // Always 0.
    virtual uint32_t Close();
    // Moving fewer than count bytes is status 14 unless the caller takes the
    // count through `done`: then a short transfer is a success. No byte moved
    // sets the end-of-file mark either way.
    virtual uint32_t Read(void* buffer, uint32_t count, uint32_t* done = nullptr);
    virtual uint32_t Write(const void* buffer, uint32_t count, uint32_t* done = nullptr);
    virtual uint32_t IsEof() const;
    virtual uint32_t GetPosition() const;
    virtual uint32_t Seek(uint32_t position);
    virtual uint32_t SeekEnd();
    // The open file's size in bytes (0 without an open file; files beyond
    // 4 GB report 0xFFFFFFFF).
    virtual uint32_t GetSize();

    // Pushes written data to stable storage: 12 without a file, 14 on failure.
    uint32_t Flush();
    bool IsOpen() const { return handle_ != nullptr; }

    // Whole-path operations of the file system: 0, else 13 (Remove) or 14.
    static uint32_t Remove(const char* name);
    static uint32_t Rename(const char* from, const char* to);
    // Saved data replaced whole through a fresh temporary file beside it
    // (FileSystem::ReplaceWhole): 0, else 14 with the old file untouched.
    static uint32_t ReplaceWhole(const char* name, const void* data, uint32_t size);

protected:
    uint32_t OpenMode(const char* name, plat::FileOpen mode);

private:
    std::unique_ptr<plat::FileHandle> handle_;
    uint32_t position_ = 0;
    uint32_t eof_ = 0;
};
