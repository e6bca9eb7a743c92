/*
 * Compiles a scenario source, read word by word, into an image of eight header bytes, code, label
 * table and text table. Compile sends each word to a keyword handler or, failing that, to the
 * message path. Jump targets are written as 0 and noted, then filled in by Finish once the labels
 * are known. Handlers log their own error and return false, which ends the compile; bad flag
 * numbers in operands just set refused_ and fail it at the end. ListUnusedFiles relies on the
 * names and check level gathered by the compile, so it comes afterwards.
 */
#include "scenario/TUSceCompiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/DataPaths.h"
#include "foundation/GFileAnalyzeCpp.h"
#include "foundation/GFilePackWaveCheck.h"
#include "platform/Platform.h"
#include "scenario/SceCompileLog.h"
#include "scenario/SceMessageLine.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/ScenarioHost.h"
#include "scenario/TUSceMain.h"

using sce::SameNoCase;

namespace {

constexpr size_t kWordLimit = 999;
constexpr size_t kOperandLimit = 51;
constexpr size_t kLineLimit = 999;
// The closing bracket has to be among the first 20 characters after the opening one.
constexpr size_t kBracketLimit = 20;
// Serial numbers are written in 16 bits, so 65535 is the last one.
constexpr int kSerialLimit = 0x10000;

// "=" and "==" share the first column.
int OperatorColumn(std::string_view op) {
    // The order matters: the column is added to a base opcode in CompileFlagCheck and indexes the
    // two tables below.
    static constexpr std::string_view kOps[] = {"=", "!=", "<", ">", "<=", ">="};
    if (op == "==") return 0;
    for (int i = 0; i < 6; ++i) {
        if (op == kOps[i]) return i;
    }
    return -1;
}

// The opposite comparison, so that `if` jumps when its condition fails.
constexpr uint8_t kIfOnValue[6] = {0x25, 0x24, 0x29, 0x28, 0x27, 0x26};
// The same columns for a flag on the right-hand side; "<" is column 2 and takes 0x3c here, 0x29
// above.
constexpr uint8_t kIfOnFlag[6] = {0x38, 0x37, 0x3c, 0x3b, 0x3a, 0x39};

std::string Quoted(std::string_view word, SceText close) {
    return SceTextOf(SceText::FlagWordOpen) + std::string(word) + SceTextOf(close);
}

// Cuts a dot and three letters without looking at them: "bg01.png" gives "bg01". Names under four
// characters stay whole.
std::string Shortened(const std::string& name) {
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}

}  // namespace

// A place in the source to return to after reading ahead. The end mark belongs to it, since the
// reading ahead may run into the end.
struct TUSceCompiler::ScanState {
    uint32_t cursor;
    uint32_t line;
    bool ended;
};

// The scanner must already hold its source, because the word buffer is sized from it here.
TUSceCompiler::TUSceCompiler(GFileAnalyzeCpp& scanner, SceCompileLog& log, ScenarioHost& host)
    : scanner_(scanner), log_(log), host_(host) {
    // A word can never be longer than the source, so this buffer bounds
    // every read whatever the scanner copies.
    word_.assign(static_cast<size_t>(scanner_.GetMemSize()) + 2, '\0');
}

// ---- words --------------------------------------------------------------

std::string_view TUSceCompiler::NextWord() {
    // Cleared first, so a read at or after the end gives an empty word. The returned view points
    // into word_, which the next NextWord or ReadInt overwrites; callers copy a word they need for
    // longer.
    word_[0] = '\0';
    if (!ended_ && scanner_.NextToken(word_.data(), static_cast<int32_t>(word_.size() - 1)) != 0) {
        ended_ = true;  // the end of the text, or a NUL byte that ends it
    }
    return std::string_view(word_.data());
}

// Already true right after the last word when nothing follows it, before any read has failed.
// Loops therefore have to handle the word they hold before asking.
bool TUSceCompiler::AtEnd() const { return ended_ || scanner_.GetCursor() >= scanner_.GetMemSize(); }

int TUSceCompiler::LineNumber() const { return static_cast<int>(scanner_.GetLine()) + 1; }

TUSceCompiler::ScanState TUSceCompiler::SaveScan() const {
    return {scanner_.GetCursor(), scanner_.GetLine(), ended_};
}

// Rewinds the reading position alone; code and texts written in between stay, which CompileSelect
// depends on.
void TUSceCompiler::RestoreScan(const ScanState& s) {
    scanner_.Seek(s.cursor);
    scanner_.SetLine(s.line);
    ended_ = s.ended;
}

bool TUSceCompiler::Fail(SceText what) {
    log_.WriteAtLine(SceTextOf(what), LineNumber());
    return false;
}

bool TUSceCompiler::FailWord(SceText what, std::string_view word) {
    log_.WriteAtLine(Quoted(word, what), LineNumber());
    return false;
}

// Shown through the host as well as logged, for the full tables and the missing end of a printed
// choice.
bool TUSceCompiler::FailReport(SceText what) {
    host_.Report(SceTextOf(SceText::ReportCaption), SceTextOf(what));
    return Fail(what);
}

// The limit itself is allowed: 999 bytes pass, 1000 fail. The failure is logged here, so callers
// just return.
bool TUSceCompiler::CheckWord(std::string_view word, size_t limit) {
    return word.size() <= limit || Fail(SceText::WordTooLong);
}

// ---- writing ------------------------------------------------------------

void TUSceCompiler::Put(const void* bytes, uint32_t n) {
    // An item that does not fit is dropped whole and the mark stays set, so later writes are
    // dropped too. Nothing is logged here; Compile and Finish test the mark.
    if (overflow_ || code_.size() + n > sce::kImageLimit) {
        overflow_ = true;
        return;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    code_.insert(code_.end(), p, p + n);
}

void TUSceCompiler::Put16(uint16_t v) {
    uint8_t b[2];
    PutLe16(b, v);
    Put(b, 2);
}

void TUSceCompiler::Put32(uint32_t v) {
    uint8_t b[4];
    PutLe32(b, v);
    Put(b, 4);
}

void TUSceCompiler::Patch32(uint32_t at, uint32_t v) {
    // The place may not exist when its placeholder was dropped for lack of room.
    if (at + 4 > code_.size()) return;
    PutLe32(code_.data() + at, v);
}

// Pairs a code offset with a source line, each as a 32-bit little-endian number. The offset is the
// one just after the byte it describes.
void TUSceCompiler::AddDebugRecord(uint32_t after) {
    if (debug_.size() + sce::kDebugRecordSize > sce::kImageLimit) {
        overflow_ = true;
        return;
    }
    // The scanner counts from 0, so this is two less than LineNumber: -1 on the first line.
    int32_t line = static_cast<int32_t>(scanner_.GetLine()) - 1;
    uint8_t rec[sce::kDebugRecordSize];
    PutLe32(rec, after);
    PutLe32(rec + 4, static_cast<uint32_t>(line));
    debug_.insert(debug_.end(), rec, rec + sce::kDebugRecordSize);
}

void TUSceCompiler::Emit(uint8_t byte) {
    Put8(byte);
    // After an overflow the byte was not written, so it gets no record.
    if (!overflow_) AddDebugRecord(Cursor());
}

void TUSceCompiler::Opcode(uint8_t byte) {
    // Noted before the byte goes out, so starts_ holds the offset of the opcode itself.
    starts_.push_back(Cursor());
    Emit(byte);
}

// Fills a placeholder byte and gives it the line record that Put8 did not write. The choice
// commands write no other record in between, so the records stay in order of offset.
void TUSceCompiler::EmitAt(uint32_t at, uint8_t byte) {
    if (at >= code_.size()) return;
    code_[at] = byte;
    AddDebugRecord(at + 1);
}

// ---- operands -----------------------------------------------------------

bool TUSceCompiler::WriteArgNumber(char letter, uint8_t* byteWritten) {
    // ReadInt leaves the word's text in word_, where its length can be checked afterwards.
    int32_t v = scanner_.ReadInt(word_.data());
    if (!CheckWord(word_.data(), kOperandLimit)) return false;
    // Narrow kinds keep the low bits: 300 as 'b' becomes 44. Only 'b' reports its value back, for
    // an effect tail that depends on it.
    if (letter == 'b') {
        *byteWritten = static_cast<uint8_t>(v);
        Put8(*byteWritten);
    } else if (letter == 'w') {
        Put16(static_cast<uint16_t>(v));
    } else {
        Put32(static_cast<uint32_t>(v));
    }
    return true;
}

bool TUSceCompiler::IsFlagWord(std::string_view word, bool force) {
    // The first letter decides, in lower case, so any word that begins with g or f counts.
    return force || (!word.empty() && (word[0] == 'g' || word[0] == 'f'));
}

bool TUSceCompiler::CheckFlagNumber(uint64_t number) {
    // Compared in 64 bits, so a huge number is refused instead of wrapping into range.
    if (number < uint32_t(sce::kFlagCount)) return true;
    log_.WriteAtLine(SceTextOf(SceText::FlagNumberOpen) + std::to_string(number) +
                         SceTextOf(SceText::FlagNumberClose),
                     LineNumber());
    return false;
}

// Writes the 16-bit number of a flag operand. It returns true even for a bad number, having set
// refused_, so the caller goes on with the words that follow.
bool TUSceCompiler::WriteFlagNumber(std::string_view word, std::string_view digits, bool bracketed) {
    bool ok = true;
    if (bracketed) {
        // For g[12] the digits arrive as "12]": the bracket is found at 2 and "12" remains.
        size_t close = digits.find(']');
        ok = close != std::string_view::npos && close < kBracketLimit;
        digits = ok ? digits.substr(0, close) : std::string_view();
    }
    uint64_t n = 0;
    ok = ok && sce::LeadingDigits(digits, &n) && CheckFlagNumber(n);
    if (ok) {
        Put16(static_cast<uint16_t>(n));
        return true;
    }
    // A number the run time refuses as well, so the layout stays whole and
    // the words after it are still checked; the compile fails at its end.
    Put16(0xFFFF);
    log_.WriteAtLine(Quoted(word, SceText::FlagWordClose), LineNumber());
    refused_ = true;
    return true;
}

// Writes a kind byte and its value. Flags may be written g12, g[12] or global[12], and f12, f[12]
// or flag[12]; other words are taken as numbers unless forceFlag is set.
bool TUSceCompiler::WriteOperand(std::string_view word, bool forceFlag) {
    if (!CheckWord(word, kOperandLimit)) return false;
    char first = word.empty() ? '\0' : word[0];
    // Kinds 'A' and 'B' would be read back as numbers of another width.
    if (first == 'c' || first == 'v') return FailWord(SceText::ValueWord, word);
    if (first == 'g' || first == 'f') {
        Emit(first == 'g' ? sce::kKindGlobal : sce::kKindLocal);
        char second = word.size() > 1 ? word[1] : '\0';
        if (second == '[') return WriteFlagNumber(word, word.substr(2), true);
        if (second == 'l') {
            size_t skip = first == 'g' ? 7 : 5;  // global[ / flag[
            // A word too short to hold a number passes an empty view, which has no bracket and is
            // refused.
            return WriteFlagNumber(word, word.size() > skip ? word.substr(skip) : std::string_view(), true);
        }
        return WriteFlagNumber(word, word.substr(1), false);
    }
    // A bare number stands for a local flag here, so "if 12 = 3" tests local flag 12.
    if (forceFlag) {
        Emit(sce::kKindLocal);
        return WriteFlagNumber(word, word, false);
    }
    Emit(sce::kKindNumber);
    // A word without digits gives 0.
    Put32(static_cast<uint32_t>(sce::LeadingDecimal(word)));
    return true;
}

bool TUSceCompiler::AddText(std::string_view text, bool share, Check check) {
    // An empty text would look like the lone NUL that ends the text table.
    if (text.empty()) return Fail(SceText::EmptyText);
    if (!CheckWord(text, kWordLimit)) return false;
    bool added = false;
    int index = texts_.Add(text, share, &added);
    // When the table has just become full, the text is still its last entry, so a valid index is
    // written before the failure below.
    Put32(static_cast<uint32_t>(index < 0 ? texts_.Count() - 1 : index));
    if (added && check == Check::Picture) {
        // A missing file is logged but does not fail the compile. Pictures are checked from level
        // 3, sounds from level 4.
        if (checkLevel_ >= 3 && !host_.PictureExists(std::string(text))) {
            log_.WriteAtLine(SceTextOf(SceText::PictureOpen) + std::string(text) + SceTextOf(SceText::Missing),
                             LineNumber());
        }
        texts_.MarkPicture(texts_.Count() - 1);
    }
    if (added && check == Check::Sound) {
        if (checkLevel_ >= 4 && !host_.VoiceExists(std::string(text))) {
            log_.WriteAtLine(SceTextOf(SceText::SoundOpen) + std::string(text) + SceTextOf(SceText::Missing),
                             LineNumber());
        }
        texts_.MarkSound(texts_.Count() - 1);
    }
    return index >= 0 || FailReport(SceText::TextsFull);
}

bool TUSceCompiler::AddTextWord(Check check) {
    std::string text(NextWord());
    return AddText(text, true, check);
}

bool TUSceCompiler::DefineLabel(const std::string& name) {
    // The label stands for the next byte to be written.
    return labels_.Define(name, Cursor()) || FailReport(SceText::LabelsFull);
}

bool TUSceCompiler::AddJumpRef(const std::string& name) {
    // Must come before the placeholder, so that the noted offset is where ResolveJumps later puts
    // the target.
    bool ok = labels_.Refer(name, Cursor());
    Put32(0);
    return ok || FailReport(SceText::JumpsFull);
}

std::string TUSceCompiler::NewSystemLabel() {
    char name[32];
    // These names share the table with the script's own labels and are written to the image with
    // them.
    std::snprintf(name, sizeof name, "_SYSLABEL_%05d", systemLabels_++);
    return name;
}

// ---- the word loop ------------------------------------------------------

bool TUSceCompiler::Compile() {
    // Room for the offsets of the label and text tables, which Finish fills in, so the first
    // instruction is at 8. The end mark, texts and serial number are not reset, so an object
    // serves one compile.
    code_.assign(8, 0);
    debug_.clear();
    while (!AtEnd()) {
        std::string_view word = NextWord();
        if (!host_.CompileProgress(LineNumber())) return false;
        if (word.empty()) continue;
        if (!CheckWord(word, kWordLimit) || !CompileWord(word)) return false;
        // Tested after each word because the writing functions drop bytes without a return value.
        if (overflow_) return Fail(SceText::ImageTooLarge);
    }
    return Finish();
}

bool TUSceCompiler::CompileWord(std::string_view word) {
    const sce::SceKeywordEntry* k = sce::FindKeyword(word);
    // A word that is no keyword starts a message, so a misspelt command ends up as text.
    return k ? CompileKeyword(*k) : CompileMessage(word);
}

bool TUSceCompiler::CompileKeyword(const sce::SceKeywordEntry& k) {
    using K = sce::SceKeyword;
    switch (k.kind) {
    case K::Plain: return CompilePlain(k.opcode);
    case K::Label: return CompileLabel();
    case K::CompileLevel:
        // Holds for the texts that follow; the last level set is the one ListUnusedFiles sees.
        checkLevel_ = scanner_.ReadInt(word_.data());
        return true;
    case K::FlagCheck:
    case K::FlagCheckGosub: return CompileFlagCheck(k.opcode);
    case K::If: return CompileIf();
    case K::Else: return CompileElse();
    case K::EndIf: return CompileEndIf();
    case K::Select: return CompileSelect(Choice::Select);
    case K::CardSelect: return CompileSelect(Choice::Card);
    case K::EndSelect: return CompileEndSelect(Choice::Select);
    case K::EndCardSelect: return CompileEndSelect(Choice::Card);
    case K::Case: return CompileCase();
    case K::Break: return CompileChoiceJump(false);
    case K::Continue: return CompileChoiceJump(true);
    case K::SelectPrint: return CompileSelectPrint();
    case K::FlowOn: return CompileFlowOn();
    }
    return false;
}

bool TUSceCompiler::CompilePlain(uint8_t opcode) {
    Opcode(opcode);
    // Carries the latest 'b' operand to a later 'e', whose length depends on it.
    uint8_t lastByte = 0;
    for (char letter : sce::OpcodeLayout(opcode)) {
        if (!CompileArg(letter, &lastByte)) return false;
    }
    return true;
}

bool TUSceCompiler::CompileArg(char letter, uint8_t* lastByte) {
    switch (letter) {
    case 'b':
    case 'w':
    case 'i': return WriteArgNumber(letter, lastByte);
    case 't': return AddTextWord(Check::None);
    case 'c': return AddTextWord(Check::Picture);
    case 's': return AddTextWord(Check::Sound);
    case 'l': return AddJumpRef(std::string(NextWord()));
    case 'o': {
        std::string word(NextWord());
        return WriteOperand(word, false);
    }
    case 'd': {
        std::string word(NextWord());
        // Unlike 'o', this letter does not accept a plain number.
        if (!IsFlagWord(word, false)) return FailWord(SceText::NotFlagWord, word);
        return WriteOperand(word, false);
    }
    case 'e': {
        uint32_t n = sce::EffectTailLength(*lastByte);
        // A tail of 5 is five single bytes; other lengths are 32-bit numbers, so 8 means two of
        // them.
        char part = n == 5 ? 'b' : 'i';
        uint8_t unused = 0;
        for (uint32_t i = 0; i < (part == 'b' ? n : n / 4); ++i) {
            if (!WriteArgNumber(part, &unused)) return false;
        }
        return true;
    }
    }
    return false;  // letters that only special commands write
}

bool TUSceCompiler::CompileLabel() {
    std::string name(NextWord());
    if (name.empty()) return Fail(SceText::EmptyText);
    // The loader refuses a longer name in the label table.
    if (!CheckWord(name, sce::kStringLimit) || !DefineLabel(name)) return false;
    // Written after the label was defined, so a jump lands on this instruction.
    Opcode(sce::kOpLabel);
    Put(name.data(), static_cast<uint32_t>(name.size()));
    Put8(0);
    return true;
}

bool TUSceCompiler::CompileFlagCheck(uint8_t base) {
    std::string a(NextWord());
    if (!CheckWord(a, kOperandLimit)) return false;
    char first = a.empty() ? '\0' : a[0];
    uint8_t kind = (first == 'g' || first == 'G') ? sce::kKindGlobal
                   : (first == 'f' || first == 'F') ? sce::kKindLocal
                                                    : 0;
    if (kind == 0) return FailWord(SceText::NotFlagWord, a);
    uint64_t n = 0;
    // Takes the digits directly after the letter: "g12" or "G12" work, the bracketed form does
    // not. A bad number ends the compile at once here.
    if (!sce::LeadingDigits(std::string_view(a).substr(1), &n)) return FailWord(SceText::FlagWordClose, a);
    if (!CheckFlagNumber(n)) return false;
    std::string op(NextWord());
    int column = OperatorColumn(op);
    if (column < 0) return FailWord(SceText::BadOperator, op);
    // The comparison as written picks the opcode, not its opposite as in CompileIf.
    Opcode(static_cast<uint8_t>(base + column));
    Emit(kind);
    Put16(static_cast<uint16_t>(n));
    std::string b(NextWord());
    return WriteOperand(b, false) && AddJumpRef(std::string(NextWord()));
}

// ---- if / else / endif --------------------------------------------------

bool TUSceCompiler::CompileIf() {
    if (ifDepth_ >= kIfDepthLimit) return Fail(SceText::IfTooDeep);
    // Raised before use, so the pairs are kept from index 1 and depth 0 means no open if.
    ++ifDepth_;
    std::string a(NextWord());
    std::string op(NextWord());
    std::string b(NextWord());
    int column = OperatorColumn(op);
    if (column < 0) return FailWord(SceText::BadOperator, op);
    Opcode(IsFlagWord(b, false) ? kIfOnFlag[column] : kIfOnValue[column]);
    if (!WriteOperand(a, true) || !WriteOperand(b, false)) return false;
    bool toElse = false;
    // The jump target depends on whether an else follows, which has to be known before the
    // reference is written.
    if (!LookAheadIf(&toElse)) return false;
    IfPair& pair = ifPairs_[ifDepth_];
    pair.elseLabel = NewSystemLabel();
    pair.endLabel = NewSystemLabel();
    pair.elseSeen = false;
    // "if f1 = 2 A else B endif" becomes: jump to else when f1 is not 2, A, goto end, else label,
    // B, end label. Without an else the else label is neither referred to nor defined.
    return AddJumpRef(toElse ? pair.elseLabel : pair.endLabel);
}

bool TUSceCompiler::LookAheadIf(bool* toElse) {
    ScanState start = SaveScan();
    int line = LineNumber();
    int nesting = 0;
    for (;;) {
        std::string_view w = NextWord();
        bool isElse = SameNoCase(w, "else");
        bool isEnd = SameNoCase(w, "endif");
        // At nesting 0 the word belongs to this if; an else inside an inner if is passed over.
        if (nesting == 0 && (isElse || isEnd)) {
            *toElse = isElse;
            break;
        }
        nesting += SameNoCase(w, "if") ? 1 : isEnd ? -1 : 0;
        if (AtEnd()) {
            RestoreScan(start);
            // Logged with the line where the search began, not the end of the file.
            log_.WriteAtLine(SceTextOf(SceText::NoEndIf), line);
            return false;
        }
    }
    RestoreScan(start);
    return true;
}

bool TUSceCompiler::CompileElse() {
    if (ifDepth_ == 0 || ifPairs_[ifDepth_].elseSeen) return Fail(SceText::StrayElse);
    IfPair& pair = ifPairs_[ifDepth_];
    pair.elseSeen = true;
    Opcode(sce::kOpGoto);
    // The else label is defined after the goto, so a failed condition skips it and enters the else
    // part.
    return AddJumpRef(pair.endLabel) && DefineLabel(pair.elseLabel);
}

bool TUSceCompiler::CompileEndIf() {
    if (ifDepth_ == 0) return Fail(SceText::StrayEndIf);
    return DefineLabel(ifPairs_[ifDepth_--].endLabel);
}

// ---- choices ------------------------------------------------------------

bool TUSceCompiler::CompileSelect(Choice kind) {
    // One set of labels and one counter serve the open choice, so a second cannot start inside it.
    if (choice_ != Choice::None) return Fail(SceText::NestedSelect);
    caseCounter_ = 0;
    startLabel_ = NewSystemLabel();
    // Defined before the opcode, so "continue" runs the choice instruction again.
    if (!DefineLabel(startLabel_)) return false;
    endLabel_ = NewSystemLabel();
    Opcode(kind == Choice::Select ? sce::kOpSelect : sce::kOpCardSelect);
    uint32_t countAt = Cursor();
    Put8(0);
    int count = 0;
    ScanState start;
    // Reads ahead to the end word and writes the choice texts straight after the count. Three
    // cases make 14 bytes: opcode, count and three 4-byte indices.
    if (!CollectChoices(kind, &count, &start)) return false;
    if (!CheckChoiceCount(count, kind == Choice::Select ? kSelectChoices : kCardChoices)) return false;
    // The count's line record is the end word's, where the scanner stands.
    EmitAt(countAt, static_cast<uint8_t>(count));
    // Back to the start of the body, whose words the main loop then compiles.
    RestoreScan(start);
    choice_ = kind;
    return true;
}

bool TUSceCompiler::CheckChoiceCount(int count, int limit) {
    // With no choice the player could never leave the list.
    if (count == 0) return Fail(SceText::NoChoices);
    return count <= limit || Fail(SceText::TooManyChoices);
}

bool TUSceCompiler::CollectChoices(Choice kind, int* count, ScanState* start) {
    *start = SaveScan();
    int line = LineNumber();
    std::string_view endWord = kind == Choice::Select ? "endselect" : "endcardselect";
    for (;;) {
        std::string_view w = NextWord();
        if (SameNoCase(w, endWord)) break;
        if (SameNoCase(w, "case")) {
            std::string text(NextWord());
            if (!AddText(text, true, Check::None)) return false;
            ++*count;
        }
        if (AtEnd()) {
            RestoreScan(*start);
            log_.WriteAtLine(SceTextOf(kind == Choice::Select ? SceText::NoEndSelect : SceText::NoEndCardSelect),
                             line);
            return false;
        }
    }
    return true;
}

bool TUSceCompiler::CompileEndSelect(Choice kind) {
    // The end word must match the kind that was opened.
    if (choice_ != kind) return Fail(SceText::StrayEndSelect);
    choice_ = Choice::None;
    return DefineLabel(endLabel_);
}

bool TUSceCompiler::CompileCase() {
    if (choice_ == Choice::None) return Fail(SceText::StrayCase);
    Opcode(sce::kOpCase);
    // Cases are numbered from 1, in the same order as the collected texts.
    Put8(static_cast<uint8_t>(++caseCounter_));
    NextWord();  // its text is already in the choice list
    return true;
}

bool TUSceCompiler::CompileChoiceJump(bool toStart) {
    if (choice_ == Choice::None) return Fail(toStart ? SceText::StrayContinue : SceText::StrayBreak);
    Opcode(sce::kOpGoto);
    return AddJumpRef(toStart ? startLabel_ : endLabel_);
}

bool TUSceCompiler::CompileSelectPrint() {
    Opcode(sce::kOpSelect);
    uint32_t countAt = Cursor();
    Put8(0);
    int count = 0;
    for (;;) {
        std::string w(NextWord());
        if (SameNoCase(w, "end")) break;
        // An eighth word is taken as a sign that "end" was forgotten; a smaller excess is left to
        // CheckChoiceCount.
        if (w.empty() || ++count >= 8) return FailReport(SceText::NoSelectPrintEnd);
        if (!AddText(w, true, Check::None)) return false;
    }
    if (!CheckChoiceCount(count, kSelectChoices)) return false;
    EmitAt(countAt, static_cast<uint8_t>(count));
    return true;
}

bool TUSceCompiler::CompileFlowOn() {
    int32_t n = scanner_.ReadInt(word_.data());
    std::string word(word_.data());
    // One less than usual, to leave room for the letter put in front.
    if (!CheckWord(word, kOperandLimit - 1)) return false;
    Opcode(sce::kOpFlagSet);
    if (!WriteOperand("g" + word, false) || !WriteOperand("1", false)) return false;
    Opcode(sce::kOpFlagSet);
    if (!WriteOperand("f90", false) || !WriteOperand(std::to_string(n), false)) return false;
    Opcode(sce::kOpAutoSave);
    // For 5 the command sets global flag 5 to 1 and local flag 90 to 5, then writes an auto-save
    // with 4.
    Put16(static_cast<uint16_t>(n - 1));
    return true;
}

// ---- message lines ------------------------------------------------------

bool TUSceCompiler::JoinMessageLine(std::string& line) {
    // While a bracket is open the next word is joined on, with "@nl" marking the break. The mark's
    // three bytes count towards the line limit.
    while (NeedsContinuation(line)) {
        std::string_view w = NextWord();
        if (w.empty()) return Fail(SceText::UnclosedBracket);
        line += "@nl";
        line += w;
        if (line.size() > kLineLimit) return Fail(SceText::LineTooLong);
    }
    return line.size() <= kLineLimit || Fail(SceText::LineTooLong);
}

bool TUSceCompiler::CompileMessage(std::string_view word) {
    std::string line(word);
    if (!JoinMessageLine(line)) return false;
    SceMessageParts parts;
    switch (SplitMessageLine(line, &parts)) {
    case SceLineError::VoiceTooShort: return Fail(SceText::VoiceTooShort);
    case SceLineError::SpeakerTooLong: return Fail(SceText::SpeakerTooLong);
    case SceLineError::EmptyText: return Fail(SceText::EmptyText);
    case SceLineError::None: break;
    }
    if (serial_ >= kSerialLimit) return Fail(SceText::TooManyMessages);
    // The opcode tells which operands follow: voice and speaker if present, then the text and the
    // serial number, in that order.
    uint8_t op = parts.hasVoice ? (parts.hasSpeaker ? sce::kOpVoicedMessage : sce::kOpVoiceMessage)
                                : (parts.hasSpeaker ? sce::kOpSpeakerMessage : sce::kOpPlainMessage);
    Opcode(op);
    if (parts.hasVoice && !AddText(parts.voice, true, checkLevel_ >= 4 ? Check::Sound : Check::None)) return false;
    if (parts.hasSpeaker && !AddText(parts.speaker, true, Check::None)) return false;
    // Not shared, so each message has its own text entry even when the wording repeats.
    if (!AddText(parts.text, false, Check::None)) return false;
    Put16(static_cast<uint16_t>(serial_++));
    return true;
}

// ---- end of the compile -------------------------------------------------

bool TUSceCompiler::Finish() {
    Opcode(sce::kOpEnd);
    uint32_t labelsAt = Cursor();
    for (const SceLabelTable::Label& l : labels_.Labels()) {
        Put(l.name.data(), static_cast<uint32_t>(l.name.size()));
        Put8(0);
        Put32(l.offset);
    }
    // An empty name ends the table, which is why CompileLabel refuses one.
    Put8(0);
    Patch32(0, labelsAt);
    uint32_t textsAt = Cursor();
    // Written in index order, because the code refers to a text by its position.
    for (int i = 0; i < texts_.Count(); ++i) {
        Put(texts_.At(i).data(), static_cast<uint32_t>(texts_.At(i).size()));
        Put8(0);
    }
    Put8(0);
    Patch32(4, textsAt);
    // Needs the labels, so it must run before they are cleared.
    bool resolved = ResolveJumps();
    labels_.Clear();
    // The tables written above may also have passed the limit, after the last test in Compile.
    if (overflow_) return Fail(SceText::ImageTooLarge);
    return resolved && !refused_;
}

bool TUSceCompiler::ResolveJumps() {
    bool ok = true;
    for (const SceLabelTable::Label& ref : labels_.References()) {
        uint32_t offset = 0;
        if (labels_.Find(ref.name, &offset)) {
            Patch32(ref.offset, offset);
            continue;
        }
        std::string line = SceTextOf(SceText::MissingLabelOpen) + ref.name + SceTextOf(SceText::MissingLabelClose);
        host_.Report(SceTextOf(SceText::ReportCaption), line);
        log_.Write(line);
        // Goes on, so that one compile reports all missing labels.
        ok = false;
    }
    return ok;
}

void TUSceCompiler::ListUnusedFiles(const std::string& dataFolder) {
    // Level 4 includes this check, so both lists are written then.
    if (checkLevel_ >= 3) ListUnusedPictures(dataFolder);
    if (checkLevel_ >= 4) ListUnusedSounds(dataFolder);
}

std::vector<std::string> TUSceCompiler::FilesOf(const std::string& folder) {
    plat::FileSystem& fs = plat::Files();
    std::vector<std::string> files;
    for (std::string& name : fs.List(folder)) {
        if (!fs.IsDirectory(folder + "\\" + name)) files.push_back(std::move(name));
    }
    // Keeps the log's order independent of how the system lists the folder.
    std::sort(files.begin(), files.end());
    return files;
}

void TUSceCompiler::ListUnusedPictures(const std::string& dataFolder) {
    std::string folder = DataFolderPath(dataFolder, DataKind::Picture);
    if (!plat::Files().IsDirectory(folder)) {
        host_.MessageBox(SceTextOf(SceText::NoCgFolder), host_.Title());
        return;
    }
    for (const std::string& name : FilesOf(folder)) {
        // Scripts name pictures without the extension, so it is cut before the search.
        std::string shortName = Shortened(name);
        if (!texts_.UsedAsPicture(shortName)) {
            log_.Write(SceTextOf(SceText::PictureOpen) + shortName + SceTextOf(SceText::Unused));
        }
    }
}

void TUSceCompiler::ListUnusedSounds(const std::string& dataFolder) {
    std::string folder = DataFolderPath(dataFolder, DataKind::Voice);
    // The folder is required even when the voices come from the archive.
    if (!plat::Files().IsDirectory(folder)) {
        host_.MessageBox(SceTextOf(SceText::NoVoiceFolder), host_.Title());
        return;
    }
    auto report = [&](const std::string& name) {
        // Searched without the extension but logged with it, unlike the pictures.
        if (!texts_.UsedAsSound(Shortened(name))) {
            log_.Write(SceTextOf(SceText::SoundOpen) + name + SceTextOf(SceText::Unused));
        }
    };
    // With an archive, its entries are checked in place of the loose files.
    if (!host_.HasVoiceArchive()) {
        for (const std::string& name : FilesOf(folder)) report(name);
        return;
    }
    GFilePackWaveCheck pack;
    pack.OpenPack(VoiceArchivePath(dataFolder).c_str());
    while (const char* name = pack.NextEntryName()) report(name);
    pack.Close();
}
