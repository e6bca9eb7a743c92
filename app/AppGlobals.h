#pragma once
// The application's global objects: the application object, input, the
// record holders, the UI elements and the system box. Defined, with every
// other engine object, in app/Globals.cpp in construction order.

class TUSysMain;
class TUInputControl;
class TUSysSave;
class TUSysConfig;
class TUUserInterface;
class TUSystemMessageBox;
class TUScreenMode;

extern TUSysMain g_SysMain;
extern TUInputControl g_Input;
extern TUSysSave g_Save;
extern TUSysConfig g_Config;
extern TUUserInterface g_Ui;
extern TUSystemMessageBox g_SystemBox;
extern TUScreenMode g_ScreenMode;
