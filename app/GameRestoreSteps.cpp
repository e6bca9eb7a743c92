/*
 * Carries out the single steps of restoring a saved game by calling the engine's globals.
 * ClearScreen takes down what the running scene shows and plays, the Show and Restart methods put
 * the stored pictures and sounds in place, and Resume sets the scenario going at the stored
 * offset. The steps keep no state here; what they change lives in the globals.
 */
#include "app/GameRestoreSteps.h"

#include <initializer_list>

#include "app/AppGlobals.h"
#include "app/Globals.h"
#include "graphics/LayerNumbers.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUOtherEffect.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysFlagWindow.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

// Both ends of each range count as input, so a plain WM_MOUSEMOVE, the first mouse message, is
// input too.
bool IsInput(uint32_t message) {
    return (message >= plat::WM_KEYFIRST && message <= plat::WM_KEYLAST) ||
           (message >= plat::WM_MOUSEFIRST && message <= plat::WM_MOUSELAST);
}

// The music's sound group.
constexpr int kMusicGroup = 1;

}  // namespace

// Only asks whether the jump is possible, so that a restore can be refused while the current scene
// is still whole.
bool GameRestoreSteps::CanResumeAt(uint32_t offset) { return g_SceMain.CanJump(offset); }

void GameRestoreSteps::ClearScreen() {
    // The choice goes before the layers and texts.
    g_Select.SetCount(-1);
    g_Message.ClearBacklog();
    g_SysMain.StopSe();
    for (int group : {kGroupOutgoing, kGroupPictures, kGroupSoftFocus, kGroupFading, kGroupAnime, kGroupMessageWindow,
                      kGroupChoiceText, kGroupCharacterSelect}) {
        g_Layers.DeleteGroup(group);
    }
    g_Anime.StopSlot(TUSysAnime::kCursorSlot);
    // Texts 10 to 19 are ten in all, both ends included; the layer groups 70 to 75 below are six.
    for (int text = 10; text <= 19; ++text) g_Font.ClearText(text);
    for (int group = 70; group <= 75; ++group) g_Layers.DeleteGroup(group);
    g_DrawEffect.Clear();
    g_Particles.StopAll();
    g_Movie.Stop(0);
}

// The old track stops in either case; track 0 means none and leaves silence.
void GameRestoreSteps::RestartMusic(int track) {
    g_SysMain.StopBgm(false);
    if (track > 0) g_SysMain.PlayBgm(track, 1, true);
}

// An empty name means that the channel was silent, so what plays there now is stopped. The name is
// read at once and must not be null.
void GameRestoreSteps::RestartAmbient(int channel, const char* name) {
    if (*name) {
        g_SysMain.PlayEnvSound(name, channel);
    } else {
        g_SysMain.StopEnvSound(channel);
    }
}

void GameRestoreSteps::ShowFullPicture(const char* name, float x, float y) {
    g_SceMain.ShowCgFull(name);  // marked seen as the instruction does
    // The position comes second, since it applies to the picture just shown.
    g_DrawEffect.MoveFullCg(0, x, y, true, 0);
}

void GameRestoreSteps::ShowMiddlePicture(int slot, const char* name, float x, float y) {
    g_DrawEffect.ShowMidCg(name, slot, true, nullptr);
    // As with the full picture, the slot must hold its picture before it is moved to x and y.
    g_DrawEffect.AnimateMidCg(slot, x, y, true, 0, false);
}

void GameRestoreSteps::ShowBlurPicture(int slot, const char* name, float x, float y, const BlurRecord& blur) {
    // The blur call takes a drawing order where ShowMiddlePicture passes the slot itself, hence
    // the conversion.
    g_DrawEffect.ShowMidCgBlur(TUSysDrawEffect::GetMidCgOrder(slot), x, y, blur, name);
}

void GameRestoreSteps::PlayMovie(const char* path, int loop, int mode) {
    g_SysMain.PlayMovie(path, loop, mode);
    // The volume comes from the player's present settings, not from the saved state, and is set
    // once the movie has been started.
    g_SysMain.SetMovieVolume(g_Config.GetData()->volume[kMusicGroup]);
}

void GameRestoreSteps::RefreshFlagWindow() { g_FlagWindow.Refresh(); }

void GameRestoreSteps::RunEffect(const EffectRecord& effect) { g_DrawEffect.RunEffect(effect); }

void GameRestoreSteps::Zoom(float x, float y, float scale, int32_t duration) {
    g_DrawEffect.ZoomAllAt(x, y, scale, duration);
}

// A failed jump returns false before Run, so no instruction is run from a wrong place.
bool GameRestoreSteps::Resume(uint32_t offset) {
    if (!g_SceMain.Jump(offset)) return false;
    g_SceMain.Run(0);
    return true;
}

// Empties the message queue. Keys and clicks made during the restore are taken out and dropped, so
// that they do not act on the restored scene.
void GameRestoreSteps::DropInput() {
    plat::Window& window = plat::Win();
    plat::Message m;
    // Anything but input still reaches the window (a close, the stream timer).
    while (window.PeekMessage(&m)) {
        if (!IsInput(m.message)) window.DispatchMessage(m);
    }
}
