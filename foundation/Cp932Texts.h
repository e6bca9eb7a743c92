#pragma once
// A table of the program's own texts, written as readable UTF-8 and
// converted to CP932 once, indexed by its enum.
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/TextCodec.h"

template <typename Id, size_t N>
std::array<std::string, N> Cp932Texts(const std::pair<Id, const char*> (&rows)[N]) {
    std::array<std::string, N> out;
    for (const auto& [id, utf8] : rows) out[static_cast<size_t>(id)] = plat::Cp932FromUtf8(utf8);
    return out;
}
