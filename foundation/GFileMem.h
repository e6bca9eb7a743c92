#pragma once
// A whole file held in memory: one owned buffer, its size and a cursor.
// Files are loaded and saved in one operation; bytes are copied in and out
// at the cursor, clamped at the buffer's end.
#include <cstdint>
#include <memory>

#include "foundation/GFile.h"

class GFileMem : public GFile {
public:
    GFileMem();
    ~GFileMem() override;

    // These act on the cursor, not on a file.
    uint32_t Seek(uint32_t position) override;  // 16 at or past the size (cursor = size)
    uint32_t SeekEnd() override;                // cursor on the last byte

    // A new size frees the old buffer and gives a zeroed one, cursor 0; the
    // same size keeps buffer, content and cursor; 0 leaves no buffer.
    virtual uint32_t Alloc(uint32_t size);
    virtual uint32_t Free();
    virtual uint32_t Fill(uint8_t value);
    // Writes count bytes from the buffer's start, or the bytes before the
    // cursor when count is 0. Truncates the file first.
    virtual uint32_t SaveToFile(const char* name, uint32_t count);
    // Reads count bytes, or the whole file when count is 0; a file shorter
    // than count is status 14.
    virtual uint32_t LoadFromFile(const char* name, uint32_t count);
    // The whole file, when it holds at most `limit` bytes: a larger one is
    // refused (4) before any of it is read or held.
    uint32_t LoadWholeFile(const char* name, uint32_t limit);
    virtual uint32_t GetCursor() const;
    virtual uint32_t Skip(int32_t delta);
    // Copies min(count, size - cursor) bytes at the cursor and advances it.
    // Fewer than count is status 16, unless the caller takes the number
    // through `moved`: then a clamped copy is a success.
    virtual uint32_t WriteMem(const void* source, uint32_t count, uint32_t* moved = nullptr);
    virtual uint32_t ReadMem(void* destination, uint32_t count, uint32_t* moved = nullptr);
    virtual uint32_t GetMemSize() const;
    virtual uint8_t* GetMemBuffer() const;

    // For saved data: SaveToFile's bytes go to a temporary file of a fresh
    // name in the same folder, are flushed, and the temporary file is
    // renamed over the old one, so a failed write leaves the previous file
    // as it was. A file made read-only is not replaced (14). Checks the
    // buffer before anything touches the disc.
    uint32_t SaveToFileAtomic(const char* name, uint32_t count);

protected:
    std::unique_ptr<uint8_t[]> buffer_;
    uint32_t cursor_ = 0;
    uint32_t size_ = 0;

private:
    uint32_t SaveBytes(uint32_t count, uint32_t* n) const;
    uint32_t WriteFile(const char* name, uint32_t n);
    uint32_t ReadOpenFile(uint32_t n);
};
