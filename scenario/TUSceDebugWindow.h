#pragma once
// The running-scenario window's model: 26 rows of source around the line
// being executed, the row of the instruction itself in the middle, and the
// shrink button. Without a view every call does nothing.
#include <functional>
#include <string>

#include "platform/DebugWindows.h"

class TUSceDebugWindow : public plat::DebugWindowProc {
public:
    static constexpr int kRowCount = 26;
    static constexpr int kFirstRowId = 1211;
    // Row of the instruction's own line (beside the marker).
    static constexpr int kOwnRow = 12;
    static constexpr int kShrinkId = 1237;
    static constexpr int kDefaultX = 800;
    static constexpr int kDefaultY = 10;

    // Source line i (from 0), or null outside the table.
    using SourceLines = std::function<const char*(int)>;

    void Init(plat::DebugWindowView* view, SourceLines lines);
    bool Exists() const { return view_ != nullptr; }
    // Places the window from its position file and shows it.
    void Open(const std::string& positionPath);
    // Writes the position file and destroys the window.
    void Close();
    // The interpreter reached an instruction of this debug record line.
    void ShowLine(int line);
    void OnCommand(int id) override;
    void OnClick(int, int) override {}
    void OnClose() override { Close(); }

private:
    plat::DebugWindowView* view_ = nullptr;
    std::string positionPath_;
    SourceLines lines_;
};
