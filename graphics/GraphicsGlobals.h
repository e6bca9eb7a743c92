#pragma once
// The graphics engine's global objects; defined, with every other engine
// object, in app/Globals.cpp in construction order.

class TUFontNameList;
class TUGraSystem;
class TUTextureControl;
class TUSysAnime;
class TU2DLayerControl;
class TUFontControl;
class TUSysDrawEffect;
class TUOtherEffect;

extern TUFontNameList g_FontNames;
extern TUGraSystem g_GraSystem;
extern TUTextureControl g_Textures;
extern TUSysAnime g_Anime;
extern TU2DLayerControl g_Layers;
extern TUFontControl g_Font;
extern TUSysDrawEffect g_DrawEffect;
extern TUOtherEffect g_Particles;
