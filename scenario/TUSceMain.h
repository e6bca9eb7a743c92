#pragma once
// The scenario engine's main object: loads (and in the compile modes first
// compiles) the scenario image and interprets its bytecode, one instruction
// per step, in play mode or in the scan mode that looks for a case marker.
// Each opcode's handler is named in the opcode table; the handlers are
// defined by family (TUSceMainFlow.cpp, ...Pictures, ...Sound, ...Messages),
// loading and the debug tables apart. Flow and flag instructions run here;
// the work that belongs to pictures, sound, the message window and choices
// goes to the host's typed calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GFileAnalyzeCpp.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceImageLayout.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/ScenarioHost.h"

struct PlayStateRecord;
struct SystemRecord;
class TUSceSystem;

class TUSceMain {
public:
    static constexpr int kSourceLineLimit = 60000;
    // Steps one run may take before it is taken for an endless loop.
    static constexpr int kRunStepLimit = 1000000;

    enum class CompileResult { None, Ok, Failed };

    TUSceMain();
    virtual ~TUSceMain();

    // The rest of the program; null restores the built-in host.
    void SetHost(ScenarioHost* host);
    ScenarioHost& Host() { return *host_; }
    // Definition tables for labels' save comments and picture names.
    void SetDefinitions(TUSceSystem* definitions) { definitions_ = definitions; }
    SceCompileLog& Log() { return log_; }

    // ---- loading --------------------------------------------------------
    virtual void Reset();
    // Loads "<data folder><name>.dat"; modes 2 and 3 compile "<name>.txt"
    // first, and mode 2 then ends (false) with the result in LastCompile().
    bool Load(const char* name, int mode);
    // Compiles the source held by the source scanner and writes
    // "<name>.dat", "tudebug.bin" and the log.
    bool Compile(const char* name);
    CompileResult LastCompile() const { return lastCompile_; }
    // Checks a decoded image and takes its tables and code; false (and
    // nothing loaded) for an image that breaks its layout.
    bool LoadImage(const uint8_t* data, uint32_t size);
    bool ParseImage();
    bool IsLoaded() const { return codeEnd_ != 0; }
    void SetCheckLevel(int level) { checkLevel_ = level; }
    GFileAnalyzeCpp& SourceScanner() { return scanner_; }

    // ---- running --------------------------------------------------------
    virtual uint8_t Step(int scanMode);
    bool Run(int scanMode);
    bool RunToCase(int caseNumber);
    bool Jump(uint32_t offset);
    // Whether Jump would take the offset (inside the loaded code).
    bool CanJump(uint32_t offset) const;
    bool Rewind();
    uint32_t GetPosition() const { return pos_; }
    // Steps a run may take before it stops as an endless loop.
    void SetRunStepLimit(int steps) { stepLimit_ = steps; }
    // End of the code (the label table's offset): the end marker is the
    // byte before it, and every jump and resume offset lies below it.
    uint32_t CodeEnd() const { return codeEnd_; }

    uint8_t ReadByte();
    uint16_t ReadShort();
    int32_t ReadInt();
    int32_t ReadOperandValue();
    int32_t* ResolveOperand(uint8_t kind);
    virtual bool CheckFlagNumber(uint16_t* number);
    virtual void MarkMessageRead(int32_t serial);
    void NotifyFlagWindow(uint8_t kind, uint16_t number);
    virtual int ShowVoicedMessage(int scanMode);
    virtual int GetBracketKind(const char* text);
    // The full-screen picture instruction as a restored game repeats it:
    // marks the picture seen in the system record (once) and shows it.
    bool ShowCgFull(const char* name);

    // ---- tables ---------------------------------------------------------
    int GetLabelCount() const { return static_cast<int>(labelNames_.size()); }
    const std::string& GetLabelName(int i) const { return labelNames_[static_cast<size_t>(i)]; }
    uint32_t GetLabelOffset(int i) const { return labelOffsets_[static_cast<size_t>(i)]; }
    int GetTextCount() const { return static_cast<int>(texts_.size()); }
    // Text i, or null outside the table.
    const char* GetText(int32_t i) const;
    bool IsDebugMode() const { return debugMode_ != 0; }
    // Source line of the instruction whose opcode ends at `after` (debug
    // modes), -2 when no record holds it.
    int DebugLineAt(uint32_t after) const;
    // Source line i as the debug window shows it, or null.
    const char* GetSourceLine(int i) const;

    // ---- opcode handlers, named by the opcode table ---------------------
    // Flow and flags (TUSceMainFlow.cpp).
    void OpLabel(const SceAt& at);
    void OpGoto(const SceAt& at);
    void OpGosub(const SceAt& at);
    void OpReturn(const SceAt& at);
    void OpSkipStop(const SceAt& at);
    void OpSaveStatus(const SceAt& at);
    void OpAutoSave(const SceAt& at);
    void OpFlagAdd(const SceAt& at);
    void OpFlagSub(const SceAt& at);
    void OpFlagMul(const SceAt& at);
    void OpFlagDiv(const SceAt& at);
    void OpFlagExc(const SceAt& at);
    void OpFlagSet(const SceAt& at);
    void OpFlagCg(const SceAt& at);
    void OpFlagRand(const SceAt& at);
    void OpCompare(const SceAt& at);
    void OpTimeGet(const SceAt& at);
    void OpSkipGet(const SceAt& at);
    void OpCtrlGet(const SceAt& at);
    void OpMemoryGet(const SceAt& at);
    void OpProgram(const SceAt& at);
    // Pictures and effects (TUSceMainPictures.cpp).
    void OpCgFull(const SceAt& at);
    void OpCgFullRep(const SceAt& at);
    void OpCgFullMove(const SceAt& at);
    void OpCgFullBokashi(const SceAt& at);
    void OpCgMidAuto(const SceAt& at);
    void OpCgMidReplace(const SceAt& at);
    void OpCgMidClear(const SceAt& at);
    void OpCgMidShow(const SceAt& at);
    void OpCgMidMove(const SceAt& at);
    void OpCgMidMoveBR(const SceAt& at);
    void OpCgMidBokashi(const SceAt& at);
    void OpCutIn(const SceAt& at);
    void OpCutOut(const SceAt& at);
    void OpEffect(const SceAt& at);
    void OpEffectBokashi(const SceAt& at);
    void OpEffectShakeStop(const SceAt& at);
    void OpParticlesStart(const SceAt& at);
    void OpParticlesStop(const SceAt& at);
    void OpParticlesStopNoRemove(const SceAt& at);
    void OpColorFill(const SceAt& at);
    void OpDark(const SceAt& at);
    void OpLight(const SceAt& at);
    void OpZoom(const SceAt& at);
    void OpSizeMid(const SceAt& at);
    void OpMoveAll(const SceAt& at);
    void OpZoomIn(const SceAt& at);
    void OpMoveAllEnd(const SceAt& at);
    // Sound, movie and animation (TUSceMainSound.cpp).
    void OpVideoStart(const SceAt& at);
    void OpVideoEnd(const SceAt& at);
    void OpMusicPlay(const SceAt& at);
    void OpMusicStop(const SceAt& at);
    void OpSoundEffectPlay(const SceAt& at);
    void OpSoundEffectStop(const SceAt& at);
    void OpAmbientPlay(const SceAt& at);
    void OpAmbientStop(const SceAt& at);
    void OpAmbientStopAll(const SceAt& at);
    void OpMoviePlay(const SceAt& at);
    void OpMoviePlayLoop(const SceAt& at);
    void OpMovieStop(const SceAt& at);
    void OpAnimeStart(const SceAt& at);
    void OpAnimeStartBack(const SceAt& at);
    void OpAnimeStop(const SceAt& at);
    void OpAnimeStage(const SceAt& at);
    void OpAnimeStageEnd(const SceAt& at);
    // Messages, choices and waits (TUSceMainMessages.cpp).
    void OpMessageModeSet(const SceAt& at);
    void OpWait(const SceAt& at);
    void OpShowWindow(const SceAt& at);
    void OpFontSize(const SceAt& at);
    void OpChoices(const SceAt& at);
    void OpCase(const SceAt& at);
    void OpKeyWait(const SceAt& at);
    void OpKeyWaitMovie(const SceAt& at);
    void OpVoicedMessage(const SceAt& at);
    void OpMessage(const SceAt& at);
    void OpTextSet(const SceAt& at);

private:
    SystemRecord& Sys();
    PlayStateRecord& Play();
    void LoadDebugTables(const std::string& base);
    void IndexDebugRecords(const uint8_t* records, uint32_t size);
    TUSceSystem& Definitions();
    void Halt(uint32_t at);
    void LogRuntime(const std::string& text, uint32_t at);

    // One instruction.
    bool Decode(uint32_t at);
    int32_t U(int k) const;
    int32_t I(int k) const;
    const char* T(int k) const;
    int32_t Value(int k);
    int32_t* Flag(int k, uint8_t* kind, uint16_t* number);
    void Dispatch(const SceAt& at);
    bool CheckOperand(const sce::SceOpcodeRow& row, uint32_t at);

    // Flow and flags.
    void Gosub(uint32_t returnOffset, uint32_t target);
    bool JumpInside(uint32_t target, uint32_t at);
    int32_t* Destination(uint8_t* kind, uint16_t* number);
    void UpdateFlag(const std::function<int32_t(int32_t flag)>& next);
    void Arithmetic(int32_t (*calculate)(int32_t flag, int32_t value));
    void StoreReading(int32_t value);
    void Store(uint8_t kind, uint16_t number, int32_t* flag, int32_t value, bool saveSystem);
    void MarkCgSeen(const char* name);

    // Pictures.
    SceCg Cg(const SceAt& at, int slotOperand, int nameOperand);
    SceCgMove CgMove(const SceAt& at);
    SceCgBlur CgBlur(const SceAt& at, int slotOperand, int nameOperand);
    SceColour Colour(const SceAt& at);
    SceScreenMove ScreenMove(const SceAt& at);

    // Messages.
    int VoicedMessageAt(uint32_t at, bool scan);
    void WalkBlock(bool scan);
    void WaitForClick(uint32_t at, int serialOperand);
    SceNumber Number(const SceAt& at);

    // Sound.
    void StartMovie(const SceAt& at, bool loop);
    void StartAnime(const SceAt& at, bool back);

    GFileAnalyzeCpp scanner_;
    std::vector<uint8_t> image_;
    uint32_t codeEnd_ = 0;  // offset of the label table: the code is [8, codeEnd_)
    uint32_t pos_ = 0;
    std::vector<uint8_t> starts_;  // 1 at every instruction start
    uint8_t debugMode_ = 0;
    std::vector<std::string> labelNames_;
    std::vector<uint32_t> labelOffsets_;
    std::vector<std::string> texts_;
    int caseSought_ = 0;
    SceCompileLog log_;
    std::vector<std::pair<uint32_t, int32_t>> debugLines_;  // by code offset
    std::vector<std::string> sourceLines_;
    int savedSubState_ = 0;
    uint8_t pendingClear_ = 0;
    int checkLevel_ = 3;
    CompileResult lastCompile_ = CompileResult::None;

    std::unique_ptr<ScenarioHost> ownHost_;
    ScenarioHost* host_ = nullptr;
    TUSceSystem* definitions_ = nullptr;

    // The run in progress.
    std::vector<sce::SceOperandRef> refs_;
    uint32_t length_ = 0;
    bool stopRun_ = false;
    bool halted_ = false;
    bool caseFound_ = false;
    bool inBlock_ = false;
    bool noProgressLogged_ = false;
    int stepLimit_ = kRunStepLimit;
};
