#include "scenario/TUSceMain.h"

#include <cstring>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "foundation/GFileAnalyze.h"
#include "foundation/GFileMem.h"
#include "foundation/GRandom.h"
#include "foundation/GSecretFile.h"
#include "foundation/RecordFile.h"
#include "platform/Platform.h"
#include "scenario/SceDefaultHost.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceCompiler.h"
#include "scenario/TUSceSystem.h"

namespace {

constexpr uint32_t kCodeStart = 8;
constexpr int kSubDrawWait = 7;
constexpr int kSubDrawWaitSkip = 8;
constexpr int kSubDrawWaitAuto = 10;
constexpr int kSubClickWait = 1;
constexpr int kSubKeyWait = 2;
constexpr int kSubChoice = 4;
constexpr int kSubMovieWait = 6;
constexpr int kSubTimerWait = 11;
constexpr int kSubSkipping = 12;
constexpr int kSubEndSkip = 13;
constexpr int kSubEndAuto = 14;
constexpr int kSubAuto = 15;
constexpr int kSubAnimeStage = 16;
constexpr int kReadMarkLimit = 50000;
constexpr int kMovieSeenLimit = 200;
constexpr int kTextGroupMessage = 7;

using sce::Le16;
using sce::Le32;

// Length of the 0-terminated string at p before `end`, or -1 when it runs
// past the end or the limit.
int64_t StringAt(const uint8_t* data, uint32_t p, uint32_t end, uint32_t limit) {
    for (uint32_t q = p; q < end && q - p <= limit; ++q) {
        if (data[q] == 0) return q - p;
    }
    return -1;
}

// Operand ranges of the instructions the host carries out: opcode, operand
// index, lowest and highest value.
struct OperandRange {
    uint8_t first;
    uint8_t last;
    int operand;
    int32_t low;
    int32_t high;
};
constexpr OperandRange kHostRanges[] = {
    {0x4a, 0x50, 0, 0, 9},    // middle-picture slot
    {0x61, 0x61, 0, 0, 9},    // middle-picture slot of SizeMid
    {0x51, 0x52, 0, 0, 44},   // cut-in number (layers 2150-2194)
    {0x73, 0x74, 0, 1, 21},   // ambient channel
    {0x84, 0x85, 1, 0, 99},   // animation slot
    {0x86, 0x86, 0, 0, 99},
};

bool IsFlowOrFlag(uint8_t op) {
    return (op >= 0x0a && op <= 0x0e) || op == 0x14 || op == 0x15 || (op >= 0x19 && op <= 0x1f) ||
           (op >= 0x23 && op <= 0x2f) || (op >= 0x36 && op <= 0x3c) || op == 0x56 || op == 0x5c || op == 0x70 ||
           op == 0x83 || (op >= 0x8d && op <= 0x91) || op == 0xd2 || op == 0x02;
}

bool IsHostOp(uint8_t op) {
    return op == 0x03 || (op >= 0x46 && op <= 0x55) || (op >= 0x58 && op <= 0x5b) || (op >= 0x5d && op <= 0x61) ||
           (op >= 0x63 && op <= 0x65) || op == 0x67 || op == 0x6e || op == 0x6f || (op >= 0x71 && op <= 0x78) ||
           (op >= 0x84 && op <= 0x86) || op == 0x88 || op == 0x92;
}

}  // namespace

TUSceMain::TUSceMain() { SetHost(nullptr); }

TUSceMain::~TUSceMain() = default;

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

// ---- loading ------------------------------------------------------------

bool TUSceMain::Load(const char* name, int mode) {
    plat::Files().Remove(log_.Path());
    log_.Restart();
    if (!name) return false;
    std::string base = host_->DataFolder() + name;
    std::string source = base + ".txt";
    bool haveSource = scanner_.Load(source.c_str()) == 0;
    if (mode == 2 || mode == 3) {
        if (!haveSource) {
            if (mode == 2) lastCompile_ = CompileResult::Failed;
            if (mode == 2) return false;
        } else {
            bool ok = Compile(name);
            lastCompile_ = ok ? CompileResult::Ok : CompileResult::Failed;
            if (!ok || mode == 2) return false;
        }
    }
    GFileMem file;
    GFileMem plain;
    GSecretFile codec;
    if (file.LoadWholeFile((base + ".dat").c_str(), kImageLimit + GSecret::kHeaderSize) != 0) return false;
    if (codec.DecodeMem(&file, &plain) != 0 || !LoadImage(plain.GetMemBuffer(), plain.GetMemSize())) {
        host_->MessageBox(SceTextOf(SceText::BadImage), SceTextOf(SceText::System));
        return false;
    }
    debugMode_ = (mode == 1 || mode == 5 || mode == 6) ? 1 : 0;
    if (debugMode_) LoadDebugTables(source);
    return true;
}

bool TUSceMain::Compile(const char* name) {
    TUSceCompiler compiler(scanner_, log_, *host_);
    compiler.SetCheckLevel(checkLevel_);
    if (!compiler.Compile()) return false;
    const std::string folder = host_->DataFolder();
    const std::vector<uint8_t>& image = compiler.Image();
    if (!WriteRecordFile(folder + name + ".dat", image.data(), image.size())) return false;
    const std::vector<uint8_t>& debug = compiler.DebugRecords();
    GFileMem records;
    records.Alloc(static_cast<uint32_t>(debug.size()));
    records.WriteMem(debug.data(), static_cast<uint32_t>(debug.size()));
    if (records.SaveToFileAtomic((folder + "tudebug.bin").c_str(), 0) != 0) return false;
    compiler.ListUnusedFiles(folder);
    log_.Close();
    return true;
}

bool TUSceMain::LoadImage(const uint8_t* data, uint32_t size) {
    image_.clear();
    codeEnd_ = 0;
    labelNames_.clear();
    labelOffsets_.clear();
    texts_.clear();
    if (!data || size < 11 || size > kImageLimit) return false;
    uint32_t labels = Le32(data);
    uint32_t texts = Le32(data + 4);
    if (labels <= kCodeStart || labels >= texts || texts >= size || data[labels - 1] != sce::kOpEnd) return false;
    image_.assign(data, data + size);
    codeEnd_ = labels;
    if (ParseImage()) return true;
    image_.clear();
    codeEnd_ = 0;
    labelNames_.clear();
    labelOffsets_.clear();
    texts_.clear();
    return false;
}

bool TUSceMain::ParseImage() {
    const uint8_t* data = image_.data();
    const uint32_t size = static_cast<uint32_t>(image_.size());
    const uint32_t textsAt = Le32(data + 4);
    uint32_t p = codeEnd_;
    for (;;) {
        int64_t n = StringAt(data, p, textsAt, kStringLimit);
        if (n < 0) return false;
        if (n == 0) break;
        if (GetLabelCount() + 1 >= kLabelLimit || textsAt - p < n + 5) return false;
        labelNames_.emplace_back(reinterpret_cast<const char*>(data + p), static_cast<size_t>(n));
        labelOffsets_.push_back(Le32(data + p + n + 1));
        p += static_cast<uint32_t>(n) + 5;
    }
    if (p + 1 != textsAt) return false;
    for (p = textsAt;;) {
        int64_t n = StringAt(data, p, size, kStringLimit);
        if (n < 0) return false;
        if (n == 0) break;
        if (GetTextCount() + 1 >= kTextLimit) return false;
        texts_.emplace_back(reinterpret_cast<const char*>(data + p), static_cast<size_t>(n));
        p += static_cast<uint32_t>(n) + 1;
    }
    if (p + 1 != size) return false;
    // Walk the code: every instruction fits, names its texts and jumps to
    // instruction starts, and the last one is the end marker.
    starts_.assign(codeEnd_, 0);
    std::vector<uint32_t> targets;
    uint32_t last = 0;
    for (p = kCodeStart; p < codeEnd_; p += length_) {
        if (!Decode(p)) return false;
        starts_[p] = 1;
        last = p;
        for (const sce::SceOperandRef& r : refs_) {
            if ((r.letter == 't' || r.letter == 'c' || r.letter == 's') && Le32(data + r.at) >= texts_.size()) return false;
            if (r.letter == 'l') targets.push_back(Le32(data + r.at));
        }
    }
    if (last != codeEnd_ - 1) return false;
    for (uint32_t t : targets) {
        if (t >= codeEnd_ || !starts_[t]) return false;
    }
    pos_ = kCodeStart;
    halted_ = false;
    return true;
}

void TUSceMain::LoadDebugTables(const std::string& source) {
    debugLines_.clear();
    sourceLines_.clear();
    GFileMem records;
    // One 8-byte record at most per byte of code.
    if (records.LoadWholeFile((host_->DataFolder() + "tudebug.bin").c_str(), kImageLimit * 8) == 0) {
        const uint8_t* d = records.GetMemBuffer();
        for (uint32_t p = 0; p + 8 <= records.GetMemSize() && debugLines_.size() < kDebugRecordLimit; p += 8) {
            debugLines_.emplace_back(Le32(d + p), static_cast<int32_t>(Le32(d + p + 4)));
        }
    }
    GFileAnalyze lines;
    if (lines.Load(source.c_str()) != 0) return;
    lines.SetSeparators("\n");
    std::vector<char> line(static_cast<size_t>(lines.GetMemSize()) + 2);
    while (lines.NextToken(line.data(), static_cast<int32_t>(line.size() - 1)) == 0) {
        std::string text(line.data(), std::min<size_t>(std::strlen(line.data()), 1023));
        sourceLines_.push_back(std::to_string(sourceLines_.size() + 1) + " " + text);
        if (static_cast<int>(sourceLines_.size()) >= kSourceLineLimit) {
            host_->MessageBox(SceTextOf(SceText::DebugLinesFull), SceTextOf(SceText::System));
            break;
        }
    }
}

int TUSceMain::DebugLineAt(uint32_t after) const {
    for (const auto& [offset, line] : debugLines_) {
        if (offset == 0) break;
        if (offset == after) return line;
    }
    return -2;
}

const char* TUSceMain::GetSourceLine(int i) const {
    return i >= 0 && i < static_cast<int>(sourceLines_.size()) ? sourceLines_[static_cast<size_t>(i)].c_str() : nullptr;
}

const char* TUSceMain::GetText(int32_t i) const {
    return i >= 0 && i < GetTextCount() ? texts_[static_cast<size_t>(i)].c_str() : nullptr;
}

// ---- faults ---------------------------------------------------------------

void TUSceMain::LogRuntime(const std::string& text, uint32_t at) {
    log_.Write(text + "(Offset:" + std::to_string(at) + ")");
}

void TUSceMain::Halt(uint32_t at) {
    if (!halted_) LogRuntime(SceTextOf(SceText::BadInstruction), at);
    halted_ = true;
    stopRun_ = true;
}

// ---- reading --------------------------------------------------------------

uint8_t TUSceMain::ReadByte() {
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

int32_t* TUSceMain::ResolveOperand(uint8_t kind) {
    if (kind != sce::kKindLocal && kind != sce::kKindGlobal) return nullptr;
    uint16_t n = ReadShort();
    if (!CheckFlagNumber(&n)) return nullptr;
    return kind == sce::kKindLocal ? &Play().localFlags[n] : &Sys().globalFlags[n];
}

int32_t TUSceMain::ReadOperandValue() {
    uint8_t kind = ReadByte();
    if (kind != sce::kKindLocal && kind != sce::kKindGlobal) return ReadInt();
    int32_t* flag = ResolveOperand(kind);
    return flag ? *flag : 0;
}

bool TUSceMain::CheckFlagNumber(uint16_t* number) {
    if (*number < kFlagCount) return true;
    LogRuntime(SceTextOf(SceText::FlagNumberOpen) + std::to_string(*number) + SceTextOf(SceText::FlagNumberClose),
               pos_);
    return false;
}

void TUSceMain::MarkMessageRead(int32_t serial) {
    if (serial < 0 || serial >= kReadMarkLimit) {
        // No mark is kept for it: it counts as unread every time.
        if (Sys().skipUnread == 0) host_->RequestSubState(kSubEndSkip);
        return;
    }
    uint8_t& mark = Sys().readMarks[serial];
    if (mark & 1) return;
    if (Sys().skipUnread == 0) host_->RequestSubState(kSubEndSkip);
    mark |= 1;
}

void TUSceMain::NotifyFlagWindow(uint8_t kind, uint16_t number) {
    if (debugMode_) host_->FlagChanged(kind, number);
}

int TUSceMain::GetBracketKind(const char* text) {
    if (!text) return 0;
    std::string_view head(text, std::min<size_t>(std::strlen(text), 2));
    if (sce::SameNoCase(head, "\x81\x69")) return 1;  // （
    if (sce::SameNoCase(head, "\x81\x79")) return 2;  // 【
    return 0;
}

// ---- decoded operands ----------------------------------------------------

bool TUSceMain::Decode(uint32_t at) {
    length_ = sce::DecodeInstruction(image_.data(), codeEnd_, at, &refs_);
    return length_ != 0;
}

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

const char* TUSceMain::T(int k) const {
    const sce::SceOperandRef& r = refs_[static_cast<size_t>(k)];
    if (r.letter == 'z') return reinterpret_cast<const char*>(&image_[r.at]);
    return GetText(U(k));
}

int32_t TUSceMain::Value(int k) {
    uint32_t saved = pos_;
    pos_ = refs_[static_cast<size_t>(k)].at;
    int32_t v = ReadOperandValue();
    pos_ = saved;
    return v;
}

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
    int sub = host_->GetSubState();
    if (sub == kSubDrawWait || sub == kSubDrawWaitSkip || sub == kSubDrawWaitAuto) return sce::kOpRefused;
    const uint32_t at = pos_;
    if (at < kCodeStart || at >= codeEnd_) {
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
    pos_ = at + length_;
    if (debugMode_) {
        int line = DebugLineAt(at + 1);
        if (line != -2) host_->SourceLineReached(line);
    }
    if (op == sce::kOpPlainMessage) {
        pendingClear_ = 1;
    } else if (pendingClear_ && (op == sce::kOpEffect || op == sce::kOpEffectNowait || op == sce::kOpVoicedMessage ||
                                 op == sce::kOpSpeakerMessage || op == sce::kOpVoiceMessage)) {
        pendingClear_ = 0;
        host_->ClearText(kTextGroupMessage);
    }
    caseFound_ = false;
    Dispatch(op, at, scan);
    return caseFound_ ? sce::kOpCaseFound : op;
}

void TUSceMain::Dispatch(uint8_t op, uint32_t at, bool scan) {
    if (IsFlowOrFlag(op)) {
        if (!scan && !RunFlow(op, at)) RunFlag(op, at);
        return;
    }
    if (RunMessage(op, at, scan)) return;
    if (IsHostOp(op)) Perform(op, at, scan);
}

bool TUSceMain::Run(int scanMode) {
    stopRun_ = false;
    for (int steps = 0;; ++steps) {
        if (steps >= stepLimit_) {
            if (!noProgressLogged_) LogRuntime(SceTextOf(SceText::NoProgress), pos_);
            noProgressLogged_ = true;
            return true;
        }
        uint8_t r = Step(scanMode);
        if (r == 0x82) return false;
        if (r >= sce::kOpRefused || stopRun_) return true;
    }
}

bool TUSceMain::RunToCase(int caseNumber) {
    caseSought_ = caseNumber;
    stopRun_ = false;
    for (int steps = 0; steps < stepLimit_; ++steps) {
        if (Step(1) == sce::kOpCaseFound || stopRun_) break;
    }
    return true;
}

bool TUSceMain::CanJump(uint32_t offset) const { return IsLoaded() && offset >= kCodeStart && offset < codeEnd_; }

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
    pos_ = kCodeStart;
    halted_ = false;
    return true;
}

// ---- flow -----------------------------------------------------------------

bool TUSceMain::JumpInside(uint32_t target, uint32_t at) {
    if (target >= kCodeStart && target < codeEnd_) {
        pos_ = target;
        return true;
    }
    LogRuntime(SceTextOf(SceText::BadJump), at);
    stopRun_ = true;
    return false;
}

void TUSceMain::Gosub(uint32_t returnOffset, uint32_t target) {
    PlayStateRecord& play = Play();
    if (play.gosubDepth < kGosubLimit) {
        play.gosubReturn[play.gosubDepth++] = returnOffset;
    } else {
        host_->MessageBox(SceTextOf(SceText::GosubLimit), host_->Title());
    }
    JumpInside(target, returnOffset);
}

void TUSceMain::Return(uint32_t at) {
    PlayStateRecord& play = Play();
    if (play.gosubDepth > kGosubLimit) {
        // Only a damaged save record holds more than the stack.
        LogRuntime(SceTextOf(SceText::BadGosub), at);
        play.gosubDepth = 0;
        stopRun_ = true;
        return;
    }
    if (play.gosubDepth == 0) return;
    --play.gosubDepth;
    JumpInside(play.gosubReturn[play.gosubDepth], at);
}

bool TUSceMain::RunFlow(uint8_t op, uint32_t at) {
    switch (op) {
    case 0x0a:
        Definitions().SetSceneTitleForLabel(T(0));
        return true;
    case 0x0b: JumpInside(static_cast<uint32_t>(U(0)), at); return true;
    case 0x0c: Gosub(refs_[0].at + 4, static_cast<uint32_t>(U(0))); return true;
    case 0x0d: Return(at); return true;
    case 0x0e: host_->RequestSubState(kSubEndSkip); return true;
    case 0x14: {
        const char* text = T(0);
        std::strncpy(Play().statusText, text ? text : "", sizeof Play().statusText - 1);
        Play().statusText[sizeof Play().statusText - 1] = '\0';
        return true;
    }
    case 0x15: AutoSave(at); return true;
    case 0x1f: MarkCgSeen(T(0)); return true;
    case 0x02: {
        int n = U(0);
        if (n < kMovieSeenLimit && Sys().movieSeen[n] == 0) {
            Sys().movieSeen[n] = 1;
            host_->SaveSystemFile();
        }
        return true;
    }
    case 0xd2: Program(at); return true;
    }
    return false;
}

void TUSceMain::AutoSave(uint32_t at) {
    int slot = U(0);
    Play().resumeOffset = at + 2;  // the slot's high byte: a no-op when resumed
    host_->SaveSlot(slot);
    if (slot < 100) host_->WriteSlotThumbnail(slot);
}

void TUSceMain::Program(uint32_t at) {
    (void)at;
    int a = I(0);
    if (a == 0) {
        host_->ReturnToTitle();
        int sub = host_->GetSubState();
        if (sub == kSubSkipping) host_->RequestSubState(kSubEndSkip);
        if (sub == kSubAuto) host_->RequestSubState(kSubEndAuto);
    } else if (a == 1) {
        // Start again from the first instruction in the next run.
        Rewind();
    }
}

void TUSceMain::MarkCgSeen(const char* name) {
    TUSceSystem& defs = Definitions();
    if (!name) return;
    int count = std::min(defs.GetCgCount(), kCgSeenCount);
    for (int i = 0; i < count; ++i) {
        if (!sce::SameNoCase(defs.GetCgName(i), name)) continue;
        if (Sys().cgSeen[i] == 0) {
            Sys().cgSeen[i] = 1;
            host_->SaveSystemFile();
        }
        return;
    }
}

// ---- flags ----------------------------------------------------------------

bool TUSceMain::RunFlag(uint8_t op, uint32_t at) {
    if ((op >= 0x24 && op <= 0x2f) || (op >= 0x37 && op <= 0x3c)) {
        Compare(op, at);
        return true;
    }
    if ((op >= 0x19 && op <= 0x1e) || op == 0x23 || (op >= 0x8d && op <= 0x91 && op != 0x8e)) {
        Arithmetic(op);
        return true;
    }
    return false;  // instructions that only consume their operands
}

void TUSceMain::Compare(uint8_t op, uint32_t at) {
    uint8_t kind = 0;
    uint16_t number = 0;
    int32_t* flag = Flag(0, &kind, &number);
    if (!flag) {
        if (kind != sce::kKindLocal && kind != sce::kKindGlobal) Halt(at);
        return;
    }
    int32_t f = *flag;
    int32_t v = Value(1);
    int test = op >= 0x37 ? op - 0x37 : (op - 0x24) % 6;
    bool hit = test == 0 ? f == v : test == 1 ? f != v : test == 2 ? f < v : test == 3 ? f > v : test == 4 ? f <= v : f >= v;
    if (!hit) return;
    uint32_t target = static_cast<uint32_t>(U(2));
    if (op >= 0x2a && op <= 0x2f) {
        Gosub(refs_[2].at + 4, target);
    } else {
        JumpInside(target, at);
    }
}

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int32_t Calculate(uint8_t op, int32_t d, int32_t v) {
    switch (op) {
    case 0x19: return Wrap(static_cast<int64_t>(d) + v);
    case 0x1a: return Wrap(static_cast<int64_t>(d) - v);
    case 0x1b: return Wrap(static_cast<int64_t>(d) * v);
    // A zero divisor keeps the flag; INT_MIN / -1 wraps to INT_MIN.
    case 0x1c: return v == 0 ? d : Wrap(static_cast<int64_t>(d) / v);
    case 0x1d: return v == 0 ? d : Wrap(static_cast<int64_t>(d) % v);
    }
    return v;
}

}  // namespace

void TUSceMain::Arithmetic(uint8_t op) {
    uint8_t kind = 0;
    uint16_t number = 0;
    int32_t* flag = Flag(0, &kind, &number);
    if (!flag) {
        if (kind != sce::kKindLocal && kind != sce::kKindGlobal) Halt(refs_[0].at - 1);
        return;
    }
    const bool global = kind == sce::kKindGlobal;
    if (op >= 0x8d) {
        int32_t value = op == 0x8d   ? static_cast<int32_t>(plat::Time().TimeGetTime())
                        : op == 0x8f ? (host_->GetSubState() == kSubSkipping ? 1 : 0)
                        : op == 0x90 ? (host_->IsCtrlDown() ? 1 : 0)
                                     : Play().replay;
        Store(kind, number, flag, value, false);
        return;
    }
    if (global && number >= 200 && number <= 374) Play().localFlags[51] = number;
    int32_t value;
    if (op == 0x23) {
        int64_t low = I(1);
        int64_t d = static_cast<int64_t>(I(2)) - low;
        if (d <= 0) d = 1;
        value = Wrap(low + GRandom::Next() % (d + 1));
    } else {
        value = Calculate(op, *flag, Value(1));
    }
    Store(kind, number, flag, value, global);
}

void TUSceMain::Store(uint8_t kind, uint16_t number, int32_t* flag, int32_t value, bool saveSystem) {
    *flag = value;
    NotifyFlagWindow(kind, number);
    if (saveSystem) host_->SaveSystemFile();
}

// ---- messages, choices and waits ----------------------------------------------

bool TUSceMain::RunMessage(uint8_t op, uint32_t at, bool scan) {
    switch (op) {
    case sce::kOpVoicedMessage:
        VoicedMessageAt(at, scan);
        return true;
    case sce::kOpSpeakerMessage:
    case sce::kOpVoiceMessage:
    case sce::kOpPlainMessage: Message(op, at, scan); return true;
    case sce::kOpTextSet: MessageBlock(at, scan); return true;
    case sce::kOpSelect:
    case sce::kOpCardSelect:
        if (scan) return true;
        Play().resumeOffset = at;
        Perform(op, at, scan);
        host_->RequestSubState(kSubChoice);
        return true;
    case sce::kOpCase:
        if (scan && U(0) == caseSought_) caseFound_ = true;
        return true;
    case 0xc1:
        Play().resumeOffset = at;
        host_->RequestSubState(kSubKeyWait);
        return true;
    case 0xc2: host_->RequestSubState(kSubMovieWait); return true;
    case 0x82:
        if (scan) return true;
        Perform(op, at, scan);
        host_->RequestSubState(kSubTimerWait);
        return true;
    case 0x89:
        if (scan) return true;
        savedSubState_ = host_->GetSubState();
        host_->RequestSubState(kSubAnimeStage);
        return true;
    case 0x8c:
        if (!scan) host_->RequestSubState(savedSubState_);
        return true;
    }
    return false;
}

// Read marks record what the player was shown, so a scan (which passes
// over the branches the choice did not take) marks nothing and leaves the
// resume offset alone.
void TUSceMain::Message(uint8_t op, uint32_t at, bool scan) {
    if (!scan) {
        Play().resumeOffset = at;
        MarkMessageRead(U(static_cast<int>(refs_.size()) - 1));
        host_->RequestSubState(kSubClickWait);
    }
    Perform(op, at, scan);
}

int TUSceMain::VoicedMessageAt(uint32_t at, bool scan) {
    if (!scan) {
        Play().resumeOffset = at;
        MarkMessageRead(U(3));
        host_->RequestSubState(kSubClickWait);
    }
    int kind = GetBracketKind(T(2));
    Perform(sce::kOpVoicedMessage, at, scan);
    return kind;
}

int TUSceMain::ShowVoicedMessage(int scanMode) {
    uint32_t at = pos_;
    if (at >= codeEnd_ || image_[at] != sce::kOpVoicedMessage || !Decode(at)) return 0;
    pos_ = at + length_;
    return VoicedMessageAt(at, scanMode != 0);
}

void TUSceMain::MessageBlock(uint32_t at, bool scan) {
    if (!scan) Play().resumeOffset = at;
    inBlock_ = true;
    // Walk the block instruction by instruction up to its end.
    for (uint32_t p = pos_; p < codeEnd_ - 1;) {
        uint8_t inner = image_[p];
        if (inner == sce::kOpTextEnd) {
            pos_ = p + 1;
            inBlock_ = false;
            return;
        }
        if (!Decode(p)) {
            Halt(p);
            inBlock_ = false;
            return;
        }
        pos_ = p + length_;
        if (inner == sce::kOpVoicedMessage) VoicedMessageAt(p, scan);
        p = pos_;
    }
    pos_ = codeEnd_ - 1;  // a block without its end stops at the end marker
    inBlock_ = false;
}

// ---- the host's instructions ----------------------------------------------------

bool TUSceMain::CheckHostOperands(uint8_t op, uint32_t at) {
    for (const OperandRange& r : kHostRanges) {
        if (op < r.first || op > r.last || r.operand >= static_cast<int>(refs_.size())) continue;
        int32_t v = I(r.operand);
        if (v < r.low || v > r.high) {
            LogRuntime(SceTextOf(SceText::BadInstruction), at);
            stopRun_ = true;
            return false;
        }
    }
    return true;
}

void TUSceMain::Perform(uint8_t op, uint32_t at, bool scan) {
    if (!CheckHostOperands(op, at)) return;
    if (op == 0x46 && !scan) MarkCgSeen(T(0));  // a full picture shown counts as seen
    call_.opcode = op;
    call_.scan = scan;
    call_.offset = at;
    call_.inBlock = inBlock_;
    call_.values.clear();
    call_.texts.clear();
    for (int k = 0; k < static_cast<int>(refs_.size()); ++k) {
        char letter = refs_[static_cast<size_t>(k)].letter;
        bool text = letter == 't' || letter == 'c' || letter == 's' || letter == 'z';
        call_.values.push_back(letter == 'o' || letter == 'd' ? Value(k) : letter == 'z' ? 0 : U(k));
        call_.texts.push_back(text ? T(k) : nullptr);
    }
    host_->Perform(call_);
}
