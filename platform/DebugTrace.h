#pragma once
// One line for whoever watches the program run (the debugger's output
// stream of the system the engine was written for; standard error here).
#include <string_view>

namespace plat {

void DebugTrace(std::string_view line);

}  // namespace plat
