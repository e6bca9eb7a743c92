#pragma once
// A file that several readers keep open at once (the sound streams): its
// read-write open is replaced by a shared read-only one.
#include "foundation/GFile.h"

class GFileRW : public GFile {
public:
    // Opens for reading while others may read and write; a missing file is
    // not created (13).
    virtual uint32_t OpenShared(const char* name);
    uint32_t OpenAlwaysRW(const char* name) override;
};
