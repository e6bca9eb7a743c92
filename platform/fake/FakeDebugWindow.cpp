/*
 * Keeps a debug window's texts, hidden controls and rectangle in memory, filled from a template
 * and then changed by the setters.
 */
#include "platform/fake/FakeDebugWindow.h"

namespace plat {

FakeDebugWindow::FakeDebugWindow(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure)
    : rect_{0, 0, tmpl.clientWidth, tmpl.clientHeight}, template_(tmpl), procedure_(procedure) {
    for (const DebugControl& c : tmpl.controls) {
        if (c.id == 0) continue;
        texts_[c.id] = c.text;
        if (c.hidden) hidden_.insert(c.id);
    }
}

std::string FakeDebugWindow::GetText(int id) const {
    auto it = texts_.find(id);
    // An unknown id reads as empty text and adds no entry.
    return it == texts_.end() ? std::string() : it->second;
}

void FakeDebugWindow::ShowControl(int id, bool shown) {
    if (shown) {
        hidden_.erase(id);
    } else {
        hidden_.insert(id);
    }
}

bool FakeDebugWindow::IsOnScreen(int x, int y) const {
    // Right and bottom edges are exclusive: on a 1920-wide screen, x 1919 is inside and 1920 is
    // not.
    return x >= screen_.x && x < screen_.x + screen_.width && y >= screen_.y && y < screen_.y + screen_.height;
}

}  // namespace plat
