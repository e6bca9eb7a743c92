#pragma once
// The scenario engine's global objects; defined, with every other engine
// object, in app/Globals.cpp in construction order.

class TUSysMessage;
class TUSceMain;
class TUSceSystem;
class TUSysSelect;
class TUSysFlagWindow;
class TUSceDebugWindow;

extern TUSysMessage g_Message;
extern TUSceMain g_SceMain;
extern TUSceSystem g_SceSystem;
extern TUSysSelect g_Select;
extern TUSysFlagWindow g_FlagWindow;
extern TUSceDebugWindow g_SceDebugWindow;
