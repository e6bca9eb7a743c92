/*
 * Executes a compiled scenario image one instruction at a time. Step decodes the instruction at
 * pos_, moves pos_ past it, then calls the handler its opcode row names; handlers fetch operands
 * through refs_, which holds the last decode. Run repeats this for play, while RunToCase does so
 * in scan mode to search for a case. A bad instruction sets halted_, and stepping is then refused
 * until Jump or Rewind clears it.
 */
#include "scenario/TUSceMain.h"

#include <algorithm>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceSystem.h"

// CheckFlagNumber tests against one limit for both kinds of flag, so unequal table sizes would let
// an accepted number index past the shorter table.
static_assert(sce::kFlagCount == kScenarioFlagCount && sce::kFlagCount == kLocalFlagCount,
              "the image's flag numbers index both flag tables");

namespace {

constexpr int kTextGroupMessage = 7;

using sce::Le16;
using sce::Le32;

}  // namespace

TUSceMain::TUSceMain() { SetHost(nullptr); }

TUSceMain::~TUSceMain() = default;

// Null selects a default host, built once and kept; the constructor passes null so that host_ is
// set from the start. A host passed in is not owned and must outlive its use here.
void TUSceMain::SetHost(ScenarioHost* host) {
    if (!host) {
        if (!ownHost_) ownHost_ = std::make_unique<SceDefaultHost>();
        host = ownHost_.get();
    }
    host_ = host;
}

SystemRecord& TUSceMain::Sys() { return *g_Config.GetData(); }
PlayStateRecord& TUSceMain::Play() { return *g_Save.GetData(); }
TUSceSystem& TUSceMain::Definitions() { return definitions_ ? *definitions_ : g_SceSystem; }

void TUSceMain::Reset() {}

const char* TUSceMain::GetText(int32_t i) const {
    return i >= 0 && i < GetTextCount() ? texts_[static_cast<size_t>(i)].c_str() : nullptr;
}

// ---- faults ---------------------------------------------------------------

void TUSceMain::LogRuntime(const std::string& text, uint32_t at) {
    log_.Write(text + "(Offset:" + std::to_string(at) + ")");
}

// Logs only the first fault, so repeated halts do not fill the log.
void TUSceMain::Halt(uint32_t at) {
    if (!halted_) LogRuntime(SceTextOf(SceText::BadInstruction), at);
    halted_ = true;
    stopRun_ = true;
}

// ---- reading --------------------------------------------------------------

uint8_t TUSceMain::ReadByte() {
    // A read that would cross codeEnd_ gives 0 and leaves pos_ unmoved; the wider reads below do
    // the same, even if some of their bytes remain.
    if (pos_ + 1 > codeEnd_) return 0;
    return image_[pos_++];
}

uint16_t TUSceMain::ReadShort() {
    if (pos_ + 2 > codeEnd_) return 0;
    uint16_t v = Le16(&image_[pos_]);
    pos_ += 2;
    return v;
}

int32_t TUSceMain::ReadInt() {
    if (pos_ + 4 > codeEnd_) return 0;
    int32_t v = static_cast<int32_t>(Le32(&image_[pos_]));
    pos_ += 4;
    return v;
}

// The caller has already read the kind byte. A flag kind consumes two more bytes even when the
// number is refused; another kind consumes nothing.
int32_t* TUSceMain::ResolveOperand(uint8_t kind) {
    if (kind != sce::kKindLocal && kind != sce::kKindGlobal) return nullptr;
    uint16_t n = ReadShort();
    if (!CheckFlagNumber(&n)) return nullptr;
    return kind == sce::kKindLocal ? &Play().localFlags[n] : &Sys().globalFlags[n];
}

// An operand is a kind byte followed by a 16-bit flag number or a 32-bit literal, so 3 or 5 bytes.
// A refused flag number reads as 0.
int32_t TUSceMain::ReadOperandValue() {
    uint8_t kind = ReadByte();
    if (kind != sce::kKindLocal && kind != sce::kKindGlobal) return ReadInt();
    int32_t* flag = ResolveOperand(kind);
    return flag ? *flag : 0;
}

bool TUSceMain::CheckFlagNumber(uint16_t* number) {
    if (*number < sce::kFlagCount) return true;
    LogRuntime(SceTextOf(SceText::FlagNumberOpen) + std::to_string(*number) + SceTextOf(SceText::FlagNumberClose),
               pos_);
    return false;
}

void TUSceMain::MarkMessageRead(int32_t serial) {
    if (serial < 0 || serial >= kReadMarkCount) {
        // No mark is kept for it: it counts as unread every time.
        if (Sys().skipUnread == 0) host_->RequestSubState(PlaySub::EndSkip);
        return;
    }
    // Bit 0 is the read mark. With skipUnread at 0, the first showing ends skipping; later ones
    // return early and let it go on.
    uint8_t& mark = Sys().readMarks[serial];
    if (mark & 1) return;
    if (Sys().skipUnread == 0) host_->RequestSubState(PlaySub::EndSkip);
    mark |= 1;
}

void TUSceMain::NotifyFlagWindow(uint8_t kind, uint16_t number) {
    if (debugMode_) host_->FlagChanged(kind, number);
}

int TUSceMain::GetBracketKind(const char* text) {
    if (!text) return 0;
    // The length is capped at the text's own, so a one-byte text is not read past its terminator.
    std::string_view head(text, std::min<size_t>(std::strlen(text), 2));
    if (sce::SameNoCase(head, SceTextOf(SceText::ThoughtBracket))) return 1;
    if (sce::SameNoCase(head, SceTextOf(SceText::NoticeBracket))) return 2;
    return 0;
}

// ---- decoded operands ----------------------------------------------------

bool TUSceMain::Decode(uint32_t at) {
    length_ = sce::DecodeInstruction(image_.data(), codeEnd_, at, &refs_);
    return length_ != 0;
}

// The operand letter sets the width: one byte, two, or four by default. k must be below the
// operand count of the last decode.
int32_t TUSceMain::U(int k) const {
    const sce::SceOperandRef& r = refs_[static_cast<size_t>(k)];
    const uint8_t* p = &image_[r.at];
    switch (r.letter) {
    case 'b':
    case 'C': return p[0];
    case 'w':
    case 'n': return Le16(p);
    default: return static_cast<int32_t>(Le32(p));
    }
}

int32_t TUSceMain::I(int k) const { return U(k); }

// A 'z' text lies inside the image itself; other letters hold an index into texts_, and one out of
// range gives null.
const char* TUSceMain::T(int k) const {
    const sce::SceOperandRef& r = refs_[static_cast<size_t>(k)];
    if (r.letter == 'z') return reinterpret_cast<const char*>(&image_[r.at]);
    return GetText(U(k));
}

// An opnd operand's value; any other number operand as it stands.
int32_t TUSceMain::Value(int k) {
    const char letter = refs_[static_cast<size_t>(k)].letter;
    if (letter != 'o' && letter != 'd') return U(k);
    // ReadOperandValue works at pos_, which already points to the next instruction, so it is
    // borrowed here and must be put back.
    uint32_t saved = pos_;
    pos_ = refs_[static_cast<size_t>(k)].at;
    int32_t v = ReadOperandValue();
    pos_ = saved;
    return v;
}

// Leaves pos_ alone. kind and number are filled in even when the result is null.
int32_t* TUSceMain::Flag(int k, uint8_t* kind, uint16_t* number) {
    const uint8_t* p = &image_[refs_[static_cast<size_t>(k)].at];
    *kind = p[0];
    *number = Le16(p + 1);
    if (*kind != sce::kKindLocal && *kind != sce::kKindGlobal) return nullptr;
    if (!CheckFlagNumber(number)) return nullptr;
    return *kind == sce::kKindGlobal ? &Sys().globalFlags[*number] : &Play().localFlags[*number];
}

// ---- stepping ---------------------------------------------------------------

uint8_t TUSceMain::Step(int scanMode) {
    if (!IsLoaded() || halted_) {
        stopRun_ = true;
        return sce::kOpRefused;
    }
    // pos_ has not moved yet, so the same instruction is tried again on a later step.
    if (IsDrawWait(host_->GetSubState())) return sce::kOpRefused;
    const uint32_t at = pos_;
    if (at < sce::kCodeStart || at >= codeEnd_) {
        Halt(at);
        return sce::kOpRefused;
    }
    const uint8_t op = image_[at];
    const bool scan = scanMode != 0;
    if (op == sce::kOpEnd && at == codeEnd_ - 1) {
        stopRun_ = true;  // the label table follows: never step past it
        if (!scan) host_->ScenarioEnded();
        return op;
    }
    if (!Decode(at)) {
        Halt(at);
        return sce::kOpRefused;
    }
    // Must come before Dispatch, or a handler's jump would be overwritten. With a 5-byte
    // instruction at 20, pos_ is 25 when the handler runs.
    pos_ = at + length_;
    if (debugMode_) {
        int line = DebugLineAt(at + 1);
        if (line != -2) host_->SourceLineReached(line);
    }
    // A plain message only arms the clear, and other opcodes leave it armed. Two plain messages
    // followed by a speaker message thus cause one clear, just before the speaker message.
    if (op == sce::kOpPlainMessage) {
        pendingClear_ = 1;
    } else if (pendingClear_ && (op == sce::kOpEffect || op == sce::kOpEffectNowait || op == sce::kOpVoicedMessage ||
                                 op == sce::kOpSpeakerMessage || op == sce::kOpVoiceMessage)) {
        pendingClear_ = 0;
        host_->ClearText(kTextGroupMessage);
    }
    caseFound_ = false;
    Dispatch(SceAt{op, at, scan});
    return caseFound_ ? sce::kOpCaseFound : op;
}

void TUSceMain::Dispatch(const SceAt& at) {
    const sce::SceOpcodeRow& row = sce::OpcodeRow(at.opcode);
    if (!row.handler || (at.scan && row.scan == sce::SceScan::Skip)) return;
    if (!CheckOperand(row, at.offset)) return;
    (this->*row.handler)(at);
}

// Slot and channel operands are checked before the handler sees them.
bool TUSceMain::CheckOperand(const sce::SceOpcodeRow& row, uint32_t at) {
    // A negative operand index means the row has no check. The bounds are inclusive. A failure
    // stops this run without setting halted_, so the next run continues at the following
    // instruction.
    const int k = row.check.operand;
    if (k < 0 || k >= static_cast<int>(refs_.size())) return true;
    int32_t v = I(k);
    if (v >= row.check.low && v <= row.check.high) return true;
    LogRuntime(SceTextOf(SceText::BadInstruction), at);
    stopRun_ = true;
    return false;
}

// False means a wait instruction ended the run; every other ending gives true. At most stepLimit_
// steps are made per call, which keeps a script that loops forever from hanging the program.
bool TUSceMain::Run(int scanMode) {
    stopRun_ = false;
    for (int steps = 0;; ++steps) {
        if (steps >= stepLimit_) {
            if (!noProgressLogged_) LogRuntime(SceTextOf(SceText::NoProgress), pos_);
            noProgressLogged_ = true;
            return true;
        }
        uint8_t r = Step(scanMode);
        if (r == sce::kOpWait) return false;
        if (r >= sce::kOpRefused || stopRun_) return true;
    }
}

// Returns true however the search ends, including when the step limit runs out.
bool TUSceMain::RunToCase(int caseNumber) {
    caseSought_ = caseNumber;
    stopRun_ = false;
    for (int steps = 0; steps < stepLimit_; ++steps) {
        if (Step(1) == sce::kOpCaseFound || stopRun_) break;
    }
    return true;
}

bool TUSceMain::CanJump(uint32_t offset) const { return IsLoaded() && offset >= sce::kCodeStart && offset < codeEnd_; }

// A refused jump changes neither pos_ nor halted_. codeEnd_ itself is refused, as it lies just
// past the last instruction.
bool TUSceMain::Jump(uint32_t offset) {
    if (!CanJump(offset)) {
        LogRuntime(SceTextOf(SceText::BadJump), offset);
        return false;
    }
    pos_ = offset;
    halted_ = false;
    return true;
}

bool TUSceMain::Rewind() {
    pos_ = sce::kCodeStart;
    halted_ = false;
    return true;
}
