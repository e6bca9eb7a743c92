#pragma once
// Block access to one named file: each call opens, seeks, transfers and
// closes again.
#include <string>

#include "foundation/GFile.h"

class GFileCuter : public GFile {
public:
    // Keeps a copy of the name; a null name clears it and returns 3.
    virtual uint32_t SetFileName(const char* name);
    // Recreates the file empty, then writes the block at the offset.
    virtual uint32_t WriteAt(const void* buffer, uint32_t offset, uint32_t count);
    virtual uint32_t ReadAt(void* buffer, uint32_t offset, uint32_t count);

    // Null until a name is set.
    const char* GetFileName() const { return hasName_ ? name_.c_str() : nullptr; }

private:
    uint32_t Block(bool writing, void* buffer, uint32_t offset, uint32_t count);

    std::string name_;
    bool hasName_ = false;
};
