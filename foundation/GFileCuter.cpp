/*
 * Reads or writes one block of a named file per call and leaves nothing open in between. Both
 * directions go through Block, which needs a name from SetFileName and passes over the remaining
 * steps once one has failed.
 */
#include "foundation/GFileCuter.h"

uint32_t GFileCuter::SetFileName(const char* name) {
    hasName_ = name != nullptr;
    name_ = name ? name : "";
    return hasName_ ? GFileStatus::kOk : GFileStatus::kNullArgument;
}

uint32_t GFileCuter::WriteAt(const void* buffer, uint32_t offset, uint32_t count) {
    return Block(true, const_cast<void*>(buffer), offset, count);
}

uint32_t GFileCuter::ReadAt(void* buffer, uint32_t offset, uint32_t count) {
    return Block(false, buffer, offset, count);
}

uint32_t GFileCuter::Block(bool writing, void* buffer, uint32_t offset, uint32_t count) {
    if (!hasName_) return GFileStatus::kOpenFailed;
    if (!buffer) return GFileStatus::kNullArgument;
    uint32_t status = writing ? OpenWrite(name_.c_str()) : OpenRead(name_.c_str());
    if (status == GFileStatus::kOk) status = Seek(offset);
    if (status == GFileStatus::kOk) status = writing ? Write(buffer, count) : Read(buffer, count);
    // Runs even after a failed step; the earlier error is then the one returned.
    uint32_t closed = Close();
    return status ? status : closed;
}
