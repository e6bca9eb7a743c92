/*
 * Writes each line to stderr by its length, so the text needs no terminating null.
 */
#include "platform/DebugTrace.h"

#include <cstdio>

namespace plat {

void DebugTrace(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace plat
