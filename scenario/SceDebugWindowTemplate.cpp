/*
 * Builds the running-scenario window as a template of controls: the source rows, a marker and a
 * shrink button. Positions are in dialog units and become pixels in ControlAt, while texts are
 * converted from UTF-8 to CP932 by Control.
 */
#include "scenario/SceDebugWindowTemplate.h"

#include "platform/TextCodec.h"
#include "scenario/DialogUnits.h"
#include "scenario/TUSceDebugWindow.h"

namespace {

using Kind = plat::DebugControlKind;

constexpr int kWidth = 487;
constexpr int kHeight = 326;
constexpr int kRowStep = 12;
constexpr plat::DebugWindowRect kFirstRow{13, 10, 460, 10};
// Uses the rows' own start and step, so the marker stays level with row kOwnRow; change
// kFirstRow's y and this 10 together.
constexpr plat::DebugWindowRect kMarker{3, 10 + kRowStep * TUSceDebugWindow::kOwnRow, 8, 10};
constexpr plat::DebugWindowRect kShrink{472, 174, 12, 145};

plat::DebugControl Control(int id, Kind kind, plat::DebugWindowRect units, const char* utf8) {
    return dbgwin::ControlAt(id, kind, units, plat::Cp932FromUtf8(utf8));
}

}  // namespace

plat::DebugWindowTemplate SceDebugWindowTemplate() {
    plat::DebugWindowTemplate t;
    t.caption = plat::Cp932FromUtf8("実行中のシナリオ表示");
    t.clientWidth = dbgwin::UnitsToPixels(kWidth);
    t.clientHeight = dbgwin::UnitsToPixels(kHeight);
    for (int k = 0; k < TUSceDebugWindow::kRowCount; ++k) {
        plat::DebugWindowRect at = kFirstRow;
        at.y += kRowStep * k;
        plat::DebugControl row = Control(TUSceDebugWindow::kFirstRowId + k, Kind::Static, at, "");
        row.ellipsis = true;
        t.controls.push_back(row);
    }
    t.controls.push_back(Control(0, Kind::Static, kMarker, "＊"));
    plat::DebugControl shrink = Control(TUSceDebugWindow::kShrinkId, Kind::Button, kShrink, "ウィンドウを小さくする");
    // The button is only 18 pixels wide but 217 high, so its caption has to wrap over several
    // lines.
    shrink.multiline = true;
    t.controls.push_back(shrink);
    return t;
}
