#pragma once
// The movie instructions' work: play (once or looping) and stop the movie,
// with the current save record noting what a restored game starts again.
// They take effect in scan mode too.
#include "scenario/SceSoundHost.h"

namespace sce {

void PlayMovie(const SceMovie& movie);
void StopMovie();

}  // namespace sce
