#pragma once
// Result and event codes of the movie player, with the values of the
// Windows media framework the player's callers were written against.
#include <cstdint>

namespace movie {

constexpr int32_t kOk = 0;
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);        // E_FAIL
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003u);     // E_POINTER
constexpr int32_t kAbort = static_cast<int32_t>(0x80004004u);       // E_ABORT: no event waiting
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);  // E_INVALIDARG

// Graph events.
constexpr int32_t kEventComplete = 0x01;  // EC_COMPLETE

// Volumes in hundredths of a decibel.
constexpr int32_t kVolumeSilent = -10000;
constexpr int32_t kVolumeFull = 0;

}  // namespace movie
