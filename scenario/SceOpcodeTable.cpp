/*
 * Describes the script language in two tables and answers questions about them. FindKeyword leads
 * from a source word to its entry, whose opcode byte leads through OpcodeRow to the operand
 * layout, handler and checks. The layout is a string of letters, one per operand, and Walk follows
 * it through the code bytes to measure or decode an instruction. Both lookup tables are built on
 * first use and only read afterwards. A new instruction needs a keyword entry and an opcode row;
 * without the row its byte counts as a one-byte instruction.
 */
#include "scenario/SceOpcodeTable.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "app/PlayStateRecord.h"
#include "scenario/TUSceMain.h"

namespace sce {
namespace {

using K = SceKeyword;

// Keywords of the source and what they write.
constexpr SceKeywordEntry kKeywords[] = {
    // Flow, labels and stage
    {"Label,$", K::Label, kOpLabel},
    {"Goto,g", K::Plain, kOpGoto},
    {"Gosub,gs", K::Plain, 0x0c},
    {"Return", K::Plain, 0x0d},
    {"SkipStop", K::Plain, 0x0e},
    {"Program", K::Plain, 0xd2},
    {"Wait,Sleep", K::Plain, kOpWait},
    {"AnimeStage", K::Plain, kOpAnimeStage},
    {"AnimeStageEnd", K::Plain, 0x8c},
    {"KeyWait", K::Plain, kOpKeyWait},
    {"KeyWaitMovie", K::Plain, kOpKeyWaitMovie},
    {"VideoStart,VS", K::Plain, kOpVideoStart},
    {"VideoEnd,VE", K::Plain, 0x03},
    {"SaveStatus,SS", K::Plain, 0x14},
    {"AutoSave,AS", K::Plain, kOpAutoSave},
    {"CompileLevel", K::CompileLevel, 0},
    // Flags and conditions
    {"FlagAdd", K::Plain, 0x19},
    {"FlagSub", K::Plain, 0x1a},
    {"FlagMul", K::Plain, 0x1b},
    {"FlagDiv", K::Plain, 0x1c},
    {"FlagExc", K::Plain, 0x1d},
    {"FlagSet", K::Plain, kOpFlagSet},
    {"FlagRand", K::Plain, 0x23},
    {"F2FRand", K::Plain, 0x36},
    {"FlagCg", K::Plain, 0x1f},
    {"FlagCheck", K::FlagCheck, kOpFlagCheckFirst},
    {"FlagCheckGosub,FlagCheckG", K::FlagCheckGosub, kOpFlagCheckGosubFirst},
    {"if", K::If, 0},
    {"else", K::Else, 0},
    {"endif", K::EndIf, 0},
    {"FlowOn", K::FlowOn, 0},
    {"TimeGet,timeGetTime", K::Plain, 0x8d},
    {"GetSEPPlayNow,GSEPN", K::Plain, 0x8e},
    {"SkipGet", K::Plain, 0x8f},
    {"CtrlGet", K::Plain, 0x90},
    {"MemoryGet", K::Plain, 0x91},
    // Pictures
    {"CgFull,CF", K::Plain, 0x46},
    {"CgFullRep,CFR", K::Plain, 0x47},
    {"CgFullMove,CFM", K::Plain, 0x48},
    {"CgFullBokashi,CFB", K::Plain, 0x49},
    {"CgMidAuto,CMA", K::Plain, 0x4a},
    {"CgMidReplace,CMR", K::Plain, 0x4b},
    {"CgMidClear,CMC", K::Plain, 0x4c},
    {"CgMidShow,CMS", K::Plain, 0x4d},
    {"CgMidMove,CMM", K::Plain, 0x4e},
    {"CgMidMoveBR,CMMBR", K::Plain, 0x4f},
    {"CgMidBokashi,CMB", K::Plain, 0x50},
    {"CutIn,CI", K::Plain, 0x51},
    {"CutOut,CO", K::Plain, 0x52},
    {"Zoom", K::Plain, 0x60},
    {"SizeMid", K::Plain, 0x61},
    {"MoveAll,MoveA", K::Plain, 0x63},
    {"ZoomIn", K::Plain, 0x64},
    {"MoveAllEnd,MoveAE", K::Plain, 0x65},
    {"AnimeStart", K::Plain, 0x84},
    {"AnimeStartBack", K::Plain, 0x85},
    {"AnimeStop", K::Plain, 0x86},
    // Effects
    {"Effect,EF", K::Plain, kOpEffect},
    {"EffectNowait,EFNW", K::Plain, kOpEffectNowait},
    {"EffectBokashi,EFB", K::Plain, 0x55},
    {"EffectShakeStop,EFSHAKESTOP", K::Plain, 0x58},
    {"EFENV", K::Plain, 0x59},
    {"EFENVSTOP", K::Plain, 0x5a},
    {"EFENVSTOPNOREMOVE,EFENVSTOPNR", K::Plain, 0x5b},
    {"ColorFill,CFill", K::Plain, 0x5d},
    {"Dark", K::Plain, 0x5e},
    {"Light", K::Plain, 0x5f},
    {"FukiSet", K::Plain, 0x66},
    // Sound and movie
    {"MusicPlay,MP", K::Plain, 0x6e},
    {"MusicStop,MS", K::Plain, 0x6f},
    {"SoundEffectPlay,SEP,WavePlayDirect,WPD", K::Plain, 0x71},
    {"SoundEffectPlayStop,SEPS,SepStop,WS,SoundEffectPlayLoopStop,SEPLS", K::Plain, 0x72},
    {"SoundEffectPlayLoopABCD,SEPLAD", K::Plain, 0x73},
    {"SoundEffectPlayLoopStopABCD,SEPLSAD", K::Plain, 0x74},
    {"SoundEffectPlayLoopStopABCDALL,SEPLSADALL", K::Plain, 0x75},
    {"MoviePlay,MV", K::Plain, 0x76},
    {"MoviePlayLoop,MVL", K::Plain, 0x77},
    {"MovieStop", K::Plain, 0x78},
    // Messages, message window and choices
    {"TextSet,{", K::Plain, kOpTextSet},
    {"TextEnd,}", K::Plain, kOpTextEnd},
    {"TextStartTime,TST", K::Plain, kOpTextStartTime},
    {"MessageModeSet", K::Plain, 0x67},
    {"WordInit", K::Plain, 0x83},
    {"ClearText,ClearT", K::Plain, 0x87},
    {"ShowWindow,SW", K::Plain, 0x88},
    {"FontSize", K::Plain, 0x92},
    {"SelectPrint,SP", K::SelectPrint, kOpSelect},
    {"Select", K::Select, kOpSelect},
    {"endselect", K::EndSelect, 0},
    {"CardSelect,CS", K::CardSelect, kOpCardSelect},
    {"endcardselect", K::EndCardSelect, 0},
    {"case", K::Case, kOpCase},
    {"break", K::Break, 0},
    {"continue", K::Continue, 0},
    {"SelectDefault,SD", K::Plain, kOpCase},
};

using F = SceFamily;
using S = SceScan;
using M = TUSceMain;

// The numbers are the operand's index in the row's layout, then the lowest and highest value
// allowed, both included. Here operand 0 must lie in 0 to 9.
constexpr SceOperandCheck kMidSlot{0, 0, 9};      // middle-picture slot
// 45 values, 0 to 44, one for each of the layers 2150 to 2194.
constexpr SceOperandCheck kCutInNumber{0, 0, 44}; // layers 2150-2194
constexpr SceOperandCheck kAmbientChannel{0, 1, kAmbientChannelCount};
constexpr SceOperandCheck kAnimeSlot{0, 0, 99};
// Index 1, because the start instructions' layout "tiiiii" begins with a text and the slot is the
// number after it. AnimeStop has the slot as its only operand and so uses index 0.
constexpr SceOperandCheck kStartedAnimeSlot{1, 0, 99};

// Opcodes by byte: operand layout, family, handler, scan behaviour, checked
// operand. Bytes without a row are one-byte instructions without effect.
constexpr SceOpcodeRow kOpcodes[] = {
    // Flow and flags
    {kOpLabel, kOpLabel, "z", F::Flow, &M::OpLabel, S::Skip, {}},
    {kOpGoto, kOpGoto, "l", F::Flow, &M::OpGoto, S::Skip, {}},
    {0x0c, 0x0c, "l", F::Flow, &M::OpGosub, S::Skip, {}},
    {0x0d, 0x0d, "", F::Flow, &M::OpReturn, S::Skip, {}},
    {0x0e, 0x0e, "", F::Flow, &M::OpSkipStop, S::Skip, {}},
    {0x14, 0x14, "t", F::Flow, &M::OpSaveStatus, S::Skip, {}},
    {kOpAutoSave, kOpAutoSave, "w", F::Flow, &M::OpAutoSave, S::Skip, {}},
    {0x19, 0x19, "do", F::Flow, &M::OpFlagAdd, S::Skip, {}},
    {0x1a, 0x1a, "do", F::Flow, &M::OpFlagSub, S::Skip, {}},
    {0x1b, 0x1b, "do", F::Flow, &M::OpFlagMul, S::Skip, {}},
    {0x1c, 0x1c, "do", F::Flow, &M::OpFlagDiv, S::Skip, {}},
    {0x1d, 0x1d, "do", F::Flow, &M::OpFlagExc, S::Skip, {}},
    {kOpFlagSet, kOpFlagSet, "do", F::Flow, &M::OpFlagSet, S::Skip, {}},
    {0x1f, 0x1f, "t", F::Flow, &M::OpFlagCg, S::Skip, {}},
    {0x23, 0x23, "dii", F::Flow, &M::OpFlagRand, S::Skip, {}},
    {kOpFlagCheckFirst, kOpFlagCheckGosubFirst + 5, "fol", F::Flow, &M::OpCompare, S::Skip, {}},
    {0x36, 0x36, "dio", F::Flow, nullptr, S::Skip, {}},
    {kOpIfFlagFirst, kOpIfFlagFirst + 5, "fol", F::Flow, &M::OpCompare, S::Skip, {}},
    {0x56, 0x56, "w", F::Flow, nullptr, S::Skip, {}},
    {0x5c, 0x5c, "i", F::Flow, nullptr, S::Skip, {}},
    {0x70, 0x70, "b", F::Flow, nullptr, S::Skip, {}},
    {0x83, 0x83, "t", F::Flow, nullptr, S::Skip, {}},
    {0x8d, 0x8d, "d", F::Flow, &M::OpTimeGet, S::Skip, {}},
    {0x8e, 0x8e, "d", F::Flow, nullptr, S::Skip, {}},
    {0x8f, 0x8f, "d", F::Flow, &M::OpSkipGet, S::Skip, {}},
    {0x90, 0x90, "d", F::Flow, &M::OpCtrlGet, S::Skip, {}},
    {0x91, 0x91, "d", F::Flow, &M::OpMemoryGet, S::Skip, {}},
    {0xd2, 0xd2, "ii", F::Flow, &M::OpProgram, S::Skip, {}},
    // Pictures and effects
    {0x46, 0x46, "c", F::Pictures, &M::OpCgFull, S::Run, {}},
    {0x47, 0x47, "c", F::Pictures, &M::OpCgFullRep, S::Run, {}},
    {0x48, 0x48, "boobo", F::Pictures, &M::OpCgFullMove, S::Run, {}},
    {0x49, 0x49, "coooooooo", F::Pictures, &M::OpCgFullBokashi, S::Run, {}},
    {0x4a, 0x4a, "bc", F::Pictures, &M::OpCgMidAuto, S::Run, kMidSlot},
    {0x4b, 0x4b, "bc", F::Pictures, &M::OpCgMidReplace, S::Run, kMidSlot},
    {0x4c, 0x4c, "b", F::Pictures, &M::OpCgMidClear, S::Run, kMidSlot},
    {0x4d, 0x4d, "", F::Pictures, &M::OpCgMidShow, S::Run, {}},
    {0x4e, 0x4e, "boobo", F::Pictures, &M::OpCgMidMove, S::Run, kMidSlot},
    {0x4f, 0x4f, "boobi", F::Pictures, &M::OpCgMidMoveBR, S::Run, kMidSlot},
    {0x50, 0x50, "bcoooooooo", F::Pictures, &M::OpCgMidBokashi, S::Run, kMidSlot},
    {0x51, 0x51, "bwwooooobc", F::Pictures, &M::OpCutIn, S::Run, kCutInNumber},
    {0x52, 0x52, "booob", F::Pictures, &M::OpCutOut, S::Run, kCutInNumber},
    {kOpEffectNowait, kOpEffect, "bie", F::Pictures, &M::OpEffect, S::Run, {}},
    {0x55, 0x55, "iii", F::Pictures, &M::OpEffectBokashi, S::Run, {}},
    {0x58, 0x58, "", F::Pictures, &M::OpEffectShakeStop, S::Run, {}},
    {0x59, 0x59, "i", F::Pictures, &M::OpParticlesStart, S::Run, {}},
    {0x5a, 0x5a, "", F::Pictures, &M::OpParticlesStop, S::Run, {}},
    {0x5b, 0x5b, "", F::Pictures, &M::OpParticlesStopNoRemove, S::Run, {}},
    {0x5d, 0x5d, "bbb", F::Pictures, &M::OpColorFill, S::Run, {}},
    {0x5e, 0x5e, "bbb", F::Pictures, &M::OpDark, S::Run, {}},
    {0x5f, 0x5f, "bbb", F::Pictures, &M::OpLight, S::Run, {}},
    {0x60, 0x60, "ii", F::Pictures, &M::OpZoom, S::Run, {}},
    {0x61, 0x61, "iiiii", F::Pictures, &M::OpSizeMid, S::Run, kMidSlot},
    {0x63, 0x63, "iiii", F::Pictures, &M::OpMoveAll, S::Run, {}},
    {0x64, 0x64, "iiii", F::Pictures, &M::OpZoomIn, S::Run, {}},
    {0x65, 0x65, "iiii", F::Pictures, &M::OpMoveAllEnd, S::Run, {}},
    {0x66, 0x66, "iiiii", F::Pictures, nullptr, S::Skip, {}},
    // Sound, movie and animation
    {kOpVideoStart, kOpVideoStart, "b", F::Sound, &M::OpVideoStart, S::Skip, {}},
    {0x03, 0x03, "", F::Sound, &M::OpVideoEnd, S::Run, {}},
    {0x6e, 0x6e, "b", F::Sound, &M::OpMusicPlay, S::Run, {}},
    {0x6f, 0x6f, "", F::Sound, &M::OpMusicStop, S::Run, {}},
    {0x71, 0x71, "s", F::Sound, &M::OpSoundEffectPlay, S::Run, {}},
    {0x72, 0x72, "", F::Sound, &M::OpSoundEffectStop, S::Run, {}},
    {0x73, 0x73, "ws", F::Sound, &M::OpAmbientPlay, S::Run, kAmbientChannel},
    {0x74, 0x74, "w", F::Sound, &M::OpAmbientStop, S::Run, kAmbientChannel},
    {0x75, 0x75, "", F::Sound, &M::OpAmbientStopAll, S::Run, {}},
    {0x76, 0x76, "it", F::Sound, &M::OpMoviePlay, S::Run, {}},
    {0x77, 0x77, "it", F::Sound, &M::OpMoviePlayLoop, S::Run, {}},
    {0x78, 0x78, "", F::Sound, &M::OpMovieStop, S::Run, {}},
    {0x84, 0x84, "tiiiii", F::Sound, &M::OpAnimeStart, S::Run, kStartedAnimeSlot},
    {0x85, 0x85, "tiiiii", F::Sound, &M::OpAnimeStartBack, S::Run, kStartedAnimeSlot},
    {0x86, 0x86, "i", F::Sound, &M::OpAnimeStop, S::Run, kAnimeSlot},
    {kOpAnimeStage, kOpAnimeStage, "", F::Sound, &M::OpAnimeStage, S::Skip, {}},
    {0x8c, 0x8c, "", F::Sound, &M::OpAnimeStageEnd, S::Skip, {}},
    // Messages, choices and waits
    {0x67, 0x67, "i", F::Messages, &M::OpMessageModeSet, S::Run, {}},
    {kOpWait, kOpWait, "i", F::Messages, &M::OpWait, S::Skip, {}},
    {0x87, 0x87, "t", F::Messages, nullptr, S::Skip, {}},
    {0x88, 0x88, "b", F::Messages, &M::OpShowWindow, S::Run, {}},
    {0x92, 0x92, "i", F::Messages, &M::OpFontSize, S::Run, {}},
    {kOpSelect, kOpSelect, "C", F::Messages, &M::OpChoices, S::Skip, {}},
    {kOpCase, kOpCase, "b", F::Messages, &M::OpCase, S::Run, {}},
    {kOpKeyWait, kOpKeyWait, "", F::Messages, &M::OpKeyWait, S::Run, {}},
    {kOpKeyWaitMovie, kOpKeyWaitMovie, "", F::Messages, &M::OpKeyWaitMovie, S::Run, {}},
    {kOpCardSelect, kOpCardSelect, "C", F::Messages, &M::OpChoices, S::Skip, {}},
    {kOpVoicedMessage, kOpVoicedMessage, "sttn", F::Messages, &M::OpVoicedMessage, S::Run, {}},
    {kOpSpeakerMessage, kOpSpeakerMessage, "ttn", F::Messages, &M::OpMessage, S::Run, {}},
    {kOpVoiceMessage, kOpVoiceMessage, "stn", F::Messages, &M::OpMessage, S::Run, {}},
    {kOpPlainMessage, kOpPlainMessage, "tn", F::Messages, &M::OpMessage, S::Run, {}},
    {kOpTextSet, kOpTextSet, "", F::Messages, &M::OpTextSet, S::Run, {}},
    {kOpTextEnd, kOpTextEnd, "", F::Messages, nullptr, S::Skip, {}},
    {kOpTextStartTime, kOpTextStartTime, "i", F::Messages, nullptr, S::Skip, {}},
};

// Spreads the rows, some of which cover a range of opcodes, over one pointer per byte value. The
// pointers stay valid because the rows and kNone have static storage.
std::array<const SceOpcodeRow*, 256> BuildRows() {
    static constexpr SceOpcodeRow kNone{0, 0, "", F::None, nullptr, S::Skip, {}};
    std::array<const SceOpcodeRow*, 256> table{};
    // Filling with kNone first leaves no null pointer in the table, so OpcodeRow can dereference
    // the entry of any byte. Its empty layout gives such bytes a length of 1.
    table.fill(&kNone);
    for (const SceOpcodeRow& row : kOpcodes) {
        // The counter is an int because a uint8_t could never exceed a `last` of 255 and the loop
        // would not end. A row from kOpIfFlagFirst to kOpIfFlagFirst + 5 fills six entries; where
        // rows overlap, the later one wins.
        for (int op = row.first; op <= row.last; ++op) table[op] = &row;
    }
    return table;
}

// Folds ASCII capitals only, independent of the locale. The table's names and the looked-up word
// both go through it, which is what makes keywords match in any case. The result serves as a
// lookup key, not as text to show.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Gives every alias its own key: "Goto,g" yields "goto" and "g", both pointing at the same entry
// of kKeywords. Should a name occur twice, emplace keeps the earlier entry.
std::unordered_map<std::string, const SceKeywordEntry*> BuildKeywords() {
    std::unordered_map<std::string, const SceKeywordEntry*> map;
    for (const SceKeywordEntry& e : kKeywords) {
        std::string_view names = e.names;
        while (!names.empty()) {
            size_t comma = names.find(',');
            // "$" and "{" "}" stand alone; a comma never starts a name.
            map.emplace(Lower(names.substr(0, comma)), &e);
            // The last name has no comma. Without this break, npos + 1 would wrap to 0, nothing
            // would be removed and the loop would run for ever.
            if (comma == std::string_view::npos) break;
            names.remove_prefix(comma + 1);
        }
    }
    return map;
}

// Bytes one layout letter takes at p; 0 when it does not fit.
uint32_t ArgLength(char letter, const uint8_t* code, uint32_t end, uint32_t p, uint8_t lastByte) {
    // Tests p <= end first, since the unsigned subtraction would otherwise wrap to a huge
    // remainder. Comparing the remainder with n also avoids p + n, which could overflow.
    auto fits = [&](uint32_t n) { return p <= end && end - p >= n ? n : 0; };
    switch (letter) {
    case 'b': return fits(1);
    case 'w': case 'n': return fits(2);
    case 'i': case 't': case 'c': case 's': case 'l': return fits(4);
    case 'f': return fits(3);
    // The operand's first byte decides its length, so that byte must lie inside the code before it
    // is read.
    case 'o': case 'd': return p < end ? fits(OperandLength(code[p])) : 0;
    case 'e': {
        uint32_t n = EffectTailLength(lastByte);
        // 0 already means "does not fit", so an effect that has no tail returns 0xFFFFFFFF
        // instead, and Walk tests for that value.
        return n == 0 ? (p <= end ? 0xFFFFFFFFu : 0) : fits(n);
    }
    // A count byte followed by 4 bytes per choice: a count of 3 takes 13 bytes.
    case 'C': return p < end ? fits(1 + 4u * code[p]) : 0;
    case 'z':
        // The length includes the closing 0 byte, so "abc" takes 4. A string with no 0 byte before
        // `end` does not fit.
        for (uint32_t q = p; q < end; ++q) {
            if (code[q] == 0) return q - p + 1;
        }
        return 0;
    }
    // A letter unknown to the switch counts as not fitting, so a new layout letter needs a case
    // here or every instruction using it is rejected.
    return 0;
}

}  // namespace

// Returns null for a word that is no keyword. The entry belongs to the static table, so callers
// may keep the pointer.
const SceKeywordEntry* FindKeyword(std::string_view word) {
    static const auto map = BuildKeywords();
    // Computed from the map, so it must be initialised after it. The longest name at present is
    // "SoundEffectPlayLoopStopABCDALL" with 30 bytes, and the value follows the table when names
    // change.
    static const size_t longest = [] {
        size_t n = 0;
        for (const auto& entry : map) n = std::max(n, entry.first.size());
        return n;
    }();
    // Most words are message lines, longer than any keyword: no copy for them.
    if (word.size() > longest) return nullptr;
    auto it = map.find(Lower(word));
    return it == map.end() ? nullptr : it->second;
}

// The table has 256 entries, so no opcode byte can index outside it. The row's handler may be
// null, both for bytes without a row and for several listed instructions.
const SceOpcodeRow& OpcodeRow(uint8_t opcode) {
    static const auto table = BuildRows();
    return *table[opcode];
}

std::string_view OpcodeLayout(uint8_t opcode) { return OpcodeRow(opcode).layout; }

namespace {

// Records where an operand that ArgLength has already measured lies; n is its byte count. Most
// letters give one entry, while 'e' and 'C' are split into their parts. A null `out` means only
// the length is wanted.
void AddRefs(std::vector<SceOperandRef>* out, char letter, const uint8_t* code, uint32_t p, uint32_t n,
             uint8_t lastByte) {
    if (!out) return;
    if (letter == 'e') {
        // Effect byte 40 has a tail of single bytes; other tails are read as 4-byte numbers. A
        // tail of 8 bytes at p then gives 'i' at p and p + 4, which needs a length divisible by 4.
        bool bytes = lastByte == 40;
        for (uint32_t q = p; q < p + n; q += bytes ? 1 : 4) out->push_back({bytes ? 'b' : 'i', q});
    } else if (letter == 'C') {
        // The count byte gets its own entry ahead of the texts: two choices at p = 100 give 'C' at
        // 100 and 't' at 101 and 105.
        out->push_back({'C', p});
        for (uint32_t k = 0; k < code[p]; ++k) out->push_back({'t', p + 1 + 4 * k});
    } else {
        out->push_back({letter, p});
    }
}

// Returns the whole length including the opcode byte, or 0 when the instruction runs past `end`.
// The layout "sttn" gives 1 + 4 + 4 + 4 + 2 = 15. Recorded positions are offsets into `code`, not
// into the instruction. After a 0, `out` may still hold the operands found before the one that
// failed, so check the result before using it.
uint32_t Walk(const uint8_t* code, uint32_t end, uint32_t pos, std::vector<SceOperandRef>* out) {
    // Lets a caller reuse one vector for many instructions without old entries mixing in.
    if (out) out->clear();
    if (pos >= end) return 0;
    uint32_t p = pos + 1;
    uint8_t lastByte = 0;
    for (char letter : OpcodeLayout(code[pos])) {
        uint32_t n = ArgLength(letter, code, end, p, lastByte);
        // Has to come before the length is added to p, or the position would wrap back by one
        // byte.
        if (n == 0xFFFFFFFFu) continue;  // an effect without tail
        if (n == 0) return 0;
        AddRefs(out, letter, code, p, n, lastByte);
        // Remembers the latest 'b' operand for a later 'e'. In the effect layout "bie" the 'i'
        // between them leaves it alone, so the tail's length still depends on the effect byte.
        // Reading code[p] stays in bounds because ArgLength has just found that the byte fits.
        if (letter == 'b') lastByte = code[p];
        p += n;
    }
    return p - pos;
}

}  // namespace

// Shares Walk with DecodeInstruction, so a measured length and a decoded one cannot differ.
uint32_t InstructionLength(const uint8_t* code, uint32_t end, uint32_t pos) { return Walk(code, end, pos, nullptr); }

uint32_t DecodeInstruction(const uint8_t* code, uint32_t end, uint32_t pos, std::vector<SceOperandRef>* out) {
    return Walk(code, end, pos, out);
}

int KeywordCount() { return static_cast<int>(std::size(kKeywords)); }
// The index is not checked; it must lie in 0 to KeywordCount() - 1.
const SceKeywordEntry& KeywordAt(int i) { return kKeywords[i]; }

}  // namespace sce
