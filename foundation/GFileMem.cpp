/*
 * Holds a file's bytes in one owned buffer and moves them to and from disc in whole operations.
 * Loading opens the file, sizes the buffer with Alloc and reads into it; saving settles the byte
 * count in SaveBytes before a file is opened. Seek is overridden to move the memory cursor, so
 * code that means the position in the file calls GFile::Seek by name. The cursor must stay between
 * 0 and size_, because room is worked out as size_ - cursor_.
 */
#include "foundation/GFileMem.h"

#include <algorithm>
#include <cstring>

GFileMem::GFileMem() = default;
GFileMem::~GFileMem() = default;

uint32_t GFileMem::Alloc(uint32_t size) {
    // The cursor stays too, so a caller that reuses the object and wants to start at 0 must set
    // it.
    if (size == size_) return GFileStatus::kOk;
    Free();
    // Size 0 leaves buffer_ null, which the other methods report as kNoBuffer. The empty
    // parentheses in the new expression zero the bytes.
    if (size > 0) {
        buffer_.reset(new uint8_t[size]());
        size_ = size;
    }
    return GFileStatus::kOk;
}

uint32_t GFileMem::Free() {
    buffer_.reset();
    cursor_ = 0;
    size_ = 0;
    return GFileStatus::kOk;
}

uint32_t GFileMem::Fill(uint8_t value) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    std::memset(buffer_.get(), value, size_);
    return GFileStatus::kOk;
}

// The number of bytes a save writes: count, or the cursor when count is 0.
uint32_t GFileMem::SaveBytes(uint32_t count, uint32_t* n) const {
    if (!buffer_) return GFileStatus::kNoBuffer;
    *n = count ? count : cursor_;
    return *n > size_ ? GFileStatus::kEnd : GFileStatus::kOk;
}

uint32_t GFileMem::WriteFile(const char* name, uint32_t n) {
    uint32_t status = OpenWrite(name);
    if (status) return status;
    status = GFile::Seek(0);
    if (!status) status = Write(buffer_.get(), n);
    uint32_t closed = Close();
    return status ? status : closed;
}

uint32_t GFileMem::SaveToFile(const char* name, uint32_t count) {
    uint32_t n = 0;
    uint32_t status = SaveBytes(count, &n);
    return status ? status : WriteFile(name, n);
}

uint32_t GFileMem::SaveToFileAtomic(const char* name, uint32_t count) {
    if (!name) return GFileStatus::kNullArgument;
    uint32_t n = 0;
    uint32_t status = SaveBytes(count, &n);
    if (status) return status;
    // Refused here, so that an existing file is not replaced by an empty one.
    if (n == 0) return GFileStatus::kZeroCount;
    return ReplaceWhole(name, buffer_.get(), n);
}

uint32_t GFileMem::LoadFromFile(const char* name, uint32_t count) {
    uint32_t status = OpenRead(name);
    if (status) return status;
    return ReadOpenFile(count ? count : GetSize());
}

uint32_t GFileMem::LoadWholeFile(const char* name, uint32_t limit) {
    uint32_t status = OpenRead(name);
    if (status) return status;
    const uint32_t size = GetSize();
    if (size > limit) {
        // ReadOpenFile does the closing on the normal path; this return does not reach it.
        Close();
        return GFileStatus::kNoMemory;
    }
    return ReadOpenFile(size);
}

// Expects a file already open and closes it whether or not the read succeeded.
uint32_t GFileMem::ReadOpenFile(uint32_t n) {
    Alloc(n);
    uint32_t status = GFile::Seek(0);
    if (!status) status = Read(buffer_.get(), n);
    uint32_t closed = Close();
    return status ? status : closed;
}

uint32_t GFileMem::GetCursor() const { return cursor_; }
uint32_t GFileMem::GetMemSize() const { return size_; }
uint8_t* GFileMem::GetMemBuffer() const { return buffer_.get(); }

uint32_t GFileMem::Seek(uint32_t position) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    if (position < size_) {
        cursor_ = position;
        return GFileStatus::kOk;
    }
    cursor_ = size_;
    return GFileStatus::kEnd;
}

uint32_t GFileMem::SeekEnd() {
    if (!buffer_) return GFileStatus::kNoBuffer;
    // Cannot wrap below 0, since Alloc gives no buffer for size 0.
    cursor_ = size_ - 1;
    return GFileStatus::kOk;
}

uint32_t GFileMem::Skip(int32_t delta) {
    if (!buffer_) return GFileStatus::kNoBuffer;
    // In 64 bits neither end wraps: cursor 3 and delta -5 give -2, which the check below turns
    // into cursor 0.
    int64_t target = static_cast<int64_t>(cursor_) + delta;
    // The test of delta lets Skip(0) succeed with the cursor already at the end.
    if (delta > 0 && target >= size_) {
        cursor_ = size_;
        return GFileStatus::kEnd;
    }
    if (target < 0) {
        cursor_ = 0;
        return GFileStatus::kEnd;
    }
    cursor_ = static_cast<uint32_t>(target);
    return GFileStatus::kOk;
}

namespace {

// The checks and the clamp shared by both copies.
template <typename Copy>
uint32_t Clamped(const void* buffer, const void* other, uint32_t count, uint32_t* cursor,
                 uint32_t size, uint32_t* moved, Copy copy) {
    if (!buffer) return GFileStatus::kNoBuffer;
    if (!other) return GFileStatus::kNullArgument;
    if (count == 0) return GFileStatus::kZeroCount;
    // With size 10, cursor 7 and count 5, 3 bytes are copied and the cursor ends at 10. The
    // subtraction relies on the cursor not being past the size.
    uint32_t n = std::min(count, size - *cursor);
    if (n) copy(*cursor, n);
    *cursor += n;
    if (moved) *moved = n;
    return (n == count || moved) ? GFileStatus::kOk : GFileStatus::kEnd;
}

}  // namespace

uint32_t GFileMem::WriteMem(const void* source, uint32_t count, uint32_t* moved) {
    return Clamped(buffer_.get(), source, count, &cursor_, size_, moved, [&](uint32_t at, uint32_t n) {
        std::memcpy(buffer_.get() + at, source, n);
    });
}

uint32_t GFileMem::ReadMem(void* destination, uint32_t count, uint32_t* moved) {
    return Clamped(buffer_.get(), destination, count, &cursor_, size_, moved, [&](uint32_t at, uint32_t n) {
        std::memcpy(destination, buffer_.get() + at, n);
    });
}
