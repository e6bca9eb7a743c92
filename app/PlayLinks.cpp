/*
 * Passes the play stage's and message window's requests on to the sound facade, the animations,
 * the picture display and the movie player, filling in the arguments those callers need not know.
 * No state is held here.
 */
#include "app/PlayLinks.h"

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "graphics/GraphicsLinks.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUSysAnime.h"
#include "graphics/TUSysDrawEffect.h"
#include "graphics/TUTextureControl.h"
#include "media/GDShow.h"
#include "platform/Platform.h"

namespace playlink {

// Sound: the application's facade.
void PlayVoice(const char* name) { g_SysMain.PlayVoice(name, 0); }
void StopVoice() { g_SysMain.StopVoice(); }
bool IsSoundPlaying(uint32_t handle) { return g_SysMain.IsSoundPlaying(handle); }
int GetVoiceGroup() { return g_SysMain.GetVoiceGroup(); }
// The handle is one of those in the header, such as 0x50000 for the first ambient channel.
void SetChannelVolume(uint32_t handle, int percent) { g_SysMain.SetChannelVolume(handle, percent, false, 0); }
void PlaySe(const char* name) { g_SysMain.PlaySe(name); }
void StopSe() { g_SysMain.StopSe(); }

void StopAnimeSlot(int slot) { g_Anime.StopSlot(slot); }

void CancelPendingAnime() { g_Anime.CancelPending(); }

bool IsDrawEffectBusy() { return g_DrawEffect.IsBusy(); }

int PollMovie() { return g_Movie.Poll(); }
void StopMovie() { g_Movie.Stop(0); }

// The slot must not be negative: the cast would turn -1 into 4294967295.
void WriteSlotThumbnail(int slot) { g_SysMain.CaptureSlotThumbnail(static_cast<uint32_t>(slot)); }

}  // namespace playlink
