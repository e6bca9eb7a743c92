/*
 * Owns the fake debug windows and plays the user's part on them. Press, Click and Type go through
 * Usable, which ignores windows that are destroyed, hidden or without a procedure; Close needs
 * only a live, shown window.
 */
#include "platform/fake/FakeDebugWindows.h"

#include <algorithm>

namespace plat {

DebugWindowView* FakeDebugWindows::Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) {
    if (failCreate_) return nullptr;
    windows_.push_back(std::make_unique<FakeDebugWindow>(tmpl, procedure));
    return windows_.back().get();
}

void FakeDebugWindows::Destroy(DebugWindowView* window) {
    // Erasing the owning pointer deletes the window, so pointers from Create, Windows or Find end
    // here.
    std::erase_if(windows_, [window](const auto& w) { return w.get() == window; });
}

std::vector<FakeDebugWindow*> FakeDebugWindows::Windows() const {
    std::vector<FakeDebugWindow*> out;
    for (const auto& w : windows_) out.push_back(w.get());
    return out;
}

FakeDebugWindow* FakeDebugWindows::Find(const std::string& caption) const {
    for (const auto& w : windows_) {
        if (w->Template().caption == caption) return w.get();
    }
    return nullptr;
}

FakeDebugWindow* FakeDebugWindows::Live(DebugWindowView* window) const {
    // Only addresses are compared, so a pointer to a destroyed window is never dereferenced.
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](const auto& w) { return w.get() == window; });
    return it == windows_.end() ? nullptr : it->get();
}

FakeDebugWindow* FakeDebugWindows::Usable(DebugWindowView* window, int id) const {
    FakeDebugWindow* w = Live(window);
    if (!w || !w->IsWindowShown() || !w->Procedure()) return nullptr;
    // Id 0 stands for the window itself, as Click passes it, and skips the check for a hidden
    // control.
    if (id != 0 && !w->IsShown(id)) return nullptr;
    return w;
}

void FakeDebugWindows::Press(DebugWindowView* window, int id) {
    if (FakeDebugWindow* w = Usable(window, id)) w->Procedure()->OnCommand(id);
}

void FakeDebugWindows::Click(DebugWindowView* window, int x, int y) {
    if (FakeDebugWindow* w = Usable(window, 0)) w->Procedure()->OnClick(x, y);
}

void FakeDebugWindows::Type(DebugWindowView* window, int id, const std::string& textCp932) {
    if (FakeDebugWindow* w = Usable(window, id)) w->SetText(id, textCp932);
}

void FakeDebugWindows::Close(DebugWindowView* window) {
    FakeDebugWindow* w = Live(window);
    if (!w || !w->IsWindowShown()) return;
    // Hidden before OnClose, so the procedure sees it closed and a nested Close does nothing.
    w->ShowWindow(false);
    if (w->Procedure()) w->Procedure()->OnClose();
}

}  // namespace plat
