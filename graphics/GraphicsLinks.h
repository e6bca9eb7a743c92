#pragma once
// What the graphics engine reads from, and reports to, the rest of the
// program. Each is one small function so the engine builds and is tested on
// its own; the application's objects answer them once they exist.
#include <cstdint>
#include <string>

struct AnimeDefinition;
struct PlayStateRecord;

namespace gralink {

// The folder the game's files live under, ending with a separator.
std::string DataFolder();

// The screen modes: window, full screen, wide full screen (drawn
// kWideShift pixels right).
constexpr int kScreenModeWindow = 0;
constexpr int kScreenModeFull = 1;
constexpr int kScreenModeWide = 2;
int ScreenMode();
void SetScreenMode(int mode);
// The layer the movie picture lies on, and whether the movie player holds
// a graph (a movie is on).
uint32_t MovieLayerNumber();
bool MoviePlaying();

// Settings of the system record the text renderer follows.
int TextSpeed();
const char* FontFace();  // null: the default face

// The shake record of the current play state is cleared when a shake ends.
void ClearShakeRecord();

// The current play state, where the pictures record what a restored game
// needs; and whether the play stage skips (its sub-state 12), when moves
// and transitions take no time.
PlayStateRecord& PlayState();
bool IsSkipping();
// A line in the run-time log (the compile log): a bad picture operand.
void LogLine(const std::string& line);

// The message window measures backlog texts: the renderer then sets no
// layer and hands it the line count.
bool IsMeasuring();
void ReportMeasuredLines(int lines);

// The named animation's definition from the definition tables (found
// without regard to case); false when none carries the name.
bool FindAnime(const char* name, AnimeDefinition* definition);

// The program's title, the caption of its message boxes.
const char* Title();
// A modal message box (the platform's); flags take the Win32 MB_ values.
void ShowMessageBox(const char* text, const char* caption, uint32_t flags);

}  // namespace gralink
