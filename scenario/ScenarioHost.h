#pragma once
// Everything the scenario engine needs from the rest of the program, in one
// narrow interface: the play stage's sub-state, the records' files, the
// message boxes and reports, the compiler's progress and file checks, and the
// instructions whose work belongs to the picture, sound, message-window and
// choice objects. The game plugs in the real objects (SceDefaultHost); tests
// plug in a recording host.
#include <cstdint>
#include <string>
#include <vector>

// One decoded instruction handed to the host.
struct SceCall {
    uint8_t opcode = 0;
    bool scan = false;       // scan mode: only the effects that also happen then
    uint32_t offset = 0;     // offset of the opcode byte
    bool inBlock = false;    // a line of a message block (0xcc ... 0xcd)
    // Operands in layout order: numbers as read (opnd operands resolved to
    // their values, text operands as their index) ...
    std::vector<int32_t> values;
    // ... and, for text operands, the text (null for numbers).
    std::vector<const char*> texts;
};

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    // Play stage.
    virtual int GetSubState() = 0;
    virtual void RequestSubState(int state) = 0;
    // Leaves the script for the title (Program 0).
    virtual void ReturnToTitle() = 0;
    // The code reached its end marker.
    virtual void ScenarioEnded() = 0;

    // An instruction whose work belongs to other objects, in play mode and
    // (with call.scan set) in scan mode; the host does what the mode asks:
    //   pictures and effects 0x46-0x55, 0x58-0x5b, 0x5d-0x61, 0x63-0x65;
    //   sound, movie and animation 0x03, 0x6e, 0x6f, 0x71-0x78, 0x84-0x86;
    //   window and text 0x67, 0x88, 0x92; Wait 0x82 (the timer);
    //   messages 0xc8-0xcb (show the text, play the voice, build the window)
    //   and choices 0xbe, 0xc3 (fill and show them).
    // The interpreter has already checked slot and channel operands, set the
    // resume offset, the read mark and the sub-state (click wait 1, choice
    // 4, timer wait 11), marked a full picture seen, and handled every flow,
    // flag, case, key-wait and animation-stage instruction itself.
    virtual void Perform(const SceCall& call) = 0;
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
