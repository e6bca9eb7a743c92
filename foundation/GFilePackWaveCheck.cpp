/*
 * Steps an index through the pack's names, staying at null after the last.
 */
#include "foundation/GFilePackWaveCheck.h"

void GFilePackWaveCheck::OpenPack(const char* path) {
    Open(path);
    iterator_ = 0;
}

const char* GFilePackWaveCheck::NextEntryName() {
    const char* name = GetName(iterator_);
    if (name) ++iterator_;
    return name;
}
