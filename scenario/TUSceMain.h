#pragma once
// The scenario engine's main object: loads (and in the compile modes first
// compiles) the scenario image and interprets its bytecode, one instruction
// per step, in play mode or in the scan mode that looks for a case marker.
// Flow and flag instructions run here; the instructions whose work belongs
// to pictures, sound, the message window and choices go to the host.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GFileAnalyzeCpp.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/ScenarioHost.h"

struct PlayStateRecord;
struct SystemRecord;
class TUSceSystem;

class TUSceMain {
public:
    static constexpr uint32_t kImageLimit = 3000000;
    static constexpr int kLabelLimit = 6000;
    static constexpr int kTextLimit = 70000;
    static constexpr uint32_t kStringLimit = 999;
    static constexpr int kFlagCount = 800;
    static constexpr int kGosubLimit = 10;
    static constexpr int kDebugRecordLimit = 60000;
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

private:
    struct Operands;

    SystemRecord& Sys();
    PlayStateRecord& Play();
    void LoadDebugTables(const std::string& base);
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
    void Dispatch(uint8_t op, uint32_t at, bool scan);
    bool RunFlow(uint8_t op, uint32_t at);
    bool RunFlag(uint8_t op, uint32_t at);
    bool RunMessage(uint8_t op, uint32_t at, bool scan);
    void Perform(uint8_t op, uint32_t at, bool scan);
    bool CheckHostOperands(uint8_t op, uint32_t at);

    // Flow and flags.
    void Gosub(uint32_t returnOffset, uint32_t target);
    void Return(uint32_t at);
    bool JumpInside(uint32_t target, uint32_t at);
    void Compare(uint8_t op, uint32_t at);
    void Arithmetic(uint8_t op);
    void Store(uint8_t kind, uint16_t number, int32_t* flag, int32_t value, bool saveSystem);
    void MarkCgSeen(const char* name);
    void AutoSave(uint32_t at);
    void Program(uint32_t at);

    // Messages.
    void Message(uint8_t op, uint32_t at, bool scan);
    void MessageBlock(uint32_t at, bool scan);
    int VoicedMessageAt(uint32_t at, bool scan);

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
    std::vector<std::pair<uint32_t, int32_t>> debugLines_;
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
    SceCall call_;
};
