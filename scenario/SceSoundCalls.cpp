/*
 * Passes decoded music, effect and ambient instructions on to g_SysMain. Each function first looks
 * at the instruction's scan mark and drops the call when it is set, so a search through the script
 * leaves the sound unchanged.
 */
#include "scenario/SceSoundCalls.h"

#include "app/AppGlobals.h"
#include "app/TUSysMain.h"

namespace sce {

void PlayMusic(const SceMusic& m) {
    if (!m.at.scan) g_SysMain.PlayBgm(m.track, 1, true);
}

void StopMusic(const SceAt& at) {
    if (!at.scan) g_SysMain.StopBgm(true);
}

void PlaySoundEffect(const SceSound& s) {
    if (!s.at.scan && s.name) g_SysMain.PlaySe(s.name);
}

void StopSoundEffect(const SceAt& at) {
    if (!at.scan) g_SysMain.StopSe();
}

void PlayAmbient(const SceSound& s) {
    if (!s.at.scan && s.name) g_SysMain.PlayEnvSound(s.name, s.channel);
}

void StopAmbient(const SceSound& s) {
    if (!s.at.scan) g_SysMain.StopEnvSound(s.channel);
}

// In ascending order, as the instruction stops them.
void StopAllAmbient(const SceAt& at) {
    if (at.scan) return;
    // Channels count from 1 and the limit is included; channel 0 is not touched.
    for (int ch = 1; ch <= kAmbientChannels; ++ch) g_SysMain.StopEnvSound(ch);
}

}  // namespace sce
