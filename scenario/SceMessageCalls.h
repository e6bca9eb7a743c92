#pragma once
// The message, choice and window instructions carried out on the message
// window and the choices (play mode; a scan shows and starts nothing).
#include "scenario/ScenarioHost.h"

// False when the call is not one of them.
bool PerformMessageCall(const SceCall& call);
