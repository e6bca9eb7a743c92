/*
 * Shows two flag arrays page by page in a debug window and lets a value be edited in place. One
 * FlagSide per kind holds the page, the mark, the editor's flag and a copy of the values last
 * written to the controls. FillPage writes all the row texts and that copy, and Sync compares the
 * copy with the arrays to find stale pages. A click runs through HitTest to OpenEditor, and the
 * SET button through SetFromEditor to SetFlagValue, which refills the page. Init has to run before
 * Open, which returns early without a view.
 */
#include "scenario/TUSysFlagWindow.h"

#include <charconv>

#include "scenario/DebugWindowPosition.h"

namespace {

// The value columns: five of ten rows, in client pixels.
constexpr int kColumns = 5;
// Five columns of ten make the 50 rows of kRowsPerPage; HitTest and ValueRect both count down a
// column before moving right, so these numbers must change together.
constexpr int kRowsPerColumn = 10;
constexpr int kFirstColumnLeft = 41;
constexpr int kColumnStep = 75;
constexpr int kColumnWidth = 34;
constexpr int kRowHeight = 18;

}  // namespace

// The spans alias the caller's arrays, which must outlive the window's use of them. Nothing is
// drawn here, and the old copy in shown can stay because the next fill rewrites all of it.
void TUSysFlagWindow::Init(plat::DebugWindowView* view, std::span<int32_t> local, std::span<int32_t> global) {
    view_ = view;
    for (FlagSide* side : {&local_, &global_}) {
        side->flags = side == &local_ ? local : global;
        side->page = 0;
        side->highlight = 0;
        side->last = kNoFlag;
        side->editing = -1;
    }
    expanded_ = false;
}

void TUSysFlagWindow::Open(const std::string& positionPath) {
    positionPath_ = positionPath;
    if (!view_) return;
    const plat::DebugWindowRect rect = view_->GetRect();
    // The global half starts hidden.
    dbgwin::PlaceWindow(*view_, positionPath, {rect.x, rect.y}, rect.height / 2);
    ShowEditor(local_, false);
    ShowEditor(global_, false);
    Refresh();
    view_->ShowWindow(true);
}

void TUSysFlagWindow::Close() { dbgwin::CloseWindow(&view_, positionPath_); }

// Both sides are searched again, and each keeps its own last flag, so a local and a global mark
// can stand at the same time. A kind other than kGlobalKind counts as local.
void TUSysFlagWindow::OnFlagChanged(uint8_t kind, uint16_t number) {
    Side(kind).last = number;
    FillPage(local_, true);
    FillPage(global_, true);
}

void TUSysFlagWindow::Refresh() {
    FillPage(local_, false);
    FillPage(global_, false);
}

void TUSysFlagWindow::Sync() {
    if (!view_) return;
    for (FlagSide* side : {&local_, &global_}) {
        for (int i = 0; i < kRowsPerPage; ++i) {
            const size_t n = static_cast<size_t>(side->page * kRowsPerPage + i);
            // Rows past the end of the array are skipped, as they are blank. One difference is
            // enough, because FillPage rewrites the whole page, and with false it leaves the mark
            // where it was.
            if (n < side->flags.size() && side->flags[n] != side->shown[static_cast<size_t>(i)]) {
                FillPage(*side, false);
                break;
            }
        }
    }
}

// Rounds up, so 120 flags give (120 + 49) / 50 = 3 pages. An empty array gives 0, and then
// TurnPage refuses every step.
int TUSysFlagWindow::PageCount(uint8_t kind) const {
    const size_t count = Side(kind).flags.size();
    return static_cast<int>((count + kRowsPerPage - 1) / kRowsPerPage);
}

// Each row owns two consecutive control ids, name then value: local row 0 is 1001 and 1002, row 49
// is 1099 and 1100, just below the page buttons. Rows beyond the array get empty texts and a
// stored 0.
void TUSysFlagWindow::FillPage(FlagSide& side, bool findHighlight) {
    if (!view_) return;
    // The white marks only the flag changed last, so a searching fill drops
    // a mark left from an earlier change.
    if (findHighlight) side.highlight = 0;
    for (int i = 0; i < kRowsPerPage; ++i) {
        const int n = side.page * kRowsPerPage + i;
        const int nameId = side.firstNameId + 2 * i;
        const bool exists = n < static_cast<int>(side.flags.size());
        view_->SetText(nameId, exists ? side.prefix + std::to_string(n) : std::string());
        const int32_t value = exists ? side.flags[static_cast<size_t>(n)] : 0;
        side.shown[static_cast<size_t>(i)] = value;
        view_->SetText(nameId + 1, exists ? std::to_string(value) : std::string());
        // The mark is a control id, not a flag number. With local flag 57 changed last and page 1
        // shown, row 7 has name id 1015, so the mark is 1016. If the flag is on another page, no
        // mark is set.
        if (findHighlight && exists && n == side.last) side.highlight = nameId + 1;
    }
}

// A step off either end changes nothing. The fill searches again so that the mark returns when its
// page is turned back to.
void TUSysFlagWindow::TurnPage(FlagSide& side, int step) {
    const int page = side.page + step;
    if (page < 0 || page >= PageCount(side.kind)) return;
    side.highlight = 0;
    side.page = page;
    FillPage(side, true);
}

// The gaps between columns belong to no flag: x 41 to 74 is column 0, 75 to 115 gives -1, and 116
// starts column 1.
int TUSysFlagWindow::ColumnAt(int x) {
    for (int c = 0; c < kColumns; ++c) {
        const int left = kFirstColumnLeft + c * kColumnStep;
        if (x >= left && x < left + kColumnWidth) return c;
    }
    return -1;
}

// For k = 23 on the local side the column is 2 and the row 3, so the rectangle starts at x = 41 +
// 150 = 191 and y = 5 + 54 = 59.
plat::DebugWindowRect TUSysFlagWindow::ValueRect(uint8_t kind, int k) {
    const int origin = kind == kGlobalKind ? kGlobalRowOrigin : kLocalRowOrigin;
    return {kFirstColumnLeft + k / kRowsPerColumn * kColumnStep, origin + k % kRowsPerColumn * kRowHeight, kColumnWidth,
            kRowHeight};
}

uint16_t TUSysFlagWindow::HitTest(int x, int y, uint8_t* kind) const {
    const int column = ColumnAt(x);
    if (column < 0) return kNoFlag;
    for (const FlagSide* side : {&local_, &global_}) {
        // This band keeps the row within 0 to 9. The local top is 4 with an origin of 5, and y = 4
        // still gives row 0 because the division truncates toward zero; y = 184 gives 179 / 18 =
        // 9.
        if (y < side->top || y >= side->bottom) continue;
        const int row = (y - side->rowOrigin) / kRowHeight;
        // On local page 1 the point (120, 60) is column 1, row 3, so flag 50 + 10 + 3 = 63.
        const int number = side->page * kRowsPerPage + column * kRowsPerColumn + row;
        if (number >= static_cast<int>(side->flags.size())) return kNoFlag;
        *kind = side->kind;
        return static_cast<uint16_t>(number);
    }
    return kNoFlag;
}

void TUSysFlagWindow::OnClick(int x, int y) {
    if (!view_) return;
    uint8_t kind = 0;
    const uint16_t number = HitTest(x, y, &kind);
    if (number != kNoFlag) OpenEditor(Side(kind), number);
}

// The number must lie inside the array, which HitTest has checked. It is kept apart from the page,
// so turning pages with the editor open does not change which flag SET writes.
void TUSysFlagWindow::OpenEditor(FlagSide& side, int number) {
    side.editing = number;
    ShowEditor(side, true);
    view_->SetText(side.editorNameId, side.prefix + std::to_string(number));
    view_->SetText(side.editorEditId, std::to_string(side.flags[static_cast<size_t>(number)]));
    view_->FocusEdit(side.editorEditId);
}

void TUSysFlagWindow::ShowEditor(const FlagSide& side, bool shown) {
    for (int id : {side.editorNameId, side.editorEditId, side.editorSetId}) view_->ShowControl(id, shown);
}

void TUSysFlagWindow::OnCommand(int id) {
    if (!view_) return;
    // Returns at once, since the code below still uses the view that Close gives up.
    if (id == dbgwin::kCancelId) return Close();
    for (FlagSide* side : {&local_, &global_}) {
        if (id == side->prevId) TurnPage(*side, -1);
        if (id == side->nextId) TurnPage(*side, 1);
        if (id == side->editorSetId) SetFromEditor(side->kind);
    }
    if (id == kExpandId) ToggleExpanded();
}

void TUSysFlagWindow::ToggleExpanded() {
    plat::DebugWindowRect rect = view_->GetRect();
    rect.height = expanded_ ? rect.height / 2 : rect.height * 2;
    expanded_ = !expanded_;
    view_->SetRect(rect);
}

bool TUSysFlagWindow::SetFromEditor(uint8_t kind) {
    if (!view_) return false;
    FlagSide& side = Side(kind);
    if (side.editing < 0) return false;
    const std::string text = view_->GetText(side.editorEditId);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a", a leading space or plus sign, and a number too
    // large for int32_t are all refused, with the flag and editor left as they are.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    SetFlagValue(kind, static_cast<uint16_t>(side.editing), value);
    // With no flag being edited, a further SET returns false until a click opens the editor again.
    side.editing = -1;
    ShowEditor(side, false);
    return true;
}

int32_t TUSysFlagWindow::GetFlagValue(uint8_t kind, uint16_t number) const {
    const FlagSide& side = Side(kind);
    return number < side.flags.size() ? side.flags[number] : 0;
}

// Writes straight into the array given to Init and drops numbers outside it. The last changed flag
// is not updated, so an edit made here does not move the mark.
void TUSysFlagWindow::SetFlagValue(uint8_t kind, uint16_t number, int32_t value) {
    FlagSide& side = Side(kind);
    if (number >= side.flags.size()) return;
    side.flags[number] = value;
    FillPage(side, false);
}

void TUSysFlagWindow::SetInfoText(uint16_t line, const std::string& text) {
    if (view_ && line < kInfoLineCount) view_->SetText(kFirstInfoId + line, " " + text);
}

// Zero stands for no mark, so id 0 must be ruled out first or it would match a side without one.
bool TUSysFlagWindow::IsHighlighted(int id) const {
    return id != 0 && (id == local_.highlight || id == global_.highlight);
}
