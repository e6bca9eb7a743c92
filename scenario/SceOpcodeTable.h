#pragma once
// The one table of scenario opcodes: every source keyword with its opcode,
// and every opcode with the operand layout it writes, its family and the
// interpreter's handler. The compiler writes from it and the interpreter,
// the scan mode and the image check step by it, so writer and reader cannot
// disagree. A new opcode is one row here and one handler in the family's
// file of TUSceMain.
#include <cstdint>
#include <string_view>
#include <vector>

class TUSceMain;
struct SceAt;

// Operand layout letters:
//   b u8, w u16, i i32, n u16 message serial,
//   t txt, c txt naming a picture, s txt naming a sound (all u32 indices),
//   l u32 jump target, z inline name and its 0 byte,
//   o operand (kind byte, then u16 for a flag or i32 for a number),
//   d operand that must name a flag (the destination of a flag command),
//   f compared flag (kind byte and u16),
//   e effect tail, by the u8 before it: 40 -> 5 x u8, 70 -> i32, 71 -> 4 x i32,
//   C choice list (count byte, then count x txt).
namespace sce {

constexpr uint8_t kKindGlobal = 0x3e;   // '>'
constexpr uint8_t kKindLocal = 0x3d;    // '='
constexpr uint8_t kKindCommand = 0x41;  // 'A'
constexpr uint8_t kKindVariable = 0x42; // 'B'
constexpr uint8_t kKindNumber = 0x40;   // '@'

constexpr uint8_t kOpEnd = 0x01;
constexpr uint8_t kOpVideoStart = 0x02;
constexpr uint8_t kOpLabel = 0x0a;
constexpr uint8_t kOpGoto = 0x0b;
constexpr uint8_t kOpFlagSet = 0x1e;
// The comparisons, six to a group: FlagCheck, FlagCheckGosub, and the
// flag-to-flag forms that `if` writes.
constexpr uint8_t kOpFlagCheckFirst = 0x24;
constexpr uint8_t kOpFlagCheckGosubFirst = 0x2a;
constexpr uint8_t kOpIfFlagFirst = 0x37;
constexpr uint8_t kOpAutoSave = 0x15;
constexpr uint8_t kOpEffectNowait = 0x53;
constexpr uint8_t kOpEffect = 0x54;
constexpr uint8_t kOpWait = 0x82;
constexpr uint8_t kOpAnimeStage = 0x89;
constexpr uint8_t kOpRefused = 0x93;
constexpr uint8_t kOpSelect = 0xbe;
constexpr uint8_t kOpCase = 0xbf;
constexpr uint8_t kOpCaseFound = 0xc0;
constexpr uint8_t kOpKeyWait = 0xc1;
constexpr uint8_t kOpKeyWaitMovie = 0xc2;
constexpr uint8_t kOpCardSelect = 0xc3;
constexpr uint8_t kOpVoicedMessage = 0xc8;
constexpr uint8_t kOpSpeakerMessage = 0xc9;
constexpr uint8_t kOpVoiceMessage = 0xca;
constexpr uint8_t kOpPlainMessage = 0xcb;
constexpr uint8_t kOpTextSet = 0xcc;
constexpr uint8_t kOpTextEnd = 0xcd;
constexpr uint8_t kOpTextStartTime = 0xce;

// How the compiler handles a keyword beyond writing its layout.
enum class SceKeyword : uint8_t {
    Plain,          // opcode, then the operands of its layout
    Label,
    CompileLevel,
    FlagCheck,
    FlagCheckGosub,
    If,
    Else,
    EndIf,
    Select,
    CardSelect,
    EndSelect,
    EndCardSelect,
    Case,
    Break,
    Continue,
    SelectPrint,
    FlowOn,
};

struct SceKeywordEntry {
    std::string_view names;  // aliases, comma separated, compared without case
    SceKeyword kind;
    uint8_t opcode;          // Plain only
};

// The keyword whose alias equals the word without regard to case, or null.
const SceKeywordEntry* FindKeyword(std::string_view word);

// The interpreter's families of opcodes, each in a file of its own.
enum class SceFamily : uint8_t {
    None,      // a one-byte instruction without effect
    Flow,      // flow and flags
    Pictures,  // pictures and effects
    Sound,     // sound, movie and animation
    Messages,  // messages, choices and waits
};

// Runs one instruction; its operands are decoded in the interpreter.
using SceHandler = void (TUSceMain::*)(const SceAt& at);

// Whether the handler runs in scan mode too (it then sees at.scan set).
enum class SceScan : uint8_t { Skip, Run };

// An operand the interpreter checks before the handler runs: a value outside
// [low, high] stops the run with a log line.
struct SceOperandCheck {
    int operand = -1;  // -1: nothing checked
    int32_t low = 0;
    int32_t high = 0;
};

struct SceOpcodeRow {
    uint8_t first;
    uint8_t last;
    const char* layout;
    SceFamily family;
    SceHandler handler;  // null: the operands are consumed, nothing else
    SceScan scan;
    SceOperandCheck check;
};

// The row of an opcode byte; a byte without a row gets an empty layout, no
// family and no handler.
const SceOpcodeRow& OpcodeRow(uint8_t opcode);

// Operand layout of an opcode byte ("" for every byte without operands).
std::string_view OpcodeLayout(uint8_t opcode);

// Length of the instruction at pos, opcode byte included, reading operand
// values where the layout depends on them; 0 when it does not end at or
// before `end`.
uint32_t InstructionLength(const uint8_t* code, uint32_t end, uint32_t pos);

// One operand of a decoded instruction: its layout letter (an effect tail
// and a choice list are given as their b, i and t parts, a choice count as
// 'C') and its offset in the code.
struct SceOperandRef {
    char letter;
    uint32_t at;
};

// Length of the instruction at pos as InstructionLength, and its operands
// into `out` (cleared first).
uint32_t DecodeInstruction(const uint8_t* code, uint32_t end, uint32_t pos, std::vector<SceOperandRef>* out);

// Bytes of an opnd operand with the given kind byte, kind byte included.
constexpr uint32_t OperandLength(uint8_t kind) {
    return kind == kKindGlobal || kind == kKindLocal ? 3 : 5;
}

// Bytes an effect tail takes after the effect number n.
constexpr uint32_t EffectTailLength(uint8_t n) {
    return n == 40 ? 5 : n == 70 ? 4 : n == 71 ? 16 : 0;
}

// Every keyword entry, for tests that walk the whole table.
int KeywordCount();
const SceKeywordEntry& KeywordAt(int i);

}  // namespace sce
