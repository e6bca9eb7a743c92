#include "scenario/SceWords.h"

namespace sce {

namespace {
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

size_t FindDoubleByte(std::string_view text, std::string_view set) {
    size_t i = 0;
    while (i < text.size()) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (!IsLeadByte(c) || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        for (size_t k = 0; k + 1 < set.size(); k += 2) {
            if (text[i] == set[k] && text[i + 1] == set[k + 1]) return i;
        }
        i += 2;
    }
    return std::string_view::npos;
}

bool LeadingDigits(std::string_view text, uint64_t* value) {
    uint64_t v = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v > 0xFFFFFFFFull ? v : v * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    *value = v;
    return i > 0;
}

int32_t LeadingDecimal(std::string_view word) {
    bool negative = false;
    size_t i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    uint32_t v = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        v = v * 10u + static_cast<uint32_t>(word[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - v : v);
}

}  // namespace sce
