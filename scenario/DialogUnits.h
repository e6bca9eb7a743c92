#pragma once
// The debug windows' layouts are measured in dialog units of their
// 6 x 12-pixel font: 1.5 pixels each.
#include <string>
#include <utility>

#include "platform/DebugWindows.h"

namespace dbgwin {

constexpr int UnitsToPixels(int units) { return units * 3 / 2; }

constexpr plat::DebugWindowRect ToPixels(plat::DebugWindowRect units) {
    return {UnitsToPixels(units.x), UnitsToPixels(units.y), UnitsToPixels(units.width), UnitsToPixels(units.height)};
}

// A control placed in dialog units; its text is CP932.
inline plat::DebugControl ControlAt(int id, plat::DebugControlKind kind, plat::DebugWindowRect units, std::string text) {
    plat::DebugControl c;
    c.id = id;
    c.kind = kind;
    c.rect = ToPixels(units);
    c.text = std::move(text);
    return c;
}

}  // namespace dbgwin
