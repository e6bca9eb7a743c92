/*
 * Compares and searches CP932 words and reads numbers from their start. The number readers stop at
 * the first character that is not a digit and leave it to the caller to judge what follows.
 */
#include "scenario/SceWords.h"

#include "foundation/GString.h"

namespace sce {

bool SameNoCase(std::string_view a, std::string_view b) {
    // The copies supply the closing NUL that the comparison needs.
    return a.size() == b.size() && GString::CompareTextNoCase(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

size_t FindDoubleByte(std::string_view text, std::string_view set) {
    // Every message line is scanned whole for its brackets: test each lead
    // byte once against the leads of the set before its pairs.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* s = reinterpret_cast<const unsigned char*>(set.data());
    const size_t pairs = set.size() / 2;
    bool oneLead = pairs > 0;
    for (size_t k = 1; k < pairs; ++k) oneLead = oneLead && s[2 * k] == s[0];
    // Stops one byte early, so a lead byte at the very end is not paired with a byte past the
    // text.
    for (size_t i = 0; i + 1 < text.size();) {
        const unsigned char c = p[i];
        if (c < 0x81 || !GString::IsLeadByte(static_cast<char>(c))) {
            ++i;
            continue;
        }
        if (!oneLead || c == s[0]) {
            for (size_t k = 0; k < pairs; ++k) {
                if (c == s[2 * k] && p[i + 1] == s[2 * k + 1]) return i;
            }
        }
        // Step over the trail byte too, as it may look like a lead byte.
        i += 2;
    }
    return std::string_view::npos;
}

bool LeadingDigits(std::string_view text, uint64_t* value) {
    uint64_t v = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops growing once past 32 bits: 99999999999 stays at 9999999999, still too large for a
        // range check to accept.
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
    // Unsigned arithmetic makes the wrap defined: 4294967295 gives -1.
    return static_cast<int32_t>(negative ? 0u - v : v);
}

}  // namespace sce
