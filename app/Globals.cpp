// Definitions of the engine's global objects, in construction order. Keep
// this order: later objects may use earlier ones while they are destroyed.
// A new global also gets its reset between tests in EngineReset.cpp.
#include "app/Globals.h"

#include "app/TUInputControl.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUFontNameList.h"
#include "graphics/TUGraSystem.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "scenario/TUSysFlagWindow.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

// The platform's services come first, so that they outlive every engine
// object below (whose destructors give back textures and the device).
static const bool g_PlatformFirst = (plat::Current(), true);

// Uncomment each line (and include its header) when the class exists:
TUFontNameList g_FontNames;
TUGraSystem g_GraSystem;
TUSysMain g_SysMain;
TUScreenMode g_ScreenMode;
TUInputControl g_Input;
TUTextureControl g_Textures;
TUSysAnime g_Anime;
TU2DLayerControl g_Layers;
TUFontControl g_Font;
TUSysDrawEffect g_DrawEffect;
TUSysMessage g_Message;
TUSysSave g_Save;
TUSysConfig g_Config;
TUSceMain g_SceMain;
TUSceSystem g_SceSystem;
GDShow g_Movie;
TUOtherEffect g_Particles;
TUUserInterface g_Ui;
TUSysSelect g_Select;
TUSystemMessageBox g_SystemBox;
TUSysFlagWindow g_FlagWindow;
TUSceDebugWindow g_SceDebugWindow;
