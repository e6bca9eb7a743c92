#include "app/GameRestoreSteps.h"

#include <initializer_list>

#include "app/AppGlobals.h"
#include "app/Globals.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

bool IsInput(uint32_t message) {
    return (message >= plat::WM_KEYFIRST && message <= plat::WM_KEYLAST) ||
           (message >= plat::WM_MOUSEFIRST && message <= plat::WM_MOUSELAST);
}

}  // namespace

bool GameRestoreSteps::CanResumeAt(uint32_t offset) { return g_SceMain.CanJump(offset); }

void GameRestoreSteps::ClearScreen() {
    g_Select.SetCount(-1);
    g_Message.ClearBacklog();
    // sound: g_SysMain.StopSe() once the sound facade exists.
    for (int group : {kGroupOutgoing, kGroupPictures, kGroupSoftFocus, kGroupFading, kGroupAnime, kGroupMessageWindow,
                      kGroupChoiceText, kGroupCharacterSelect}) {
        g_Layers.DeleteGroup(group);
    }
    g_Anime.StopSlot(TUSysAnime::kCursorSlot);
    for (int text = 10; text <= 19; ++text) g_Font.ClearText(text);
    for (int group = 70; group <= 75; ++group) g_Layers.DeleteGroup(group);
    g_DrawEffect.Clear();
    g_Particles.StopAll();
    // movie: g_Movie.Stop(0).
}

void GameRestoreSteps::RestartMusic(int) {
    // sound: g_SysMain.StopBgm(false); PlayBgm(track, 1, true) when above 0.
}

void GameRestoreSteps::RestartAmbient(int, const char*) {
    // sound: PlayEnvSound(name, channel), or StopEnvSound(channel) for "".
}

void GameRestoreSteps::ShowFullPicture(const char* name, float x, float y) {
    g_SceMain.ShowCgFull(name);  // marked seen as the instruction does
    g_DrawEffect.MoveFullCg(0, x, y, true, 0);
}

void GameRestoreSteps::ShowMiddlePicture(int slot, const char* name, float x, float y) {
    g_DrawEffect.ShowMidCg(name, slot, true, nullptr);
    g_DrawEffect.AnimateMidCg(slot, x, y, true, 0, false);
}

void GameRestoreSteps::ShowBlurPicture(int slot, const char* name, float x, float y, const BlurRecord& blur) {
    g_DrawEffect.ShowMidCgBlur(TUSysDrawEffect::GetMidCgOrder(slot), x, y, blur, name);
}

void GameRestoreSteps::PlayMovie(const char*, int, int) {
    // movie: g_SysMain.PlayMovie(path, loop, mode) and SetMovieVolume(music
    // percent) once the movie player exists.
}

void GameRestoreSteps::RefreshFlagWindow() {
    // debug windows: g_FlagWindow.Refresh() once it exists.
}

void GameRestoreSteps::RunEffect(const EffectRecord& effect) { g_DrawEffect.RunEffect(effect); }

void GameRestoreSteps::Zoom(float x, float y, float scale, int32_t duration) {
    g_DrawEffect.ZoomAllAt(x, y, scale, duration);
}

bool GameRestoreSteps::Resume(uint32_t offset) {
    if (!g_SceMain.Jump(offset)) return false;
    g_SceMain.Run(0);
    return true;
}

void GameRestoreSteps::DropInput() {
    plat::Window& window = plat::Win();
    plat::Message m;
    // Anything but input still reaches the window (a close, the stream timer).
    while (window.PeekMessage(&m)) {
        if (!IsInput(m.message)) window.DispatchMessage(m);
    }
}
