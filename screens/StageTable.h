#pragma once
// Which stage object lives at each id of the stage table.
#include <memory>

#include "screens/TUStage.h"

// The stage for a table id, or null for ids that hold none.
std::unique_ptr<TUStage> CreateStage(int id);
