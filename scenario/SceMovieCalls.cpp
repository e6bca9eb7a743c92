/*
 * Starts and stops script movies and keeps the current save record in step, so that the record
 * names the movie with its mode and loop flag.
 */
#include "scenario/SceMovieCalls.h"

#include <cstdio>
#include <string>

#include "app/AppGlobals.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "foundation/GString.h"
#include "foundation/SafeNames.h"
#include "media/GDShow.h"
#include "media/MediaGlobals.h"

namespace sce {

void PlayMovie(const SceMovie& m) {
    // A null name becomes empty, so one test below refuses both. The return comes before the
    // record is touched, which leaves an earlier entry as it was.
    const char* name = m.name ? m.name : "";
    // A script's movie is a file of the movie folder, never a path.
    if (name[0] == '\0' || !IsBareName(name)) {
        std::fprintf(stderr, "movie %s: not a movie name; nothing plays\n", name);
        return;
    }
    const int32_t loop = m.loop ? 1 : 0;
    const std::string path = g_SysMain.GetMovieFolder() + name;
    g_SysMain.PlayMovie(path.c_str(), loop, m.mode);
    g_SysMain.SetMovieVolume(g_Config.GetData()->volume[kSoundGroupMusic]);
    PlayStateRecord* r = g_Save.GetData();
    GString::CopyFitting(r->movie, sizeof(r->movie), path.c_str());
    r->movieMode = m.mode;
    r->movieLoop = loop;
}

void StopMovie() {
    // An empty path marks that no movie is to be restored.
    g_Save.GetData()->movie[0] = '\0';
    g_Movie.Stop(0);
}

}  // namespace sce
