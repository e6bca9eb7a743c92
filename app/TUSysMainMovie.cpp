// The application object's movie facade: the movie folder, starting movies
// on the player and their volume.
#include <cstdio>

#include "app/Globals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "foundation/DataPaths.h"
#include "foundation/SafeNames.h"
#include "graphics/LayerRecord.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/LayerNumbers.h"
#include "media/GDShow.h"
#include "platform/Platform.h"

namespace {

constexpr int kMovieAbove = 1;

}  // namespace

void TUSysMain::LocateMovieFolder() {
    // The installed folder; there is no game disc to look on.
    movieFolder_ = DataFolderPath(dataFolder_, DataKind::Movie) + '\\';
    // Movies play their sound on the game's device (opened just before).
    g_Movie.SetSound(&sound_);
}

uint32_t TUSysMain::GetMovieLayerNumber() const {
    return movieDisplayMode_ == kMovieAbove ? kMovieAboveLayer : kMovieLayer;
}

void TUSysMain::PlayMovie(const char* path, int32_t loop, int32_t displayMode) {
    // Whatever names the movie, from the script or from a saved game, it
    // stays inside the movie folder.
    if (!path || !IsSafeMoviePath(path, movieFolder_)) {
        std::fprintf(stderr, "movie %s: not a file of the movie folder; nothing plays\n", path ? path : "");
        return;
    }
    g_Movie.Init(&plat::Win());
    g_Movie.Play(path, loop);
    if (displayMode < 0) displayMode = movieDisplayMode_;
    if (displayMode == kMovieAbove) {
        LayerRecord above = g_Layers.GetLayer(kMovieLayer);
        above.number = kMovieAboveLayer;
        above.colour = {255, 255, 255, 255};
        if (above.inUse) g_Layers.SetLayer(above);
        g_Layers.HideLayer(kMovieLayer);
    }
    movieDisplayMode_ = displayMode;
}

void TUSysMain::SetMovieVolume(int32_t percent) {
    // The game's volume rule, with the music's mute: no sound handle of the
    // device's is the movie's.
    constexpr SoundHandle kNoHandle = 0;
    g_Movie.SetVolume(VolumeFor(kNoHandle, percent, g_Config.GetData()->mute[kSoundGroupMusic]));
}
