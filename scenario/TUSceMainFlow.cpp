// Flow and flag instructions: jumps, calls, flags, conditions, the save
// status and auto saves, and the program switch.
#include <algorithm>
#include <cstring>
#include <functional>

#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/SystemRecord.h"
#include "foundation/GRandom.h"
#include "platform/Platform.h"
#include "scenario/PlaySubState.h"
#include "scenario/SceTexts.h"
#include "scenario/SceWords.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"

namespace {

// Global flags whose change also names the flag in local flag 51.
constexpr int kNoticedGlobalFirst = 200;
constexpr int kNoticedGlobalLast = 374;
constexpr int kNoticeLocalFlag = 51;
// AutoSave slots below this one also get a thumbnail.
constexpr int kThumbnailSlotLimit = 100;

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int32_t Add(int32_t d, int32_t v) { return Wrap(static_cast<int64_t>(d) + v); }
int32_t Sub(int32_t d, int32_t v) { return Wrap(static_cast<int64_t>(d) - v); }
int32_t Mul(int32_t d, int32_t v) { return Wrap(static_cast<int64_t>(d) * v); }
// A zero divisor keeps the flag; INT_MIN / -1 wraps to INT_MIN.
int32_t Div(int32_t d, int32_t v) { return v == 0 ? d : Wrap(static_cast<int64_t>(d) / v); }
int32_t Exc(int32_t d, int32_t v) { return v == 0 ? d : Wrap(static_cast<int64_t>(d) % v); }
int32_t Set(int32_t, int32_t v) { return v; }

// Each group of six compares equal, not equal, less, greater, at most, at
// least, in that order.
bool Compared(uint8_t op, int32_t f, int32_t v) {
    const int first = op >= sce::kOpIfFlagFirst ? sce::kOpIfFlagFirst : sce::kOpFlagCheckFirst;
    switch ((op - first) % 6) {
    case 0: return f == v;
    case 1: return f != v;
    case 2: return f < v;
    case 3: return f > v;
    case 4: return f <= v;
    default: return f >= v;
    }
}

// A change of one of the noticed global flags names it in a local flag.
void NoteGlobal(PlayStateRecord& play, bool global, uint16_t number) {
    if (global && number >= kNoticedGlobalFirst && number <= kNoticedGlobalLast) play.localFlags[kNoticeLocalFlag] = number;
}

bool IsGosubCompare(uint8_t op) { return op >= sce::kOpFlagCheckGosubFirst && op < sce::kOpFlagCheckGosubFirst + 6; }

}  // namespace

bool TUSceMain::JumpInside(uint32_t target, uint32_t at) {
    if (target >= sce::kCodeStart && target < codeEnd_) {
        pos_ = target;
        return true;
    }
    LogRuntime(SceTextOf(SceText::BadJump), at);
    stopRun_ = true;
    return false;
}

void TUSceMain::Gosub(uint32_t returnOffset, uint32_t target) {
    PlayStateRecord& play = Play();
    if (play.gosubDepth < kGosubDepth) {
        play.gosubReturn[play.gosubDepth++] = returnOffset;
    } else {
        host_->MessageBox(SceTextOf(SceText::GosubLimit), host_->Title());
    }
    JumpInside(target, returnOffset);
}

void TUSceMain::OpLabel(const SceAt&) { Definitions().SetSceneTitleForLabel(T(0)); }

void TUSceMain::OpGoto(const SceAt& at) { JumpInside(static_cast<uint32_t>(U(0)), at.offset); }

void TUSceMain::OpGosub(const SceAt&) { Gosub(refs_[0].at + 4, static_cast<uint32_t>(U(0))); }

void TUSceMain::OpReturn(const SceAt& at) {
    PlayStateRecord& play = Play();
    if (play.gosubDepth > kGosubDepth) {
        // Only a damaged save record holds more than the stack.
        LogRuntime(SceTextOf(SceText::BadGosub), at.offset);
        play.gosubDepth = 0;
        stopRun_ = true;
        return;
    }
    if (play.gosubDepth == 0) return;
    --play.gosubDepth;
    JumpInside(play.gosubReturn[play.gosubDepth], at.offset);
}

void TUSceMain::OpSkipStop(const SceAt&) { host_->RequestSubState(PlaySub::EndSkip); }

void TUSceMain::OpSaveStatus(const SceAt&) {
    const char* text = T(0);
    char (&status)[kStatusTextSize] = Play().statusText;
    std::strncpy(status, text ? text : "", sizeof status - 1);
    status[sizeof status - 1] = '\0';
}

void TUSceMain::OpAutoSave(const SceAt& at) {
    int slot = U(0);
    Play().resumeOffset = at.offset + 2;  // the slot's high byte: a no-op when resumed
    host_->SaveSlot(slot);
    if (slot < kThumbnailSlotLimit) host_->WriteSlotThumbnail(slot);
}

void TUSceMain::OpFlagCg(const SceAt&) { MarkCgSeen(T(0)); }

void TUSceMain::OpProgram(const SceAt&) {
    int a = I(0);
    if (a == 0) {
        host_->ReturnToTitle();
        int sub = host_->GetSubState();
        if (sub == PlaySub::Skipping) host_->RequestSubState(PlaySub::EndSkip);
        if (sub == PlaySub::Auto) host_->RequestSubState(PlaySub::EndAuto);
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

void TUSceMain::OpCompare(const SceAt& at) {
    uint8_t kind = 0;
    uint16_t number = 0;
    int32_t* flag = Flag(0, &kind, &number);
    if (!flag) {
        if (kind != sce::kKindLocal && kind != sce::kKindGlobal) Halt(at.offset);
        return;
    }
    if (!Compared(at.opcode, *flag, Value(1))) return;
    uint32_t target = static_cast<uint32_t>(U(2));
    if (IsGosubCompare(at.opcode)) {
        Gosub(refs_[2].at + 4, target);
    } else {
        JumpInside(target, at.offset);
    }
}

// The destination flag of a flag instruction (operand 0); null, and the run
// halted for a kind that names no flag, when there is none.
int32_t* TUSceMain::Destination(uint8_t* kind, uint16_t* number) {
    int32_t* flag = Flag(0, kind, number);
    if (!flag && *kind != sce::kKindLocal && *kind != sce::kKindGlobal) Halt(refs_[0].at - 1);
    return flag;
}

// A flag instruction that writes its destination through to the system
// file: the next value from the present one.
void TUSceMain::UpdateFlag(const std::function<int32_t(int32_t flag)>& next) {
    uint8_t kind = 0;
    uint16_t number = 0;
    int32_t* flag = Destination(&kind, &number);
    if (!flag) return;
    const bool global = kind == sce::kKindGlobal;
    NoteGlobal(Play(), global, number);
    Store(kind, number, flag, next(*flag), global);
}

void TUSceMain::Arithmetic(int32_t (*calculate)(int32_t flag, int32_t value)) {
    UpdateFlag([&](int32_t flag) { return calculate(flag, Value(1)); });
}

void TUSceMain::OpFlagAdd(const SceAt&) { Arithmetic(Add); }
void TUSceMain::OpFlagSub(const SceAt&) { Arithmetic(Sub); }
void TUSceMain::OpFlagMul(const SceAt&) { Arithmetic(Mul); }
void TUSceMain::OpFlagDiv(const SceAt&) { Arithmetic(Div); }
void TUSceMain::OpFlagExc(const SceAt&) { Arithmetic(Exc); }
void TUSceMain::OpFlagSet(const SceAt&) { Arithmetic(Set); }

void TUSceMain::OpFlagRand(const SceAt&) {
    UpdateFlag([&](int32_t) {
        int64_t low = I(1);
        int64_t d = static_cast<int64_t>(I(2)) - low;
        if (d <= 0) d = 1;
        return Wrap(low + GRandom::Next() % (d + 1));
    });
}

// TimeGet, SkipGet, CtrlGet and MemoryGet: not written through to the
// system file.
void TUSceMain::StoreReading(int32_t value) {
    uint8_t kind = 0;
    uint16_t number = 0;
    if (int32_t* flag = Destination(&kind, &number)) Store(kind, number, flag, value, false);
}

void TUSceMain::OpTimeGet(const SceAt&) { StoreReading(static_cast<int32_t>(plat::Time().TimeGetTime())); }
void TUSceMain::OpSkipGet(const SceAt&) { StoreReading(host_->GetSubState() == PlaySub::Skipping ? 1 : 0); }
void TUSceMain::OpCtrlGet(const SceAt&) { StoreReading(host_->IsCtrlDown() ? 1 : 0); }
void TUSceMain::OpMemoryGet(const SceAt&) { StoreReading(Play().replay); }

void TUSceMain::Store(uint8_t kind, uint16_t number, int32_t* flag, int32_t value, bool saveSystem) {
    *flag = value;
    NotifyFlagWindow(kind, number);
    if (saveSystem) host_->SaveSystemFile();
}
