#pragma once
// The flag window's controls: two grids of 50 name and value statics (local
// above, global below), their page buttons, the expand toggle, a value
// editor for each kind and the music and ambient info lines.
#include "platform/DebugWindows.h"

plat::DebugWindowTemplate FlagWindowTemplate();
