#pragma once
// What the play stage and the message window ask of the sound and movie
// facade, the named animations, and the picture display.
// Each is one small function, answered by the real object where it exists
// and by a quiet stand-in until then, so the callers do not change when the
// objects arrive.
#include <cstdint>

namespace playlink {

// The voice channel and the first four ambient channels.
constexpr uint32_t kVoiceHandle = 0x10000;  // the facade's kVoiceHandle
constexpr uint32_t kAmbientHandles[4] = {0x50000, 0x60000, 0x70000, 0x80000};

void PlayVoice(const char* name);
void StopVoice();
bool IsSoundPlaying(uint32_t handle);
int GetVoiceGroup();
void SetChannelVolume(uint32_t handle, int percent);
void PlaySe(const char* name);
void StopSe();

// Named animations: the click-wait cursor (slot 91) and the skip/auto
// marker (slot 90).
constexpr int kCursorSlot = 91;
constexpr int kModeMarkSlot = 90;
void StopAnimeSlot(int slot);
void CancelPendingAnime();

// The picture display: a transition or effect still running.
constexpr int kTransitionGroup = 52;
bool IsDrawEffectBusy();
// The movie player: 0 when no movie plays; the movie ended by the player.
int PollMovie();
void StopMovie();

// The save thumbnail of a slot, captured from the screen.
void WriteSlotThumbnail(int slot);

}  // namespace playlink
