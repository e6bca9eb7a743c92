#include "scenario/SceOpcodeTable.h"

#include <array>
#include <string>
#include <unordered_map>

namespace sce {
namespace {

using K = SceKeyword;

// Keywords of the source and what they write.
constexpr SceKeywordEntry kKeywords[] = {
    // Flow, labels and stage
    {"Label,$", K::Label, kOpLabel},
    {"Goto,g", K::Plain, 0x0b},
    {"Gosub,gs", K::Plain, 0x0c},
    {"Return", K::Plain, 0x0d},
    {"SkipStop", K::Plain, 0x0e},
    {"Program", K::Plain, 0xd2},
    {"Wait,Sleep", K::Plain, 0x82},
    {"AnimeStage", K::Plain, 0x89},
    {"AnimeStageEnd", K::Plain, 0x8c},
    {"KeyWait", K::Plain, 0xc1},
    {"KeyWaitMovie", K::Plain, 0xc2},
    {"VideoStart,VS", K::Plain, 0x02},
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
    {"FlagCheck", K::FlagCheck, 0x24},
    {"FlagCheckGosub,FlagCheckG", K::FlagCheckGosub, 0x2a},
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

struct LayoutEntry {
    uint8_t first;
    uint8_t last;
    const char* layout;
};

// Operand layouts by opcode byte.
constexpr LayoutEntry kLayouts[] = {
    {0x02, 0x02, "b"},   {0x0a, 0x0a, "z"},    {0x0b, 0x0c, "l"},    {0x14, 0x14, "t"},
    {0x15, 0x15, "w"},   {0x19, 0x1e, "do"},   {0x1f, 0x1f, "t"},    {0x23, 0x23, "dii"},
    {0x24, 0x2f, "fol"}, {0x36, 0x36, "dio"},  {0x37, 0x3c, "fol"},  {0x46, 0x47, "c"},
    {0x48, 0x48, "boobo"}, {0x49, 0x49, "coooooooo"}, {0x4a, 0x4b, "bc"}, {0x4c, 0x4c, "b"},
    {0x4e, 0x4e, "boobo"}, {0x4f, 0x4f, "boobi"}, {0x50, 0x50, "bcoooooooo"},
    {0x51, 0x51, "bwwooooobc"}, {0x52, 0x52, "booob"}, {0x53, 0x54, "bie"}, {0x55, 0x55, "iii"},
    {0x56, 0x56, "w"},   {0x59, 0x59, "i"},    {0x5c, 0x5c, "i"},    {0x5d, 0x5f, "bbb"},
    {0x60, 0x60, "ii"},  {0x61, 0x61, "iiiii"}, {0x63, 0x65, "iiii"}, {0x66, 0x66, "iiiii"},
    {0x67, 0x67, "i"},   {0x6e, 0x6e, "b"},    {0x70, 0x70, "b"},    {0x71, 0x71, "s"},
    {0x73, 0x73, "ws"},  {0x74, 0x74, "w"},    {0x76, 0x77, "it"},   {0x82, 0x82, "i"},
    {0x83, 0x83, "t"},   {0x84, 0x85, "tiiiii"}, {0x86, 0x86, "i"},  {0x87, 0x87, "t"},
    {0x88, 0x88, "b"},   {0x8d, 0x91, "d"},    {0x92, 0x92, "i"},    {0xbe, 0xbe, "C"},
    {0xbf, 0xbf, "b"},   {0xc3, 0xc3, "C"},    {0xc8, 0xc8, "sttn"}, {0xc9, 0xc9, "ttn"},
    {0xca, 0xca, "stn"}, {0xcb, 0xcb, "tn"},   {0xce, 0xce, "i"},    {0xd2, 0xd2, "ii"},
};

std::array<const char*, 256> BuildLayouts() {
    std::array<const char*, 256> table{};
    table.fill("");
    for (const LayoutEntry& e : kLayouts) {
        for (int op = e.first; op <= e.last; ++op) table[op] = e.layout;
    }
    return table;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::unordered_map<std::string, const SceKeywordEntry*> BuildKeywords() {
    std::unordered_map<std::string, const SceKeywordEntry*> map;
    for (const SceKeywordEntry& e : kKeywords) {
        std::string_view names = e.names;
        while (!names.empty()) {
            size_t comma = names.find(',');
            // "$" and "{" "}" stand alone; a comma never starts a name.
            map.emplace(Lower(names.substr(0, comma)), &e);
            if (comma == std::string_view::npos) break;
            names.remove_prefix(comma + 1);
        }
    }
    return map;
}

// Bytes one layout letter takes at p; 0 when it does not fit.
uint32_t ArgLength(char letter, const uint8_t* code, uint32_t end, uint32_t p, uint8_t lastByte) {
    auto fits = [&](uint32_t n) { return p <= end && end - p >= n ? n : 0; };
    switch (letter) {
    case 'b': return fits(1);
    case 'w': case 'n': return fits(2);
    case 'i': case 't': case 'c': case 's': case 'l': return fits(4);
    case 'f': return fits(3);
    case 'o': case 'd': return p < end ? fits(OperandLength(code[p])) : 0;
    case 'e': {
        uint32_t n = EffectTailLength(lastByte);
        return n == 0 ? (p <= end ? 0xFFFFFFFFu : 0) : fits(n);
    }
    case 'C': return p < end ? fits(1 + 4u * code[p]) : 0;
    case 'z':
        for (uint32_t q = p; q < end; ++q) {
            if (code[q] == 0) return q - p + 1;
        }
        return 0;
    }
    return 0;
}

}  // namespace

const SceKeywordEntry* FindKeyword(std::string_view word) {
    static const auto map = BuildKeywords();
    auto it = map.find(Lower(word));
    return it == map.end() ? nullptr : it->second;
}

std::string_view OpcodeLayout(uint8_t opcode) {
    static const auto table = BuildLayouts();
    return table[opcode];
}

namespace {

void AddRefs(std::vector<SceOperandRef>* out, char letter, const uint8_t* code, uint32_t p, uint32_t n,
             uint8_t lastByte) {
    if (!out) return;
    if (letter == 'e') {
        bool bytes = lastByte == 40;
        for (uint32_t q = p; q < p + n; q += bytes ? 1 : 4) out->push_back({bytes ? 'b' : 'i', q});
    } else if (letter == 'C') {
        out->push_back({'C', p});
        for (uint32_t k = 0; k < code[p]; ++k) out->push_back({'t', p + 1 + 4 * k});
    } else {
        out->push_back({letter, p});
    }
}

uint32_t Walk(const uint8_t* code, uint32_t end, uint32_t pos, std::vector<SceOperandRef>* out) {
    if (out) out->clear();
    if (pos >= end) return 0;
    uint32_t p = pos + 1;
    uint8_t lastByte = 0;
    for (char letter : OpcodeLayout(code[pos])) {
        uint32_t n = ArgLength(letter, code, end, p, lastByte);
        if (n == 0xFFFFFFFFu) continue;  // an effect without tail
        if (n == 0) return 0;
        AddRefs(out, letter, code, p, n, lastByte);
        if (letter == 'b') lastByte = code[p];
        p += n;
    }
    return p - pos;
}

}  // namespace

uint32_t InstructionLength(const uint8_t* code, uint32_t end, uint32_t pos) { return Walk(code, end, pos, nullptr); }

uint32_t DecodeInstruction(const uint8_t* code, uint32_t end, uint32_t pos, std::vector<SceOperandRef>* out) {
    return Walk(code, end, pos, out);
}

int KeywordCount() { return static_cast<int>(std::size(kKeywords)); }
const SceKeywordEntry& KeywordAt(int i) { return kKeywords[i]; }

}  // namespace sce
