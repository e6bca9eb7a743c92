/*
 * Wraps one platform file handle and turns the outcomes of its operations into GFileStatus codes.
 * The four opens go through OpenMode, while Read and Write share Transfer, which also advances the
 * position and sets the end-of-file mark. Both are kept here rather than asked of the handle, so
 * code that moves the handle must update them too.
 */
#include "foundation/GFile.h"

#include "platform/Platform.h"

GFile::GFile() = default;

GFile::~GFile() { Close(); }

// Closing first also resets the position and end-of-file mark, so a null name or a failed open
// leaves the object closed at position 0.
uint32_t GFile::OpenMode(const char* name, plat::FileOpen mode) {
    Close();
    if (!name) return GFileStatus::kOpenFailed;
    handle_ = plat::Files().Open(name, mode);
    return handle_ ? GFileStatus::kOk : GFileStatus::kOpenFailed;
}

uint32_t GFile::OpenCreateRW(const char* name) { return OpenMode(name, plat::FileOpen::ReadWriteTruncate); }
uint32_t GFile::OpenAlwaysRW(const char* name) { return OpenMode(name, plat::FileOpen::ReadWriteAlways); }
uint32_t GFile::OpenRead(const char* name) { return OpenMode(name, plat::FileOpen::ReadOnly); }
uint32_t GFile::OpenWrite(const char* name) { return OpenMode(name, plat::FileOpen::WriteTruncate); }

uint32_t GFile::Close() {
    handle_.reset();
    position_ = 0;
    eof_ = 0;
    return GFileStatus::kOk;
}

namespace {

// Buffer is a template parameter so that Read can pass void* and Write const void*. The three
// early returns leave *done, the position and the mark untouched.
template <typename Buffer, typename Op>
uint32_t Transfer(plat::FileHandle* handle, Buffer buffer, uint32_t count, uint32_t* done,
                  uint32_t* position, uint32_t* eof, Op op) {
    if (!handle) return GFileStatus::kNotOpen;
    if (!buffer) return GFileStatus::kNullArgument;
    if (count == 0) return GFileStatus::kZeroCount;
    uint32_t moved = 0;
    // The position and *done are updated before ok is checked, so bytes moved by a failing call
    // still count.
    bool ok = op(handle, buffer, count, &moved);
    *position += moved;
    if (moved == 0) *eof = 1;
    if (done) *done = moved;
    if (!ok) return GFileStatus::kIoFailed;
    // With count 100 and 40 bytes moved, a caller passing done gets kOk and 40; without done it
    // gets kIoFailed. The position advances by 40 in both cases.
    return (moved == count || done) ? GFileStatus::kOk : GFileStatus::kIoFailed;
}

}  // namespace

uint32_t GFile::Read(void* buffer, uint32_t count, uint32_t* done) {
    return Transfer(handle_.get(), buffer, count, done, &position_, &eof_,
                    [](plat::FileHandle* h, void* b, uint32_t n, uint32_t* m) { return h->Read(b, n, m); });
}

uint32_t GFile::Write(const void* buffer, uint32_t count, uint32_t* done) {
    return Transfer(handle_.get(), buffer, count, done, &position_, &eof_,
                    [](plat::FileHandle* h, const void* b, uint32_t n, uint32_t* m) { return h->Write(b, n, m); });
}

uint32_t GFile::IsEof() const { return eof_; }
uint32_t GFile::GetPosition() const { return position_; }

uint32_t GFile::Seek(uint32_t position) {
    if (!handle_) return GFileStatus::kNotOpen;
    eof_ = 0;
    if (!handle_->Seek(position)) return GFileStatus::kSeekFailed;
    // Set only after the handle has moved, so a failed seek keeps the old position.
    position_ = position;
    return GFileStatus::kOk;
}

uint32_t GFile::SeekEnd() {
    if (!handle_) return GFileStatus::kNotOpen;
    uint32_t size = GetSize();
    if (!handle_->Seek(size)) return GFileStatus::kSeekFailed;
    position_ = size;
    return GFileStatus::kOk;
}

uint32_t GFile::GetSize() {
    uint64_t size = 0;
    if (!handle_ || !handle_->GetSize(&size)) return 0;
    // Clamped because a plain cast would wrap: a file of 4 GB plus 1 byte would report 1.
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

uint32_t GFile::Flush() {
    if (!handle_) return GFileStatus::kNotOpen;
    return handle_->Flush() ? GFileStatus::kOk : GFileStatus::kIoFailed;
}

uint32_t GFile::Remove(const char* name) {
    if (!name) return GFileStatus::kNullArgument;
    return plat::Files().Remove(name) ? GFileStatus::kOk : GFileStatus::kOpenFailed;
}

uint32_t GFile::Rename(const char* from, const char* to) {
    if (!from || !to) return GFileStatus::kNullArgument;
    return plat::Files().Rename(from, to) ? GFileStatus::kOk : GFileStatus::kIoFailed;
}

uint32_t GFile::ReplaceWhole(const char* name, const void* data, uint32_t size) {
    if (!name || !data) return GFileStatus::kNullArgument;
    return plat::Files().ReplaceWhole(name, data, size) ? GFileStatus::kOk : GFileStatus::kIoFailed;
}
