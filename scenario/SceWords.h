#pragma once
// Small helpers on CP932 words shared by the compilers.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/LittleEndian.h"

namespace sce {

using ::Le16;
using ::Le32;

// Equal without regard to case, as the string class compares.
bool SameNoCase(std::string_view a, std::string_view b);

// Byte position of the first character of `text` that is one of the given
// double-byte characters (each two bytes in `set`), or npos. Walks character
// boundaries, so a trail byte never starts a match.
size_t FindDoubleByte(std::string_view text, std::string_view set);

// The leading decimal value of a word: optional sign, then digits; 0 without
// digits. Wraps in 32 bits as the C library's conversion does on this target.
int32_t LeadingDecimal(std::string_view word);

// Digits at the start of `text` as a number, saturated; false when there is
// no digit.
bool LeadingDigits(std::string_view text, uint64_t* value);

}  // namespace sce
