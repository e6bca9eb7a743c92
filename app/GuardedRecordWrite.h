#pragma once
// The system and save files' writes: an unusable file found at start is
// kept beside the new one, and the player is told once where it went.
#include <cstddef>
#include <string>

#include "foundation/RecordFile.h"

bool WriteGuardedRecord(RecordFileGuard& guard, const std::string& path, const void* data, size_t size);
