/*
 * Splits text at '\n' and clips, wraps or shortens each line to a pixel width, measuring through a
 * callback so that it needs no font of its own. Wrapping and ellipsis both build on FittingPrefix,
 * which steps by whole UTF-8 characters so that no cut falls inside one. Clip leaves a line whole
 * for the drawing code to cut.
 */
#include "platform/imgui/DebugTextLayout.h"

namespace plat::imgui {
namespace {

constexpr std::string_view kEllipsis = "...";

// The longest prefix of `line` (at a character boundary) that fits in
// `width` with `reserve` pixels left over. Widths add up character by
// character: the fonts here have no kerning.
size_t FittingPrefix(std::string_view line, float reserve, float width, const MeasureText& measure) {
    // With 9 reserved, a width of 30 and characters 8 wide, the sums are 17, 25 and 33, so two
    // characters fit.
    float used = reserve;
    size_t end = 0;
    while (end < line.size()) {
        const size_t n = Utf8CharLength(line.substr(end));
        used += measure(line.substr(end, n));
        if (used > width) break;
        end += n;
    }
    return end;
}

void AddWrapped(std::string_view line, float width, const MeasureText& measure, std::vector<std::string>* out) {
    do {
        size_t n = FittingPrefix(line, 0, width, measure);
        // A character wider than the line still goes out alone; taking none would loop forever.
        if (n == 0) n = Utf8CharLength(line);
        out->emplace_back(line.substr(0, n));
        line.remove_prefix(n);
    } while (!line.empty());
}

std::string WithEllipsis(std::string_view line, float width, const MeasureText& measure) {
    if (measure(line) <= width) return std::string(line);
    // When the dots alone are too wide this is 0 and only the dots remain.
    const size_t n = FittingPrefix(line, measure(kEllipsis), width, measure);
    return std::string(line.substr(0, n)) + std::string(kEllipsis);
}

}  // namespace

size_t Utf8CharLength(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char b = static_cast<unsigned char>(s[0]);
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // A cut-off or broken sequence counts as one byte, so the scan picks up again at the next one.
    if (n > s.size()) return 1;
    for (size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

std::vector<std::string> FitLines(std::string_view utf8, float width, Overflow overflow, const MeasureText& measure) {
    std::vector<std::string> out;
    while (true) {
        const size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        switch (overflow) {
            case Overflow::Clip: out.emplace_back(line); break;
            case Overflow::Wrap:
                if (line.empty()) {
                    out.emplace_back();
                } else {
                    AddWrapped(line, width, measure, &out);
                }
                break;
            case Overflow::Ellipsis: out.push_back(WithEllipsis(line, width, measure)); break;
        }
        // Tested after the line is added: "a\n" gives "a" and an empty line, and empty text gives
        // one empty line.
        if (end == std::string_view::npos) break;
        utf8.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace plat::imgui
