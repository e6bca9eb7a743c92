#pragma once
// The marked-up text the message window and the backlog hand the text
// renderer: the speaker's name before the text, and the "【】" rule (a line
// in those brackets is a voice heard: with a speaker it shows in 「」, without
// one the brackets go; whatever follows 】 is dropped). Every search walks
// whole characters, so a trail byte never starts a bracket.
#include <cstddef>
#include <string>
#include <string_view>

namespace msgtext {

// Bytes the current text may hold, its terminator not counted.
constexpr size_t kTextLimit = 999;
// The full-width space before a backlog name and a text without speaker.
inline constexpr char kWideSpace[] = "\x81\x40";

// The longest prefix of text within `limit` bytes that ends on a character
// boundary.
size_t FitLength(std::string_view text, size_t limit);
// Offset of the first whole character `dbcs` (two bytes) at or after
// `from`, or npos.
size_t FindChar(std::string_view text, std::string_view dbcs, size_t from = 0);
std::string ApplyBrackets(std::string_view text, bool named);
// "@a" name "@m" text, or the no-speaker mark and text; null name = none.
std::string ComposeMessage(const char* name, const char* text);
// A backlog entry's text: its name (which starts with the wide space)
// "@m" text, or the text alone.
std::string ComposeBacklog(const char* name, const char* text);

}  // namespace msgtext
