#pragma once
// The running-scenario window's controls: 26 source rows, the marker beside
// the row of the instruction being executed and the shrink button.
#include "platform/DebugWindows.h"

plat::DebugWindowTemplate SceDebugWindowTemplate();
