/*
 * Splits CP932 paths into components and tests each one, stepping over two-byte characters so that
 * a trail byte 0x5C is not read as a separator. IsBareName and IsSafeMoviePath both rest on
 * ForEachComponent, with HasColon as a further test; the movie check first matches and cuts off
 * the data folder.
 */
#include "foundation/SafeNames.h"

#include <cstddef>
#include <string>

#include "foundation/GString.h"

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return GString::CompareTextNoCase(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// Calls fn(component) for each component between real separators; false
// as soon as fn does.
template <typename Fn>
bool ForEachComponent(std::string_view path, Fn fn) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (GString::IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
        } else if (c == '\\' || c == '/') {
            if (!fn(path.substr(start, i - start))) return false;
            start = i + 1;
        }
    }
    // Runs even when nothing is left, so an empty path has one empty component and "a\" has two.
    return fn(path.substr(start));
}

bool HasColon(std::string_view text) {
    bool colon = false;
    ForEachComponent(text, [&](std::string_view part) {
        for (size_t i = 0; i < part.size(); ++i) {
            const char c = part[i];
            if (GString::IsLeadByte(c) && i + 1 < part.size()) {
                ++i;
            } else if (c == ':') {
                colon = true;
            }
        }
        return true;
    });
    return colon;
}

}  // namespace

bool IsBareName(std::string_view name) {
    int components = 0;
    bool ok = ForEachComponent(name, [&](std::string_view part) {
        ++components;
        return part != ".." && part != ".";
    });
    // An empty name passes. The raw search also refuses "a..b", which the component test lets
    // through.
    return ok && components == 1 && !HasColon(name) && name.find("..") == std::string_view::npos;
}

bool IsSafeMoviePath(std::string_view path, std::string_view dataFolder) {
    if (path.empty()) return true;
    if (path.size() <= dataFolder.size() || !EqualNoCase(path.substr(0, dataFolder.size()), dataFolder)) {
        return false;
    }
    // dataFolder should end in its separator: after "\data", the rest of "\data\x" starts with an
    // empty component and is refused.
    std::string_view rest = path.substr(dataFolder.size());
    return !HasColon(rest) && ForEachComponent(rest, [](std::string_view part) {
        return !part.empty() && part != ".." && part != ".";
    });
}
