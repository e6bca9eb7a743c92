#pragma once
// The one status code space of the file library: every file operation that
// can fail returns one of these, 0 for success. Callers pass the first
// non-zero status up. 7 and 8 are not assigned.
#include <cstdint>

struct GFileStatus {
    static constexpr uint32_t kOk = 0;
    static constexpr uint32_t kSeekFailed = 1;      // positioning the file pointer failed
    static constexpr uint32_t kZeroCount = 2;       // a length or count of zero
    static constexpr uint32_t kNullArgument = 3;    // a required pointer is null
    static constexpr uint32_t kNoMemory = 4;        // allocation failed, or a bad/incomplete pack index
    static constexpr uint32_t kNotReady = 5;        // scanner without text, pack without entries
    static constexpr uint32_t kBufferTooSmall = 6;  // destination smaller than the pack entry
    static constexpr uint32_t kNoIndex = 9;         // no pack index is loaded
    static constexpr uint32_t kBadTag = 10;         // scrambled data without its format tag
    static constexpr uint32_t kOutputTooSmall = 11; // output buffer too small for (un)scrambling
    static constexpr uint32_t kNotOpen = 12;        // no file is open
    static constexpr uint32_t kOpenFailed = 13;     // open failed, no name set, entry not found
    static constexpr uint32_t kIoFailed = 14;       // a read or write failed or moved fewer bytes
    static constexpr uint32_t kNoBuffer = 15;       // a memory file has no buffer
    static constexpr uint32_t kEnd = 16;            // the end of a memory buffer was reached
    static constexpr uint32_t kWrongState = 17;     // the pack is not in the needed build state
    static constexpr uint32_t kAllWritten = 18;     // every pack entry's data is written
};
