#pragma once
// The script compiler: turns the scenario source held by a token scanner
// into the scenario image (code, label table, text table) and the debug
// line records, writing every problem into the compile log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/SceImageLayout.h"
#include "scenario/SceLabelTable.h"
#include "scenario/SceOpcodeTable.h"
#include "scenario/SceTextTable.h"

class GFileAnalyzeCpp;
class SceCompileLog;
class ScenarioHost;
enum class SceText;

class TUSceCompiler {
public:
    static constexpr int kIfDepthLimit = 19;
    static constexpr int kSelectChoices = 5;
    static constexpr int kCardChoices = 2;

    TUSceCompiler(GFileAnalyzeCpp& scanner, SceCompileLog& log, ScenarioHost& host);

    // Compiles the whole source; false on any error that breaks the image.
    bool Compile();
    // Writes the log lines of the pictures and sounds in the data folder
    // that the script never uses (by the check level at the end).
    void ListUnusedFiles(const std::string& dataFolder);

    void SetCheckLevel(int level) { checkLevel_ = level; }
    int CheckLevel() const { return checkLevel_; }
    const std::vector<uint8_t>& Image() const { return code_; }
    const std::vector<uint8_t>& DebugRecords() const { return debug_; }
    const SceTextTable& Texts() const { return texts_; }
    int MessageCount() const { return serial_; }
    // Offset of every instruction written, in order.
    const std::vector<uint32_t>& InstructionStarts() const { return starts_; }

private:
    enum class Check { None, Picture, Sound };
    struct IfPair {
        std::string elseLabel;
        std::string endLabel;
        bool elseSeen = false;
    };
    enum class Choice { None, Select, Card };

    struct ScanState;

    // Words.
    std::string_view NextWord();
    ScanState SaveScan() const;
    void RestoreScan(const ScanState& s);
    bool AtEnd() const;
    int LineNumber() const;  // 1-based line of the last word read
    bool Fail(SceText what);
    bool FailWord(SceText what, std::string_view word);
    bool FailReport(SceText what);
    bool CheckWord(std::string_view word, size_t limit);

    // Writing.
    void Put(const void* bytes, uint32_t n);
    void Put8(uint8_t v) { Put(&v, 1); }
    void Put16(uint16_t v);
    void Put32(uint32_t v);
    void Patch32(uint32_t at, uint32_t v);
    void AddDebugRecord(uint32_t after);
    void Emit(uint8_t byte);
    void Opcode(uint8_t byte);  // the first byte of an instruction
    void EmitAt(uint32_t at, uint8_t byte);
    uint32_t Cursor() const { return static_cast<uint32_t>(code_.size()); }

    // Operands.
    bool WriteArgNumber(char letter, uint8_t* byteWritten);
    bool WriteOperand(std::string_view word, bool forceFlag);
    static bool IsFlagWord(std::string_view word, bool force);
    bool WriteFlagNumber(std::string_view word, std::string_view digits, bool bracketed);
    bool CheckFlagNumber(uint64_t number);
    bool AddText(std::string_view text, bool share, Check check);
    bool AddTextWord(Check check);
    bool DefineLabel(const std::string& name);
    bool AddJumpRef(const std::string& name);
    std::string NewSystemLabel();

    // Commands.
    bool CompileWord(std::string_view word);
    bool CompileKeyword(const sce::SceKeywordEntry& k);
    bool CompilePlain(uint8_t opcode);
    bool CompileArg(char letter, uint8_t* lastByte);
    bool CompileLabel();
    bool CompileFlagCheck(uint8_t base);
    bool CompileIf();
    bool LookAheadIf(bool* toElse);
    bool CompileElse();
    bool CompileEndIf();
    bool CompileSelect(Choice kind);
    bool CollectChoices(Choice kind, int* count, ScanState* start);
    // A choice count that is no choice list at all.
    bool CheckChoiceCount(int count, int limit);
    bool CompileEndSelect(Choice kind);
    bool CompileCase();
    bool CompileChoiceJump(bool toStart);
    bool CompileSelectPrint();
    bool CompileFlowOn();
    bool CompileMessage(std::string_view word);
    bool JoinMessageLine(std::string& line);

    // End of the compile.
    bool Finish();
    bool ResolveJumps();
    static std::vector<std::string> FilesOf(const std::string& folder);
    void ListUnusedPictures(const std::string& dataFolder);
    void ListUnusedSounds(const std::string& dataFolder);

    GFileAnalyzeCpp& scanner_;
    SceCompileLog& log_;
    ScenarioHost& host_;
    std::vector<char> word_;
    bool ended_ = false;
    std::vector<uint8_t> code_;
    std::vector<uint8_t> debug_;
    std::vector<uint32_t> starts_;
    bool overflow_ = false;
    // A report was written for a word that the compile went on past: the
    // image would hold an instruction that does nothing.
    bool refused_ = false;
    SceLabelTable labels_;
    SceTextTable texts_;
    int checkLevel_ = 3;
    int serial_ = 0;
    int systemLabels_ = 0;
    int ifDepth_ = 0;
    IfPair ifPairs_[kIfDepthLimit + 1];
    Choice choice_ = Choice::None;
    int caseCounter_ = 0;
    std::string startLabel_;
    std::string endLabel_;
};
