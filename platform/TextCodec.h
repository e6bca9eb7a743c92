#pragma once
// The one place where engine text (CP932 bytes) meets UTF-8.
#include <string>
#include <string_view>

namespace plat {

// Both return false when the input holds bytes the other side cannot
// represent; `out` then holds what converted, invalid bytes replaced by '?'.
bool Cp932ToUtf8(std::string_view in, std::string* out);
bool Utf8ToCp932(std::string_view in, std::string* out);

// A byte that begins a double-byte CP932 character.
constexpr bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Convenience forms for messages and logs.
std::string Utf8FromCp932(std::string_view in);
std::string Cp932FromUtf8(std::string_view in);

}  // namespace plat
