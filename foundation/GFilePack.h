#pragma once
// A pack: one file of named entries (the voice archive). Layout, all u32
// little-endian: the count n; n entries {id, offset, size}; the n names,
// each NUL-terminated; then the entries' data back to back. Reading takes
// the index once and then finds entries by name (without case) or id;
// building writes the index first, then the data entry by entry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GFileCuter.h"
#include "foundation/GFileMem.h"

struct PackEntry {
    uint32_t id = 0;
    uint32_t offset = 0;  // from the file's start once the index is written or read
    uint32_t size = 0;
};

class GFilePack : public GFileCuter {
public:
    static constexpr uint32_t kMaxNameLength = 259;

    GFilePack();
    ~GFilePack() override;

    virtual uint32_t Clear();
    virtual uint32_t Init(uint32_t n);
    virtual uint32_t Grow(uint32_t n);
    virtual uint32_t WriteIndex();
    // Checks the whole index against the file before taking any of it: the
    // count against the file's size, every name terminated within 260
    // bytes, every entry's data inside the file. A bad index is status 4.
    virtual uint32_t ReadIndex();
    virtual uint32_t EnsureRoom();
    virtual uint32_t AddEntry(const char* name, uint32_t id, uint32_t size);
    virtual uint32_t ReadEntry(uint32_t index, void* buffer);
    virtual int32_t FindByName(const char* name);
    virtual int32_t FindById(uint32_t id);
    virtual uint32_t Reset();

    // Building: BeginBuild, Add..., then SaveAll, or SaveIndex and SaveStep
    // until it reports 18.
    virtual uint32_t BeginBuild(uint32_t n);
    virtual uint32_t AddMemory(const char* name, GFileMem* data, uint32_t id);
    virtual uint32_t AddMemory(const char* name, GFileMem* data);
    // The entry is named after the part of the path behind its last '\'.
    virtual uint32_t AddFile(const char* path, uint32_t id);
    virtual uint32_t AddFile(const char* path);
    virtual uint32_t SaveIndex(const char* path);
    // Writes the data of the next entry; done and percent (either may be
    // null) report the entries written so far.
    virtual uint32_t SaveStep(uint32_t* done, uint32_t* percent);
    virtual uint32_t SaveAll(const char* path);

    // Reading.
    virtual uint32_t Open(const char* path);
    virtual uint32_t GetInfoById(uint32_t id, PackEntry* out);
    virtual uint32_t GetInfoByName(const char* name, PackEntry* out);
    virtual uint32_t LoadById(uint32_t id, GFileMem* out);
    virtual uint32_t ReadById(uint32_t id, void* buffer, uint32_t capacity);
    virtual uint32_t LoadByName(const char* name, GFileMem* out);
    virtual uint32_t ReadByName(const char* name, void* buffer, uint32_t capacity);
    uint32_t WriteRaw(const void* buffer, uint32_t offset, uint32_t count) { return WriteAt(buffer, offset, count); }
    uint32_t ReadRaw(void* buffer, uint32_t offset, uint32_t count) { return ReadAt(buffer, offset, count); }

    uint32_t GetCount() const { return count_; }
    // Null past the count.
    const char* GetName(uint32_t index) const { return index < count_ ? names_[index].c_str() : nullptr; }

private:
    enum State : uint32_t { kIdle = 0, kBuilding = 1, kIndexWritten = 2 };

    bool HasIndex() const { return count_ > 0; }
    uint32_t Resize(uint32_t total);
    uint32_t InfoAt(int32_t index, PackEntry* out) const;
    uint32_t ReadAtIndex(int32_t index, void* buffer, uint32_t capacity);
    uint32_t LoadAtIndex(int32_t index, GFileMem* out);
    uint32_t TakeIndex(const std::vector<PackEntry>& entries, std::vector<std::string>* names);
    uint32_t ReadNames(uint32_t n, uint32_t fileSize, std::vector<std::string>* names);
    uint32_t EntryData(uint32_t index, GFileMem* loaded, const uint8_t** data);

    uint32_t state_ = kIdle;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t step_ = 0;
    std::vector<std::unique_ptr<GFileMem>> sources_;
    std::vector<std::string> paths_;
    std::vector<std::string> names_;
    std::vector<PackEntry> entries_;
};
