#pragma once
// One debug window as the engine sees it: numbered text controls that can be
// shown or hidden, read back for edit fields, and the window's rectangle on
// the desktop. The engine keeps the window's state; the view only shows it.
#include <string>

namespace plat {

struct DebugWindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DebugWindowView {
public:
    virtual ~DebugWindowView() = default;
    // Control texts are Shift-JIS.
    virtual void SetText(int id, const std::string& text) = 0;
    virtual std::string GetText(int id) const = 0;
    virtual void ShowControl(int id, bool shown) = 0;
    // Gives an edit field the keyboard with its whole text selected.
    virtual void FocusEdit(int id) = 0;
    // Shows or hides the whole window.
    virtual void ShowWindow(bool shown) = 0;
    virtual bool IsWindowShown() const = 0;
    // The client area's place and size on the desktop.
    virtual DebugWindowRect GetRect() const = 0;
    virtual void SetRect(const DebugWindowRect& rect) = 0;
    // Whether a window whose top left corner is here is seen on some screen.
    virtual bool IsOnScreen(int x, int y) const = 0;
};

}  // namespace plat
