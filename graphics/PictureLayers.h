#pragma once
// The scenario's pictures and effects: their layers and groups (one table
// for the whole program) and the screen they lie on.
#include <cstdint>

#include "graphics/LayerNumbers.h"

constexpr float kScreenW = 1024;
constexpr float kScreenH = 768;
