#pragma once
// The debug window service for tests: windows are FakeDebugWindows, and a
// test acts as the user would. Unlike the real windows, the actions call the
// procedure at once rather than at the next Draw.
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/FakeDebugWindow.h"

namespace plat {

class FakeDebugWindows : public DebugWindows {
public:
    DebugWindowView* Create(const DebugWindowTemplate& tmpl, DebugWindowProc* procedure) override;
    void Destroy(DebugWindowView* window) override;
    void Draw() override { ++draws_; }

    // The live windows, oldest first.
    std::vector<FakeDebugWindow*> Windows() const;
    // The live window of this caption (CP932), or null.
    FakeDebugWindow* Find(const std::string& caption) const;
    int Draws() const { return draws_; }
    // Creation fails from now on, as without a display.
    void FailCreate(bool fail) { failCreate_ = fail; }

    // The user's actions. Press, Click and Type ignore hidden controls and
    // hidden windows, as the real windows do.
    void Press(DebugWindowView* window, int id);
    void Click(DebugWindowView* window, int x, int y);
    void Type(DebugWindowView* window, int id, const std::string& textCp932);
    void Close(DebugWindowView* window);

private:
    FakeDebugWindow* Live(DebugWindowView* window) const;
    FakeDebugWindow* Usable(DebugWindowView* window, int id) const;

    std::vector<std::unique_ptr<FakeDebugWindow>> windows_;
    int draws_ = 0;
    bool failCreate_ = false;
};

}  // namespace plat
