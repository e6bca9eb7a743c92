/*
 * Builds and reads a pack: one file with a count, a table of entries (id, offset, size), the
 * NUL-terminated names and then the data. A build runs BeginBuild, AddMemory or AddFile,
 * SaveIndex, then SaveStep until kAllWritten; state_ refuses steps out of order, and SaveAll does
 * the saving in one call. Open loads just the index, and data is read from the file when an entry
 * is asked for. The vectors sources_, paths_, names_ and entries_ run in parallel: one index is
 * the same entry in each.
 */
#include "foundation/GFilePack.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "foundation/GFileBin.h"
#include "foundation/GString.h"

namespace {

constexpr uint32_t kEntryBytes = 12;

// The part of a path behind its last '\' or '/', skipping trail bytes.
const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        // The second byte of a double-byte character can equal a backslash, so the pair is passed
        // as one. Testing p[1] keeps a lead byte at the very end from carrying p over the NUL.
        if (GString::IsLeadByte(*p) && p[1]) ++p;
        else if (*p == '\\' || *p == '/') base = p + 1;
    }
    return base;
}

}  // namespace

GFilePack::GFilePack() = default;

GFilePack::~GFilePack() { Reset(); }

uint32_t GFilePack::Clear() {
    sources_.clear();
    paths_.clear();
    names_.clear();
    entries_.clear();
    // clear keeps the vectors' memory; shrink_to_fit asks for it to be given back.
    sources_.shrink_to_fit();
    paths_.shrink_to_fit();
    names_.shrink_to_fit();
    entries_.shrink_to_fit();
    capacity_ = 0;
    count_ = 0;
    return GFileStatus::kOk;
}

uint32_t GFilePack::Reset() {
    state_ = kIdle;
    step_ = 0;
    return Clear();
}

uint32_t GFilePack::Init(uint32_t n) {
    // Refused before Clear, so a call with 0 leaves the present content alone.
    if (n == 0) return GFileStatus::kZeroCount;
    Clear();
    state_ = kIdle;
    return Resize(n);
}

uint32_t GFilePack::Grow(uint32_t n) {
    if (n == 0) return GFileStatus::kZeroCount;
    if (capacity_ == 0) return GFileStatus::kNotReady;
    if (n > UINT32_MAX - capacity_) return GFileStatus::kNoMemory;
    return Resize(capacity_ + n);
}

uint32_t GFilePack::Resize(uint32_t total) {
    try {
        sources_.resize(total);
        paths_.resize(total);
        names_.resize(total);
        entries_.resize(total);
        // Set after the four resizes: if one throws, capacity_ keeps its old value, which every
        // vector still covers.
        capacity_ = total;
    } catch (const std::bad_alloc&) {
        return GFileStatus::kNoMemory;
    } catch (const std::length_error&) {
        return GFileStatus::kNoMemory;
    }
    return GFileStatus::kOk;
}

uint32_t GFilePack::EnsureRoom() {
    if (state_ != kBuilding) return GFileStatus::kWrongState;
    if (capacity_ == 0) return GFileStatus::kNotReady;
    // A full pack gets 100 more places, so the number given to BeginBuild is a first guess and not
    // a limit.
    return count_ == capacity_ ? Grow(100) : GFileStatus::kOk;
}

uint32_t GFilePack::AddEntry(const char* name, uint32_t id, uint32_t size) {
    if (!name) return GFileStatus::kNullArgument;
    if (count_ >= capacity_) return GFileStatus::kNotReady;
    // ReadNames looks for the NUL within kMaxNameLength + 1 bytes, so a longer name could be
    // written but not read back.
    if (std::strlen(name) > kMaxNameLength) return GFileStatus::kNoMemory;
    // Offsets count from the start of the data for now, because the size of the index is not known
    // until the last name is in. Entries of 10, 20 and 5 bytes get the offsets 0, 10 and 30.
    uint32_t offset = 0;
    if (count_ > 0) {
        const PackEntry& last = entries_[count_ - 1];
        if (last.size > UINT32_MAX - last.offset) return GFileStatus::kNoMemory;  // past 4 GB
        offset = last.offset + last.size;
    }
    names_[count_] = name;
    entries_[count_] = PackEntry{id, offset, size};
    ++count_;
    return GFileStatus::kOk;
}

uint32_t GFilePack::BeginBuild(uint32_t n) {
    uint32_t status = Init(n);
    if (!status) state_ = kBuilding;
    return status;
}

uint32_t GFilePack::AddMemory(const char* name, GFileMem* data, uint32_t id) {
    uint32_t status = EnsureRoom();
    if (status) return status;
    if (!name || !data) return GFileStatus::kNullArgument;
    // The pack keeps its own copy, so the caller may change or free data before the pack is saved.
    auto copy = std::make_unique<GFileMem>();
    copy->Alloc(data->GetMemSize());
    // An empty source has no buffer, and memcpy must not be given null pointers.
    if (data->GetMemSize()) std::memcpy(copy->GetMemBuffer(), data->GetMemBuffer(), data->GetMemSize());
    status = AddEntry(name, id, data->GetMemSize());
    // AddEntry has already raised count_, so the new entry is at count_ - 1.
    if (!status) sources_[count_ - 1] = std::move(copy);
    return status;
}

uint32_t GFilePack::AddMemory(const char* name, GFileMem* data) { return AddMemory(name, data, 0); }

uint32_t GFilePack::AddFile(const char* path, uint32_t id) {
    uint32_t status = EnsureRoom();
    if (status) return status;
    if (!path) return GFileStatus::kNullArgument;
    // Opened for its size only; the content is read when SaveStep reaches the entry, so the file
    // must still be there then.
    GFile source;
    status = source.OpenRead(path);
    if (status) return status;
    status = AddEntry(BaseName(path), id, source.GetSize());
    // sources_ stays null for this entry, which is how EntryData knows to load it from the path.
    if (!status) paths_[count_ - 1] = path;
    return status;
}

uint32_t GFilePack::AddFile(const char* path) { return AddFile(path, 0); }

uint32_t GFilePack::WriteIndex() {
    if (count_ == 0) return GFileStatus::kNotReady;
    // Two entries named a and bc need 4 + 24 + 2 + 3 = 33 bytes. The sum is kept in 64 bits so
    // that the limit below can be tested without wrapping.
    uint64_t indexSize = 4 + uint64_t{kEntryBytes} * count_;
    for (uint32_t i = 0; i < count_; ++i) indexSize += names_[i].size() + 1;
    const PackEntry& last = entries_[count_ - 1];
    // Entries lie one behind the other, so the end of the last one is the end of the whole pack.
    if (indexSize + last.offset + last.size > UINT32_MAX) return GFileStatus::kNoMemory;
    auto d = static_cast<uint32_t>(indexSize);
    GFileBin index;
    index.Alloc(d);
    index.Write32(count_);
    for (uint32_t i = 0; i < count_; ++i) {
        index.Write32(entries_[i].id);
        // The data starts right behind the index: with d = 33, an offset of 10 is stored as 43.
        index.Write32(entries_[i].offset + d);
        index.Write32(entries_[i].size);
    }
    for (uint32_t i = 0; i < count_; ++i) index.WriteString(names_[i].c_str());
    // Count 0 saves the bytes before the cursor, which after these writes is the whole index.
    uint32_t status = index.SaveToFile(GetFileName(), 0);
    // From here on the offsets are absolute.
    if (!status) {
        // Done only after a successful save, so that a repeated SaveIndex starts from relative
        // offsets and does not add d twice.
        for (uint32_t i = 0; i < count_; ++i) entries_[i].offset += d;
    }
    return status;
}

uint32_t GFilePack::SaveIndex(const char* path) {
    if (state_ != kBuilding) return GFileStatus::kWrongState;
    if (count_ == 0) return GFileStatus::kNotReady;
    // Tried before SetFileName, so a path that cannot be opened leaves the pack's file name as it
    // was.
    uint32_t status = OpenWrite(path);
    if (status) return status;
    Close();
    SetFileName(path);
    status = WriteIndex();
    if (status) return status;
    step_ = 0;
    // From this state on EnsureRoom refuses new entries, which the written index would not
    // contain.
    state_ = kIndexWritten;
    return GFileStatus::kOk;
}

// For an entry added by path, *data points into loaded, so loaded must live as long as the data is
// used.
uint32_t GFilePack::EntryData(uint32_t index, GFileMem* loaded, const uint8_t** data) {
    if (sources_[index]) {
        *data = sources_[index]->GetMemBuffer();
        return GFileStatus::kOk;
    }
    uint32_t status = loaded->LoadFromFile(paths_[index].c_str(), 0);
    if (status) return status;
    // The source changed since it was added: its data would not fit its place.
    if (loaded->GetMemSize() != entries_[index].size) return GFileStatus::kIoFailed;
    *data = loaded->GetMemBuffer();
    return GFileStatus::kOk;
}

uint32_t GFilePack::SaveStep(uint32_t* done, uint32_t* percent) {
    if (state_ != kIndexWritten) return GFileStatus::kWrongState;
    if (step_ >= count_) return GFileStatus::kAllWritten;
    const PackEntry& entry = entries_[step_];
    // An empty entry touches no file but still counts as a step.
    if (entry.size > 0) {
        GFileMem loaded;
        const uint8_t* data = nullptr;
        uint32_t status = EntryData(step_, &loaded, &data);
        if (status) return status;
        // Keeps the index and the entries already written, where WriteAt would recreate the file
        // empty.
        status = OpenAlwaysRW(GetFileName());
        if (status) return status;
        // At the entry's own offset, so a retried step cannot shift the data.
        status = Seek(entry.offset);
        if (!status) status = Write(data, entry.size);
        uint32_t closed = Close();
        if (status || closed) return status ? status : closed;
    }
    // Reached only when the entry is fully written, so after an error the next call tries the same
    // entry again.
    ++step_;
    if (done) *done = step_;
    // Multiplied in 64 bits and rounded down: step 1 of 3 gives 33, and the last step gives 100.
    if (percent) *percent = static_cast<uint32_t>(uint64_t{step_} * 100 / count_);
    return GFileStatus::kOk;
}

uint32_t GFilePack::SaveAll(const char* path) {
    uint32_t status = SaveIndex(path);
    while (!status) status = SaveStep(nullptr, nullptr);
    // kAllWritten is how the loop ends normally; any other status is an error from SaveIndex or
    // SaveStep.
    return status == GFileStatus::kAllWritten ? GFileStatus::kOk : status;
}

uint32_t GFilePack::Open(const char* path) {
    // The old index goes first, so a failed Open leaves no entries behind to be found.
    Reset();
    SetFileName(path);
    return ReadIndex();
}

namespace {

// Reads exactly count bytes: a short read means the index is incomplete.
uint32_t ReadExact(GFile* file, void* buffer, uint32_t count) {
    uint32_t done = 0;
    uint32_t status = file->Read(buffer, count, &done);
    if (status) return status;
    return done == count ? GFileStatus::kOk : GFileStatus::kNoMemory;
}

}  // namespace

uint32_t GFilePack::ReadNames(uint32_t n, uint32_t fileSize, std::vector<std::string>* names) {
    uint64_t start = 4 + uint64_t{kEntryBytes} * n;
    // The length of the names is not stored, so this reads as much as n names could take at most,
    // or up to the file's end, and may take in some entry data. ReadIndex has checked that the
    // file has at least 13 bytes for each entry behind the count, so the subtraction cannot wrap.
    auto area = static_cast<uint32_t>(std::min<uint64_t>(fileSize - start, uint64_t{n} * (kMaxNameLength + 1)));
    std::vector<char> bytes(area);
    uint32_t status = ReadExact(this, bytes.data(), area);
    if (status) return status;
    size_t at = 0;
    for (uint32_t i = 0; i < n; ++i) {
        size_t limit = std::min(bytes.size(), at + kMaxNameLength + 1);
        auto end = std::find(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(limit), '\0');
        // No NUL within the longest allowed name or before the end of the area: the index is
        // rejected.
        if (end == bytes.begin() + static_cast<ptrdiff_t>(limit)) return GFileStatus::kNoMemory;
        names->emplace_back(bytes.data() + at, static_cast<size_t>(end - bytes.begin()) - at);
        // The next name starts right behind the NUL.
        at = static_cast<size_t>(end - bytes.begin()) + 1;
    }
    return GFileStatus::kOk;
}

uint32_t GFilePack::TakeIndex(const std::vector<PackEntry>& entries, std::vector<std::string>* names) {
    auto n = static_cast<uint32_t>(entries.size());
    uint32_t status = Init(n);
    if (status) return status;
    for (uint32_t i = 0; i < n; ++i) {
        entries_[i] = entries[i];
        // The names are moved out, so the caller's vector holds nothing useful afterwards.
        names_[i] = std::move((*names)[i]);
    }
    count_ = n;
    return GFileStatus::kOk;
}

uint32_t GFilePack::ReadIndex() {
    uint32_t status = OpenRead(GetFileName());
    if (status) return status;
    uint32_t fileSize = GetSize();
    GFileBin head;
    head.Alloc(4);
    status = ReadExact(this, head.GetMemBuffer(), 4);
    uint32_t n = head.Read32();
    // The read status comes first, so a file too short for the count is not reported as an empty
    // pack.
    if (!status && n == 0) status = GFileStatus::kZeroCount;  // an empty pack
    // Every entry needs 12 bytes and at least the NUL of its name.
    if (!status && uint64_t{n} * (kEntryBytes + 1) > fileSize - 4) status = GFileStatus::kNoMemory;
    GFileBin table;
    if (!status) {
        // The check above bounds 13 * n by the file size, so this product fits in 32 bits.
        table.Alloc(n * kEntryBytes);
        status = ReadExact(this, table.GetMemBuffer(), n * kEntryBytes);
    }
    std::vector<std::string> names;
    if (!status) status = ReadNames(n, fileSize, &names);
    // Everything needed is in memory by now; the table is decoded with the file closed.
    Close();
    if (status) return status;
    std::vector<PackEntry> entries(n);
    for (PackEntry& e : entries) {
        e.id = table.Read32();
        e.offset = table.Read32();
        e.size = table.Read32();
        // Each entry must lie inside the file. The sum is taken in 64 bits, since offset and size
        // could wrap in 32 and pass. Returning here leaves the pack empty, because TakeIndex has
        // not run.
        if (uint64_t{e.offset} + e.size > fileSize) return GFileStatus::kNoMemory;
    }
    return TakeIndex(entries, &names);
}

int32_t GFilePack::FindByName(const char* name) {
    if (!name) return -1;
    for (uint32_t i = 0; i < count_; ++i) {
        // Case is ignored, and the first match wins when names repeat.
        if (GString::CompareTextNoCase(names_[i].c_str(), name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t GFilePack::FindById(uint32_t id) {
    for (uint32_t i = 0; i < count_; ++i) {
        if (entries_[i].id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// index must come from FindById or FindByName: it is either -1 or below count_, so only the
// negative case is tested.
uint32_t GFilePack::InfoAt(int32_t index, PackEntry* out) const {
    if (!HasIndex()) return GFileStatus::kNoIndex;
    if (!out) return GFileStatus::kNullArgument;
    if (index < 0) return GFileStatus::kOpenFailed;
    *out = entries_[static_cast<uint32_t>(index)];
    return GFileStatus::kOk;
}

uint32_t GFilePack::GetInfoById(uint32_t id, PackEntry* out) { return InfoAt(FindById(id), out); }

uint32_t GFilePack::GetInfoByName(const char* name, PackEntry* out) { return InfoAt(FindByName(name), out); }

uint32_t GFilePack::ReadEntry(uint32_t index, void* buffer) {
    if (index >= count_) return GFileStatus::kOpenFailed;
    if (!buffer) return GFileStatus::kNullArgument;
    const PackEntry& entry = entries_[index];
    // The buffer must hold entry.size bytes; ReadAtIndex checks that against capacity, and
    // LoadAtIndex allocates it.
    return entry.size ? ReadAt(buffer, entry.offset, entry.size) : GFileStatus::kOk;
}

uint32_t GFilePack::ReadAtIndex(int32_t index, void* buffer, uint32_t capacity) {
    if (!HasIndex()) return GFileStatus::kNotReady;
    if (!buffer) return GFileStatus::kNullArgument;
    if (index < 0) return GFileStatus::kOpenFailed;
    if (entries_[static_cast<uint32_t>(index)].size > capacity) return GFileStatus::kBufferTooSmall;
    return ReadEntry(static_cast<uint32_t>(index), buffer);
}

uint32_t GFilePack::LoadAtIndex(int32_t index, GFileMem* out) {
    if (!HasIndex()) return GFileStatus::kNotReady;
    if (!out) return GFileStatus::kNullArgument;
    if (index < 0) return GFileStatus::kOpenFailed;
    uint32_t size = entries_[static_cast<uint32_t>(index)].size;
    // out is resized before the read, so a failed read does not bring its former content back.
    uint32_t status = out->Alloc(size);
    // An empty entry succeeds and leaves out without a buffer.
    if (status || size == 0) return status;
    return ReadEntry(static_cast<uint32_t>(index), out->GetMemBuffer());
}

uint32_t GFilePack::ReadById(uint32_t id, void* buffer, uint32_t capacity) {
    // A failed search passes -1 on, which ReadAtIndex turns into kOpenFailed.
    return ReadAtIndex(FindById(id), buffer, capacity);
}

uint32_t GFilePack::ReadByName(const char* name, void* buffer, uint32_t capacity) {
    return ReadAtIndex(FindByName(name), buffer, capacity);
}

uint32_t GFilePack::LoadById(uint32_t id, GFileMem* out) { return LoadAtIndex(FindById(id), out); }

uint32_t GFilePack::LoadByName(const char* name, GFileMem* out) { return LoadAtIndex(FindByName(name), out); }
