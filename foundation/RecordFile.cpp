#include "foundation/RecordFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/Platform.h"

// Scrambled piece by piece as it is written: the save file is 17.9 MB, and
// a scrambled copy of it in memory would cost as much as the write.
bool WriteRecordFile(const std::string& path, const void* data, size_t size) {
    if (!data || size > UINT32_MAX - GSecret::kHeaderSize) return false;
    GSecretFile secret;
    uint8_t header[GSecret::kHeaderSize];
    uint8_t key[GSecret::kKeySize];
    secret.BeginEncode(header, key);
    const auto* in = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool headerDone = false;
    return plat::Files().ReplaceWholeFrom(path, [&](uint8_t* chunk, size_t capacity) -> size_t {
        if (!headerDone) {
            headerDone = true;
            std::memcpy(chunk, header, sizeof header);
            return sizeof header;
        }
        size_t n = std::min(capacity, size - done);
        if (n < size - done) n -= n % GSecret::kKeySize;  // every piece but the last in whole key groups
        GSecret::ContinueEncode(in + done, chunk, static_cast<uint32_t>(n), key);
        done += n;
        return n;
    });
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
