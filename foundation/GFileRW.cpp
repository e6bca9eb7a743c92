/*
 * Sends the inherited read-write open through the virtual shared read-only open.
 */
#include "foundation/GFileRW.h"

uint32_t GFileRW::OpenShared(const char* name) { return OpenMode(name, plat::FileOpen::ReadOnly); }

uint32_t GFileRW::OpenAlwaysRW(const char* name) { return OpenShared(name); }
