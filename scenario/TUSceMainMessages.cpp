// Message, choice and wait instructions: resume offsets, read marks and the
// sub-states they wait in, and their operands decoded for the host's
// message calls.
#include "app/AppGlobals.h"
#include "app/PlayStateRecord.h"
#include "app/TUSysSave.h"
#include "scenario/PlaySubState.h"
#include "scenario/TUSceMain.h"

SceNumber TUSceMain::Number(const SceAt& at) { return SceNumber{at, I(0)}; }

void TUSceMain::OpMessageModeSet(const SceAt& at) { host_->MessageModeSet(Number(at)); }
void TUSceMain::OpShowWindow(const SceAt& at) { host_->ShowWindow(Number(at)); }
void TUSceMain::OpFontSize(const SceAt& at) { host_->FontSize(Number(at)); }

void TUSceMain::OpWait(const SceAt& at) {
    host_->Wait(Number(at));
    host_->RequestSubState(PlaySub::TimerWait);
}

void TUSceMain::OpChoices(const SceAt& at) {
    Play().resumeOffset = at.offset;
    SceChoices choices{at, at.opcode == sce::kOpCardSelect, {}};
    for (int k = 1; k < static_cast<int>(refs_.size()); ++k) choices.texts.push_back(T(k));
    host_->Choices(choices);
    host_->RequestSubState(PlaySub::Choice);
}

void TUSceMain::OpCase(const SceAt& at) {
    if (at.scan && U(0) == caseSought_) caseFound_ = true;
}

void TUSceMain::OpKeyWait(const SceAt& at) {
    Play().resumeOffset = at.offset;
    host_->RequestSubState(PlaySub::KeyWait);
}

void TUSceMain::OpKeyWaitMovie(const SceAt&) { host_->RequestSubState(PlaySub::MovieWait); }

// Read marks record what the player was shown, so a scan (which passes
// over the branches the choice did not take) marks nothing and leaves the
// resume offset alone.
void TUSceMain::WaitForClick(uint32_t at, int serialOperand) {
    Play().resumeOffset = at;
    MarkMessageRead(U(serialOperand));
    host_->RequestSubState(PlaySub::ClickWait);
}

void TUSceMain::OpVoicedMessage(const SceAt& at) { VoicedMessageAt(at.offset, at.scan); }

// 0xc9 speaker and text, 0xca voice and text, 0xcb text; the serial last.
void TUSceMain::OpMessage(const SceAt& at) {
    const int serial = static_cast<int>(refs_.size()) - 1;
    if (!at.scan) WaitForClick(at.offset, serial);
    SceMessage message{at};
    message.text = T(serial - 1);
    if (at.opcode == sce::kOpSpeakerMessage) message.speaker = T(0);
    if (at.opcode == sce::kOpVoiceMessage) message.voice = T(0);
    message.serial = U(serial);
    message.bracket = GetBracketKind(message.text);
    message.inBlock = inBlock_;
    host_->Message(message);
}

int TUSceMain::VoicedMessageAt(uint32_t at, bool scan) {
    if (!scan) WaitForClick(at, 3);
    SceMessage message{SceAt{sce::kOpVoicedMessage, at, scan}, T(0), T(1), T(2), U(3), GetBracketKind(T(2)), inBlock_};
    host_->Message(message);
    return message.bracket;
}

int TUSceMain::ShowVoicedMessage(int scanMode) {
    uint32_t at = pos_;
    if (at >= codeEnd_ || image_[at] != sce::kOpVoicedMessage || !Decode(at)) return 0;
    pos_ = at + length_;
    return VoicedMessageAt(at, scanMode != 0);
}

void TUSceMain::OpTextSet(const SceAt& at) {
    if (!at.scan) Play().resumeOffset = at.offset;
    inBlock_ = true;
    WalkBlock(at.scan);
    inBlock_ = false;
}

// Walks the block instruction by instruction up to its end.
void TUSceMain::WalkBlock(bool scan) {
    for (uint32_t p = pos_; p < codeEnd_ - 1;) {
        uint8_t inner = image_[p];
        if (inner == sce::kOpTextEnd) {
            pos_ = p + 1;
            return;
        }
        if (!Decode(p)) {
            Halt(p);
            return;
        }
        pos_ = p + length_;
        if (inner == sce::kOpVoicedMessage) VoicedMessageAt(p, scan);
        p = pos_;
    }
    pos_ = codeEnd_ - 1;  // a block without its end stops at the end marker
}
