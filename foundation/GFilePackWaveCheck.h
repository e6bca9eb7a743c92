#pragma once
// Walks the entry names of a pack in order (the compiler's list of voices
// that the script never uses).
#include "foundation/GFilePack.h"

class GFilePackWaveCheck : public GFilePack {
public:
    // Opens the pack (its status is not passed on) and starts at entry 0.
    void OpenPack(const char* path);
    // The next entry's name; null once every name was given.
    const char* NextEntryName();

private:
    uint32_t iterator_ = 0;
};
