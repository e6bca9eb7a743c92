/*
 * Turns a speaker name and a message into one CP932 string for the text renderer. Both Compose
 * functions join the parts with "@" marks, pass the result through ApplyBrackets and finally cut
 * it with Fit.
 */
#include "scenario/MessageMarkup.h"

#include "foundation/GString.h"

namespace msgtext {
namespace {

constexpr std::string_view kOpen = "\x81\x79";        // 【
constexpr std::string_view kClose = "\x81\x7a";       // 】
constexpr std::string_view kQuoteOpen = "\x81\x75";   // 「
constexpr std::string_view kQuoteClose = "\x81\x76";  // 」

// A lead byte that is the last byte of the text counts as one byte, so no walk steps past the end.
size_t CharBytes(std::string_view text, size_t at) {
    return GString::IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

std::string Fit(std::string text) {
    text.resize(FitLength(text, kTextLimit));
    return text;
}

}  // namespace

// With limit 999, a two-byte character starting at offset 998 would end at 1000, so the result is
// 998.
size_t FitLength(std::string_view text, size_t limit) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = at + CharBytes(text, at);
        if (next > limit) break;
        at = next;
    }
    return at;
}

// Walks from offset 0 even when `from` is larger, because character boundaries are only known from
// the start.
size_t FindChar(std::string_view text, std::string_view dbcs, size_t from) {
    for (size_t at = 0; at < text.size(); at += CharBytes(text, at)) {
        if (at >= from && text.substr(at, dbcs.size()) == dbcs) return at;
    }
    return std::string_view::npos;
}

// For example, "@aKen@m【Hi】rest" with a name becomes "@aKen@m「Hi」".
std::string ApplyBrackets(std::string_view text, bool named) {
    const size_t open = FindChar(text, kOpen);
    if (open == std::string_view::npos) return std::string(text);
    const size_t close = FindChar(text, kClose, open + kOpen.size());
    std::string out(text.substr(0, open));
    const std::string_view inside = close == std::string_view::npos
                                        ? std::string_view()
                                        : text.substr(open + kOpen.size(), close - open - kOpen.size());
    if (named) {
        out.append(kQuoteOpen).append(inside).append(kQuoteClose);
    } else {
        out.append(inside);
    }
    return out;
}

std::string ComposeMessage(const char* name, const char* text) {
    const std::string body = text ? text : "";
    if (name) return Fit(ApplyBrackets("@a" + std::string(name) + "@m" + body, true));
    return Fit(ApplyBrackets(std::string(kWideSpace) + "@k" + body, false));
}

std::string ComposeBacklog(const char* name, const char* text) {
    const std::string body = text ? text : "";
    if (name) return Fit(ApplyBrackets(std::string(name) + "@m" + body, true));
    return Fit(ApplyBrackets(body, false));
}

}  // namespace msgtext
