#include "scenario/TUSceDebugWindow.h"

#include <cstdint>

#include "scenario/DebugWindowPosition.h"

namespace {

// Each press of the shrink button divides both sides by 1.5.
constexpr int kShrinkNumerator = 2;
constexpr int kShrinkDenominator = 3;

}  // namespace

void TUSceDebugWindow::Init(plat::DebugWindowView* view, SourceLines lines) {
    view_ = view;
    lines_ = std::move(lines);
}

void TUSceDebugWindow::Open(const std::string& positionPath) {
    positionPath_ = positionPath;
    if (!view_) return;
    dbgwin::PlaceWindow(*view_, positionPath, {kDefaultX, kDefaultY}, view_->GetRect().height);
    view_->ShowWindow(true);
}

void TUSceDebugWindow::Close() { dbgwin::CloseWindow(&view_, positionPath_); }

void TUSceDebugWindow::ShowLine(int line) {
    if (!view_) return;
    // The record's line counts the line ends before it minus one, so the
    // instruction's own line is index line + 1, on the middle row.
    const int64_t first = static_cast<int64_t>(line) + 1 - kOwnRow;
    for (int k = 0; k < kRowCount; ++k) {
        const int64_t index = first + k;
        const char* text = nullptr;
        if (lines_ && index >= 0 && index <= INT32_MAX) text = lines_(static_cast<int>(index));
        view_->SetText(kFirstRowId + k, text ? text : "");
    }
}

void TUSceDebugWindow::OnCommand(int id) {
    if (view_ && id == dbgwin::kCancelId) return Close();
    if (!view_ || id != kShrinkId) return;
    plat::DebugWindowRect rect = view_->GetRect();
    rect.width = rect.width * kShrinkNumerator / kShrinkDenominator;
    rect.height = rect.height * kShrinkNumerator / kShrinkDenominator;
    view_->SetRect(rect);
}
