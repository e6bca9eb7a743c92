#include "foundation/GSecretFile.h"

namespace {

// Stands in for the buffer of an empty memory file.
uint8_t g_empty[1];

uint8_t* BufferOf(GFileMem* file) { return file->GetMemBuffer() ? file->GetMemBuffer() : g_empty; }

}  // namespace

uint32_t GSecretFile::EncodeMem(GFileMem* source, GFileMem* destination) {
    if (!source || !destination || source == destination) return GFileStatus::kNullArgument;
    uint32_t n = source->GetMemSize();
    if (n > UINT32_MAX - kHeaderSize) return GFileStatus::kOutputTooSmall;
    destination->Alloc(EncodedSize(n));
    uint32_t written = 0;
    uint32_t status = Encode(BufferOf(source), n, BufferOf(destination), destination->GetMemSize(), &written);
    if (status) {
        destination->Free();
        return status;
    }
    destination->Seek(written);  // the end: reports 16, which is expected here
    return GFileStatus::kOk;
}

uint32_t GSecretFile::DecodeMem(GFileMem* source, GFileMem* destination) {
    if (!source || !destination || source == destination) return GFileStatus::kNullArgument;
    uint32_t m = source->GetMemSize();
    if (m < kHeaderSize) {
        destination->Free();
        return GFileStatus::kBadTag;
    }
    destination->Alloc(DecodedSize(m));
    uint32_t plain = 0;
    uint32_t status = Decode(BufferOf(source), m, BufferOf(destination), destination->GetMemSize(), &plain);
    if (status) {
        destination->Free();
        return status;
    }
    destination->Seek(plain);
    return GFileStatus::kOk;
}
