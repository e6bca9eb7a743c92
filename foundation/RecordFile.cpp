#include "foundation/RecordFile.h"

#include <cstring>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/Platform.h"

bool WriteRecordFile(const std::string& path, const void* data, size_t size) {
    GFileMem plain;
    if (plain.Alloc(static_cast<uint32_t>(size)) != 0) return false;
    if (size) std::memcpy(plain.GetMemBuffer(), data, size);
    GFileMem scrambled;
    GSecretFile secret;
    if (secret.EncodeMem(&plain, &scrambled) != 0) return false;
    return scrambled.SaveToFileAtomic(path.c_str(), 0) == 0;
}

bool ReadRecordFile(const std::string& path, void* data, size_t size) {
    GFileMem scrambled;
    GSecretFile secret;
    // Only a file of the one right size is read at all.
    const uint32_t expected = secret.EncodedSize(static_cast<uint32_t>(size));
    if (scrambled.LoadWholeFile(path.c_str(), expected) != 0 || scrambled.GetMemSize() != expected) return false;
    GFileMem plain;
    if (secret.DecodeMem(&scrambled, &plain) != 0) return false;
    if (plain.GetMemSize() != size || !plain.GetMemBuffer()) return false;
    std::memcpy(data, plain.GetMemBuffer(), size);
    return true;
}

namespace {

constexpr int kKeptCopies = 9;

bool Exists(const std::string& path) { return plat::Files().IsFile(path) || plat::Files().IsDirectory(path); }

// Moves the file to the first free kept name; that name, or empty.
std::string KeepAside(const std::string& path) {
    for (int n = 1; n <= kKeptCopies; ++n) {
        std::string kept = path + ".bad" + (n > 1 ? std::to_string(n) : "");
        if (Exists(kept)) continue;
        return plat::Files().Rename(path, kept) ? kept : std::string();
    }
    return {};
}

}  // namespace

bool RecordFileGuard::Read(const std::string& path, void* data, size_t size) {
    if (ReadRecordFile(path, data, size)) return true;
    unusable_ = unusable_ || Exists(path);
    return false;
}

bool RecordFileGuard::Write(const std::string& path, const void* data, size_t size, std::string* kept) {
    kept->clear();
    if (unusable_ && Exists(path)) {
        *kept = KeepAside(path);
        if (kept->empty()) return false;
    }
    unusable_ = false;
    return WriteRecordFile(path, data, size);
}
