#pragma once
// Checks on names read from saved data, so that a stored name never leads
// out of the folder it is looked up in.
#include <string_view>

// A bare name: no '\' or '/' separator, no drive colon, no "..". CP932
// trail bytes (which may be 0x5C) are not taken for separators.
bool IsBareName(std::string_view name);

// A movie path: the data folder followed by folders and a file name, none
// of them "..", with no colon after the folder.
bool IsSafeMoviePath(std::string_view path, std::string_view dataFolder);

// Terminates a fixed text field inside its array; refuses (empties) it when
// `bare` is set and it is not a bare name.
template <size_t N>
void SanitizeName(char (&field)[N], bool bare) {
    field[N - 1] = '\0';
    if (bare && !IsBareName(field)) field[0] = '\0';
}
