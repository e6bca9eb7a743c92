#pragma once
// The engine's global objects. They are defined together in Globals.cpp, in
// the order they must be constructed; the run-time destroys them in reverse.
// A subsystem adds its object there when its class exists.

class TUFontNameList;
class TUGraSystem;
class TUSysMain;
class TUInputControl;
class TUTextureControl;
class TUSysAnime;
class TU2DLayerControl;
class TUFontControl;
class TUSysDrawEffect;
class TUSysMessage;
class TUSysSave;
class TUSysConfig;
class TUSceMain;
class TUSceSystem;
class GDShow;
class TUOtherEffect;
class TUUserInterface;
class TUSysSelect;
class TUSystemMessageBox;
class TUSysFlagWindow;

extern TUFontNameList g_FontNames;
extern TUGraSystem g_GraSystem;
extern TUSysMain g_SysMain;
extern TUInputControl g_Input;
extern TUTextureControl g_Textures;
extern TUSysAnime g_Anime;
extern TU2DLayerControl g_Layers;
extern TUFontControl g_Font;
extern TUSysDrawEffect g_DrawEffect;
extern TUSysMessage g_Message;
extern TUSysSave g_Save;
extern TUSysConfig g_Config;
extern TUSceMain g_SceMain;
extern TUSceSystem g_SceSystem;
extern GDShow g_Movie;
extern TUOtherEffect g_Particles;
extern TUUserInterface g_Ui;
extern TUSysSelect g_Select;
extern TUSystemMessageBox g_SystemBox;
extern TUSysFlagWindow g_FlagWindow;
