/*
 * Answers the graphics code's questions about the rest of the engine, so that it depends on a set
 * of free functions and not on the application's classes. Most calls pass straight to one global;
 * the others turn a stored record into the form the graphics side uses. Nothing is cached, so each
 * answer shows the state at the time of the call.
 */
#include "graphics/GraphicsLinks.h"

#include <cstring>

#include "app/Globals.h"
#include "app/TUScreenMode.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "graphics/AnimeDefinition.h"
#include "media/GDShow.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "scenario/TUSysMessage.h"
#include "screens/TUStage.h"

namespace gralink {
std::string DataFolder() { return g_SysMain.GetDataFolder(); }

int ScreenMode() { return g_ScreenMode.GetScreenMode(); }
void SetScreenMode(int mode) { g_ScreenMode.ForceMode(mode); }

uint32_t MovieLayerNumber() { return g_SysMain.GetMovieLayerNumber(); }
// A movie counts as playing for as long as its graph exists.
bool MoviePlaying() { return g_Movie.HasGraph(); }

int TextSpeed() { return g_Config.GetData()->textSpeed; }

// Returns a pointer into the system record, or null when no face is set. The last byte is forced
// to zero in the record itself, so a name that fills the whole array still ends.
const char* FontFace() {
    char* face = g_Config.GetData()->fontFace;
    face[kFontFaceSize - 1] = 0;
    return face[0] ? face : nullptr;
}

void ClearShakeRecord() {
    auto* record = g_Save.GetData();
    std::memset(record->shake, 0, sizeof(record->shake));
}

// A reference to the live record: writes through it change the state that is saved.
PlayStateRecord& PlayState() { return *g_Save.GetData(); }

bool IsSkipping() {
    // The play stage may not exist, which counts as not skipping.
    TUStage* play = g_SysMain.GetStageObject(kStagePlay);
    return play && play->GetSubState() == PlaySub::Skipping;
}

void LogLine(const std::string& line) { g_SceMain.Log().Write(line); }

bool IsMeasuring() { return g_Message.Backlog().IsMeasuring(); }
void ReportMeasuredLines(int lines) { g_Message.Backlog().AddLineCount(lines); }

// On an unknown name the result is false and out is left untouched; otherwise out is reset first,
// so no frames of an earlier use remain.
bool FindAnime(const char* name, AnimeDefinition* out) {
    const TUSceSystem::Anime* a = g_SceSystem.FindAnime(name);
    if (!a) return false;
    *out = AnimeDefinition();
    out->picture = a->Picture();
    // The order is the index order of Value: 0 is sheetX and 6 is frameWait.
    uint32_t* values[] = {&out->sheetX, &out->sheetY, &out->frameWidth, &out->frameHeight,
                          &out->loopWait, &out->loopJitter, &out->frameWait};
    for (uint32_t k = 0; k < 7; ++k) *values[k] = a->Value(k);
    out->repeat = a->Repeat();
    out->mode = a->Mode();
    // The bound is included: a FrameCount of 3 copies the frames 0 to 3, four in all.
    for (uint32_t i = 0; i <= a->FrameCount(); ++i) out->frames.push_back(a->Frame(i));
    return true;
}

const char* Title() { return g_SysMain.GetTitle().c_str(); }

void ShowMessageBox(const char* text, const char* caption, uint32_t flags) {
    // The platform takes the caption first, the reverse of this function's order.
    plat::MessageBoxes().Show(caption, text, flags);
}

}  // namespace gralink
