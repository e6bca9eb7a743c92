#pragma once
// A debug window without a windowing system: it keeps the texts and shown
// states the engine sets, and tests type into its edit fields directly.
#include <map>
#include <set>

#include "platform/DebugWindows.h"

namespace plat {

class FakeDebugWindow : public DebugWindowView {
public:
    FakeDebugWindow() = default;
    // Texts, hidden controls and client size from the template.
    FakeDebugWindow(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure);

    void SetText(int id, const std::string& text) override { texts_[id] = text; }
    std::string GetText(int id) const override;
    void ShowControl(int id, bool shown) override;
    void FocusEdit(int id) override { focused_ = id; }
    void ShowWindow(bool shown) override { windowShown_ = shown; }
    bool IsWindowShown() const override { return windowShown_; }
    DebugWindowRect GetRect() const override { return rect_; }
    void SetRect(const DebugWindowRect& rect) override { rect_ = rect; }
    bool IsOnScreen(int x, int y) const override;

    bool IsShown(int id) const { return !hidden_.contains(id); }
    int Focused() const { return focused_; }
    // The desktop: one screen of this size at the origin.
    void SetScreen(int width, int height) { screen_ = {0, 0, width, height}; }
    const DebugWindowTemplate& Template() const { return template_; }
    DebugWindowProc* Procedure() const { return procedure_; }

private:
    std::map<int, std::string> texts_;
    std::set<int> hidden_;
    int focused_ = 0;
    bool windowShown_ = false;
    DebugWindowRect rect_{0, 0, 640, 480};
    DebugWindowRect screen_{0, 0, 1920, 1080};
    DebugWindowTemplate template_;
    DebugWindowProc* procedure_ = nullptr;
};

}  // namespace plat
