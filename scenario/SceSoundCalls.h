#pragma once
// The music, sound-effect and ambient-loop instructions carried out on the
// application's sound facade. A scan (the search for a choice's case)
// starts and stops nothing.
#include "scenario/SceSoundHost.h"

namespace sce {

void PlayMusic(const SceMusic& m);
void StopMusic(const SceAt& at);
void PlaySoundEffect(const SceSound& s);
void StopSoundEffect(const SceAt& at);
void PlayAmbient(const SceSound& s);
void StopAmbient(const SceSound& s);
void StopAllAmbient(const SceAt& at);

}  // namespace sce
