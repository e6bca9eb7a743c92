#pragma once
// Every engine global object. Each subsystem declares its own in a header of
// its folder; they are defined together in Globals.cpp, in the order they
// must be constructed, and the run-time destroys them in reverse. A
// subsystem adds its object there when its class exists.
#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "media/MediaGlobals.h"
#include "scenario/ScenarioGlobals.h"
