#pragma once
// The picture, effect and named-animation instructions carried out on the
// picture display, the transitions, the particles and the animations, with
// the save record's fields a restored game rebuilds them from. In a scan
// only the moves, cut-ins, soft-focus fades, shake stops, particle stops
// and animations act; nothing is shown anew and nothing waits.
#include "scenario/ScePictureHost.h"
#include "scenario/SceSoundHost.h"

namespace sce {

void ShowCgFull(const SceCg& c);
void ReplaceCgFull(const SceCg& c);
void MoveCgFull(const SceCgMove& m);
void ShowCgFullBlur(const SceCgBlur& b);
void ShowCgMid(const SceCg& c);
void ReplaceCgMid(const SceCg& c);
void ClearCgMid(const SceCg& c);
void WaitCgMid(const SceAt& at);
void MoveCgMid(const SceCgMove& m, bool trail);
void ShowCgMidBlur(const SceCgBlur& b);
void StartCutIn(const SceCutIn& c);
void StartCutOut(const SceCutOut& c);
void ZoomScene(const SceZoom& z);
void SizeCgMid(const SceSizeMid& s);
// MoveAll, ZoomIn and MoveAllEnd by the opcode in s.at.
void MoveScene(const SceScreenMove& s);
void RunScreenEffect(const SceEffect& e);
void FadeSoftFocus(const SceBlurFade& f);
void StopShake(const SceAt& at);
void SetParticles(const SceParticles& p);
// EFENVSTOP (remove true) and EFENVSTOPNOREMOVE.
void StopParticles(bool remove);
void StartAnime(const SceAnime& a);
void StopAnime(const SceAnimeStop& s);

}  // namespace sce
