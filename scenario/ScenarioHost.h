#pragma once
// Everything the scenario engine needs from the rest of the program: the
// play stage's sub-state, the records' files, the message boxes and reports,
// the compiler's progress and file checks, and, through one typed interface
// per opcode family, the instructions whose work belongs to the picture,
// sound, message-window and choice objects. The game plugs in the real
// objects (SceDefaultHost, whose body lives with them in app/); tests plug in
// a recording host.
#include <cstdint>
#include <string>

#include "scenario/SceMessageHost.h"
#include "scenario/ScePictureHost.h"
#include "scenario/SceSoundHost.h"

class ScenarioHost : public ScePictureHost, public SceSoundHost, public SceMessageHost {
public:
    ~ScenarioHost() override = default;

    // Play stage.
    virtual int GetSubState() = 0;
    virtual void RequestSubState(int state) = 0;
    // Leaves the script for the title (Program 0).
    virtual void ReturnToTitle() = 0;
    // The code reached its end marker.
    virtual void ScenarioEnded() = 0;

    // Clears text group n of the text renderer.
    virtual void ClearText(int group) = 0;
    // Debug mode: a flag changed (kind byte '>' or '=').
    virtual void FlagChanged(uint8_t kind, int number) = 0;
    virtual bool IsCtrlDown() = 0;
    // Debug modes: the instruction about to run has this debug record line:
    // the line ends passed before it was written, minus 1 (-1 on line 1).
    virtual void SourceLineReached(int line) = 0;

    // Records.
    virtual void SaveSystemFile() = 0;
    virtual bool SaveSlot(int slot) = 0;
    // Captures the screen and writes it as slot s's thumbnail.
    virtual void WriteSlotThumbnail(int slot) = 0;

    // Boxes and reports.
    virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
    // The graphics system's report operation (shows nothing in the game).
    virtual void Report(const std::string& caption, const std::string& text) = 0;
    virtual std::string Title() = 0;
    // Folder the data files and compiled files live in, with its separator.
    virtual std::string DataFolder() = 0;

    // Compiler: progress after each word of the main loop; false ends the
    // compile (the window was closed).
    virtual bool CompileProgress(int line) = 0;
    virtual bool PictureExists(const std::string& name) = 0;
    virtual bool VoiceExists(const std::string& name) = 0;
    virtual bool HasVoiceArchive() = 0;
};
