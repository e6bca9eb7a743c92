/*
 * Adds C++ comments and quoted strings to the word scanner and turns words into numbers. The two
 * overrides pass a flag to the loops of the base class, and NextToken reaches them by virtual
 * call. Each number reader fetches its word through NextWord, which records the status, then
 * converts it. A result of 0 can mean the number 0 or no word, and only GetNumberStatus tells them
 * apart.
 */
#include "foundation/GFileAnalyzeCpp.h"

#include <cstring>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint32_t Hex(const char* p, int limit) {
    uint32_t value = 0;
    // The NUL is no hex digit and ends the loop, so limit may exceed the word's length. 1A gives 1
    // * 16 + 10 = 26.
    for (int i = 0; i < limit && HexDigit(p[i]) >= 0; ++i) value = value * 16 + static_cast<uint32_t>(HexDigit(p[i]));
    return value;
}

uint32_t Decimal(const char* p) {
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<uint32_t>(*p - '0');
    return value;
}

// A bit pattern: every byte of `ones` is a one-bit, of `zeros` a zero-bit.
uint32_t Bits(const char* p, const char* ones, const char* zeros) {
    uint32_t value = 0;
    // The first byte becomes the highest bit: *-*o runs through 1, 2, 5 and 11. The test of *p is
    // needed because strchr also finds the NUL that ends its string.
    for (; *p; ++p) {
        if (std::strchr(ones, *p)) value = value * 2 + 1;
        else if (std::strchr(zeros, *p)) value = value * 2;
        else break;
    }
    return value;
}

constexpr const char* kPatternOnes = "*oO";
constexpr const char* kPatternZeros = "-xX";

bool HasPrefix(const char* word, char lower) {
    return word[0] == '0' && (word[1] == lower || word[1] == lower - 32);
}

// The forms ReadInt and ReadUInt share; false when none applies.
bool Prefixed(const char* word, uint32_t* value) {
    if (HasPrefix(word, 'x')) *value = Hex(word + 2, INT32_MAX);
    else if (HasPrefix(word, 'b')) *value = Bits(word + 2, "1*oO", "0-xX");
    else return false;
    return true;
}

}  // namespace

void GFileAnalyzeCpp::SkipSeparators(const char* set, int32_t count) {
    if (buffer_) SkipLoop(set, count, true);
}

char* GFileAnalyzeCpp::ReadToken(const char* set, int32_t count, char* out, int32_t maximum) {
    if (!buffer_) return GFileAnalyze::ReadToken(set, count, out, maximum);
    return WordLoop(set, count, out, maximum, true);
}

bool GFileAnalyzeCpp::NextWord(char* word) {
    numberStatus_ = NextToken(word);
    return numberStatus_ == GFileStatus::kOk;
}

int32_t GFileAnalyzeCpp::ReadInt(char* word) {
    if (!NextWord(word)) return 0;
    uint32_t value = 0;
    if (Prefixed(word, &value)) return static_cast<int32_t>(value);
    // A leading '-' is missing from this list because it is the sign here; ReadUInt knows no sign
    // and takes it as a zero bit.
    if (word[0] && std::strchr("oOxX", word[0])) return static_cast<int32_t>(Bits(word, kPatternOnes, kPatternZeros));
    // Subtracting as unsigned wraps, so -2147483648 converts without the overflow that negating an
    // int32_t would give.
    if (word[0] == '-') return static_cast<int32_t>(0u - Decimal(word + 1));
    return static_cast<int32_t>(Decimal(word));
}

uint32_t GFileAnalyzeCpp::ReadUInt(char* word) {
    if (!NextWord(word)) return 0;
    uint32_t value = 0;
    if (Prefixed(word, &value)) return value;
    if (word[0] && std::strchr("*-oOxX", word[0])) return Bits(word, kPatternOnes, kPatternZeros);
    return Decimal(word);
}

uint32_t GFileAnalyzeCpp::ReadHex(char* word) {
    if (!NextWord(word)) return 0;
    return Hex(HasPrefix(word, 'x') ? word + 2 : word, INT32_MAX);
}

uint32_t GFileAnalyzeCpp::ReadHex8(char* word) {
    if (!NextWord(word)) return 0;
    // With no prefix handling, 0x12 gives 0: the conversion stops at the x.
    return Hex(word, 8);
}

double GFileAnalyzeCpp::ReadFloat(char* word) {
    if (!NextWord(word)) return 0;
    const char* p = word[0] == '-' ? word + 1 : word;
    double value = 0;
    int fraction = -1;  // digits after the point; -1 before it
    for (; (*p >= '0' && *p <= '9') || (*p == '.' && fraction < 0); ++p) {
        if (*p == '.') {
            fraction = 0;
            continue;
        }
        value = value * 10 + (*p - '0');
        if (fraction >= 0) ++fraction;
    }
    // 12.34 is gathered as 1234 with fraction 2, then divided by ten twice. Without a point
    // fraction is -1 and the loop does not run.
    for (int i = 0; i < fraction; ++i) value /= 10;
    return word[0] == '-' ? -value : value;
}
