// Picture and effect instructions: their operands decoded for the host's
// picture calls; a full picture shown is marked seen here.
#include "scenario/TUSceMain.h"

namespace {

constexpr uint8_t kEffectBytes = 40;  // effect kinds by the tail they carry
constexpr uint8_t kEffectValue = 70;
constexpr uint8_t kEffectShake = 71;
// ShowCgFull passes this opcode to the host, since it runs without a decoded instruction.
constexpr uint8_t kOpCgFull = 0x46;

}  // namespace

// A negative operand number means the instruction has no such operand, and the field then keeps
// its default. OpCgFull passes -1 for the slot, OpCgMidClear for the name.
SceCg TUSceMain::Cg(const SceAt& at, int slotOperand, int nameOperand) {
    SceCg cg{at};
    if (slotOperand >= 0) cg.slot = U(slotOperand);
    if (nameOperand >= 0) cg.name = T(nameOperand);
    return cg;
}

// Expects five operands in a fixed order; the second, third and fifth are read through Value, the
// other two through U.
SceCgMove TUSceMain::CgMove(const SceAt& at) {
    return SceCgMove{at, U(0), Value(1), Value(2), U(3), Value(4)};
}

// The eight blur values follow the name directly: with the name at 0 they are operands 1 to 8,
// with a slot first and the name at 1 they are 2 to 9. Only the slot may be left out; the name is
// read in either case.
SceCgBlur TUSceMain::CgBlur(const SceAt& at, int slotOperand, int nameOperand) {
    SceCgBlur blur{at};
    if (slotOperand >= 0) blur.slot = U(slotOperand);
    blur.name = T(nameOperand);
    for (int i = 0; i < 8; ++i) blur.blur[i] = Value(nameOperand + 1 + i);
    return blur;
}

SceColour TUSceMain::Colour(const SceAt& at) { return SceColour{at, U(0), U(1), U(2)}; }

SceScreenMove TUSceMain::ScreenMove(const SceAt& at) { return SceScreenMove{at, I(0), I(1), I(2), I(3)}; }

// The host is called during a scan too and can tell so from at.scan; only the mark is held back.
void TUSceMain::OpCgFull(const SceAt& at) {
    if (!at.scan) MarkCgSeen(T(0));  // a full picture shown counts as seen
    host_->CgFull(Cg(at, -1, 0));
}

// Passes the name on as OpCgFull does, but sets no seen mark.
void TUSceMain::OpCgFullRep(const SceAt& at) { host_->CgFullRep(Cg(at, -1, 0)); }
void TUSceMain::OpCgFullMove(const SceAt& at) { host_->CgFullMove(CgMove(at)); }
void TUSceMain::OpCgFullBokashi(const SceAt& at) { host_->CgFullBokashi(CgBlur(at, -1, 0)); }
void TUSceMain::OpCgMidAuto(const SceAt& at) { host_->CgMidAuto(Cg(at, 0, 1)); }
void TUSceMain::OpCgMidReplace(const SceAt& at) { host_->CgMidReplace(Cg(at, 0, 1)); }
void TUSceMain::OpCgMidClear(const SceAt& at) { host_->CgMidClear(Cg(at, 0, -1)); }
void TUSceMain::OpCgMidShow(const SceAt& at) { host_->CgMidShow(at); }
void TUSceMain::OpCgMidMove(const SceAt& at) { host_->CgMidMove(CgMove(at)); }
void TUSceMain::OpCgMidMoveBR(const SceAt& at) { host_->CgMidMoveBR(CgMove(at)); }
void TUSceMain::OpCgMidBokashi(const SceAt& at) { host_->CgMidBokashi(CgBlur(at, 0, 1)); }

void TUSceMain::OpCutIn(const SceAt& at) {
    host_->CutIn(SceCutIn{at, U(0), U(1), U(2), Value(3), Value(4), Value(5), Value(6), Value(7), U(8), T(9)});
}

void TUSceMain::OpCutOut(const SceAt& at) { host_->CutOut(SceCutOut{at, U(0), Value(1), Value(2), Value(3), U(4)}); }

void TUSceMain::OpEffect(const SceAt& at) {
    SceEffect effect{at, U(0), I(1)};
    // Kind 40 reads five operands from 2 on, each cut to its low byte, 70 reads one and 71 reads
    // four. For other kinds nothing past operand 1 is read, so bytes and values keep their
    // defaults.
    if (effect.kind == kEffectBytes) {
        for (int i = 0; i < 5; ++i) effect.bytes[i] = static_cast<uint8_t>(U(2 + i));
    } else if (effect.kind == kEffectValue) {
        effect.values[0] = I(2);
    } else if (effect.kind == kEffectShake) {
        for (int i = 0; i < 4; ++i) effect.values[i] = I(2 + i);
    }
    host_->Effect(effect);
}

void TUSceMain::OpEffectBokashi(const SceAt& at) { host_->EffectBokashi(SceBlurFade{at, {I(0), I(1), I(2)}}); }
void TUSceMain::OpEffectShakeStop(const SceAt& at) { host_->EffectShakeStop(at); }
void TUSceMain::OpParticlesStart(const SceAt& at) { host_->ParticlesStart(SceParticles{at, I(0)}); }
void TUSceMain::OpParticlesStop(const SceAt& at) { host_->ParticlesStop(at); }
void TUSceMain::OpParticlesStopNoRemove(const SceAt& at) { host_->ParticlesStopNoRemove(at); }
void TUSceMain::OpColorFill(const SceAt& at) { host_->ColorFill(Colour(at)); }
void TUSceMain::OpDark(const SceAt& at) { host_->Dark(Colour(at)); }
void TUSceMain::OpLight(const SceAt& at) { host_->Light(Colour(at)); }
void TUSceMain::OpZoom(const SceAt& at) { host_->Zoom(SceZoom{at, I(0), I(1)}); }
void TUSceMain::OpSizeMid(const SceAt& at) { host_->SizeMid(SceSizeMid{at, I(0), I(1), I(2), I(3), I(4)}); }
void TUSceMain::OpMoveAll(const SceAt& at) { host_->MoveAll(ScreenMove(at)); }
void TUSceMain::OpZoomIn(const SceAt& at) { host_->ZoomIn(ScreenMove(at)); }
void TUSceMain::OpMoveAllEnd(const SceAt& at) { host_->MoveAllEnd(ScreenMove(at)); }

// Shows a picture by name outside the instruction stream: offset 0, slot 0 and no scan, so the
// seen mark is set on every call. The result is true whatever the host does.
bool TUSceMain::ShowCgFull(const char* name) {
    MarkCgSeen(name);
    host_->CgFull(SceCg{SceAt{kOpCgFull, 0, false}, 0, name});
    return true;
}
