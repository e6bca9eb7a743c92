#include "foundation/GSecretFile.h"

namespace {

// Stands in for the buffer of an empty memory file.
uint8_t g_empty[1];

uint8_t* BufferOf(GFileMem* file) { return file->GetMemBuffer() ? file->GetMemBuffer() : g_empty; }

// Sizes the destination, runs the coding into it and leaves its cursor at
// the end; a failed coding leaves it without a buffer.
template <typename Code>
uint32_t CodeInto(GFileMem* source, GFileMem* destination, uint32_t size, Code code) {
    destination->Alloc(size);
    uint32_t produced = 0;
    uint32_t status = code(BufferOf(source), source->GetMemSize(), BufferOf(destination), size, &produced);
    if (status) {
        destination->Free();
        return status;
    }
    destination->Seek(produced);  // the end: reports 16, which is expected here
    return GFileStatus::kOk;
}

}  // namespace

uint32_t GSecretFile::EncodeMem(GFileMem* source, GFileMem* destination) {
    if (!source || !destination || source == destination) return GFileStatus::kNullArgument;
    if (source->GetMemSize() > UINT32_MAX - kHeaderSize) return GFileStatus::kOutputTooSmall;
    return CodeInto(source, destination, EncodedSize(source->GetMemSize()),
                    [this](auto... args) { return Encode(args...); });
}

uint32_t GSecretFile::DecodeMem(GFileMem* source, GFileMem* destination) {
    if (!source || !destination || source == destination) return GFileStatus::kNullArgument;
    if (source->GetMemSize() < kHeaderSize) {
        destination->Free();
        return GFileStatus::kBadTag;
    }
    return CodeInto(source, destination, DecodedSize(source->GetMemSize()),
                    [this](auto... args) { return Decode(args...); });
}
