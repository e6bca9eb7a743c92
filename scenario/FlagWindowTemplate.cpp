/*
 * Builds the flag window as plain data: a template holding a caption, a client size and one flat
 * control list. FlagWindowTemplate adds the two flag grids first, then the fixed labels, buttons
 * and editors, then the sound info lines. Positions are written in dialog units, and ControlAt
 * turns them into pixels as each control is made. The ids here and those in TUSysFlagWindow have
 * to agree, since they identify the controls.
 */
#include "scenario/FlagWindowTemplate.h"

#include <string>

#include "platform/TextCodec.h"
#include "scenario/DialogUnits.h"
#include "scenario/TUSysFlagWindow.h"

namespace {

using Kind = plat::DebugControlKind;
using dbgwin::ControlAt;
using DialogRect = plat::DebugWindowRect;

// Client size in dialog units. The conversion is integer arithmetic, so halves are cut: 466
// becomes 699 pixels and 263 becomes 394.
constexpr int kWidth = 466;
constexpr int kHeight = 263;
constexpr int kRowsPerColumn = 10;
constexpr int kColumnStep = 50;
constexpr int kRowStep = 12;
// The global grid lies this far below the local one.
constexpr int kGlobalDrop = 131;
constexpr int kInfoStep = 10;

struct Grid {
    uint8_t kind;
    int firstNameId;
    const char* prefix;
    int drop;
};
// Each flag takes two ids, name then value. Fifty flags from 1001 end at 1100, just below button
// 1101, and fifty from 1103 end at 1202, just below 1203, so a longer page would make ids collide.
constexpr Grid kGrids[] = {{TUSysFlagWindow::kLocalKind, 1001, "f", 0},
                           {TUSysFlagWindow::kGlobalKind, 1103, "g", kGlobalDrop}};

struct Fixed {
    int id;
    Kind kind;
    DialogRect at;
    const char* utf8;
    bool hidden = false;
};
constexpr Fixed kFixed[] = {
    {1101, Kind::Button, {252, 81, 33, 20}, "<<"},
    {1102, Kind::Button, {290, 81, 33, 20}, ">>"},
    {1203, Kind::Button, {252, 233, 33, 20}, "<<"},
    {1204, Kind::Button, {290, 233, 33, 20}, ">>"},
    {0, Kind::Static, {256, 4, 60, 8}, "ローカル"},
    {0, Kind::Static, {256, 135, 60, 8}, "グローバル"},
    {TUSysFlagWindow::kExpandId, Kind::Button, {251, 107, 72, 15}, "Global表示/非表示"},
    {1206, Kind::Static, {258, 17, 20, 8}, "", true},
    {1207, Kind::Edit, {279, 14, 44, 12}, "", true},
    {1210, Kind::Button, {280, 31, 30, 14}, "SET", true},
    {1208, Kind::Static, {257, 151, 20, 8}, "", true},
    {1209, Kind::Edit, {278, 147, 44, 12}, "", true},
    {1211, Kind::Button, {279, 164, 30, 14}, "SET", true},
    {0, Kind::Group, {330, 2, 132, 251}, "サウンド"},
};

void AddGrid(plat::DebugWindowTemplate& t, const Grid& grid) {
    for (int k = 0; k < TUSysFlagWindow::kRowsPerPage; ++k) {
        // Flags fill a column downwards before the next one starts: k = 23 is column 2, row 3, so
        // its name lies at x 106, y 40 in the local grid, with ids 1047 and 1048.
        const int col = k / kRowsPerColumn, row = k % kRowsPerColumn;
        const int x = kColumnStep * col, y = grid.drop + kRowStep * row;
        t.controls.push_back(
            ControlAt(grid.firstNameId + 2 * k, Kind::Static, {6 + x, 4 + y, 18, 8}, grid.prefix + std::to_string(k)));
        // The value lies where a click selects its flag.
        plat::DebugControl value = ControlAt(grid.firstNameId + 2 * k + 1, Kind::Static, {}, "0");
        // Assigned after ControlAt and so not scaled: ValueRect has to deliver pixels already.
        value.rect = TUSysFlagWindow::ValueRect(grid.kind, k);
        value.bordered = value.centred = true;
        t.controls.push_back(value);
    }
}

// Line 0 is the music, lines 1-12 the ambient channels.
void AddInfoLines(plat::DebugWindowTemplate& t) {
    for (int n = 0; n < TUSysFlagWindow::kInfoLineCount; ++n) {
        const int y = 17 + kInfoStep * n;
        const std::string caption = n == 0 ? "BGM" : plat::Cp932FromUtf8("環境音") + std::to_string(n);
        t.controls.push_back(ControlAt(0, Kind::Static, {336, y, 44, 8}, caption));
        plat::DebugControl line = ControlAt(TUSysFlagWindow::kFirstInfoId + n, Kind::Static, {384, y, 73, 11}, "");
        line.bordered = true;
        t.controls.push_back(line);
    }
}

}  // namespace

plat::DebugWindowTemplate FlagWindowTemplate() {
    plat::DebugWindowTemplate t;
    t.caption = "FLAG WINDOW";
    t.clientWidth = dbgwin::UnitsToPixels(kWidth);
    t.clientHeight = dbgwin::UnitsToPixels(kHeight);
    for (const Grid& grid : kGrids) AddGrid(t, grid);
    for (const Fixed& f : kFixed) {
        plat::DebugControl c = ControlAt(f.id, f.kind, f.at, plat::Cp932FromUtf8(f.utf8));
        c.hidden = f.hidden;
        t.controls.push_back(c);
    }
    AddInfoLines(t);
    return t;
}
