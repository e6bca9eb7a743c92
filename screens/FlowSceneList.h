#pragma once
// The flow chart's list of scenes: the seen scene records narrowed by route
// and by the filter toggles, the entry shown in the first row and the
// selected one. No drawing here, so the rules can be checked on their own.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TUSceSystem;

struct FlowEntry {
    uint32_t scene = 0;  // 1-based record number
    std::string title;
    std::string description;
    uint32_t filterBits = 0;
    uint32_t route = 0;
};

class FlowSceneList {
public:
    static constexpr int kCapacity = 200;
    static constexpr int kRows = 10;
    static constexpr int kFilterCount = 10;
    // A scene n is seen when global flag 199 + n is above 0, and jumps to
    // the save record 99 + n; the last-scene flag holds 199 + n.
    static constexpr int kSeenFlagBase = 199;
    static constexpr int kJumpRecordBase = 99;
    // Bits in the order the icons of a row are drawn.
    static constexpr int kIconOrder[kFilterCount] = {5, 0, 1, 6, 2, 7, 3, 8, 4, 9};

    // Records 1 up to the scene count, in order. route 0 lists every route;
    // a scene is kept when its bits hold every bit of mask. A lastScene of
    // 200 or more selects scene lastScene - 199 and scrolls it into view.
    void Build(const TUSceSystem& defs, std::span<const int32_t> globalFlags, int route, uint32_t mask,
               int32_t lastScene);

    int Count() const { return static_cast<int>(entries_.size()); }
    const FlowEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    int Top() const { return top_; }
    int Selected() const { return selected_; }
    // -1 for none; an index out of the list selects nothing.
    void Select(int entry) { selected_ = entry >= 0 && entry < Count() ? entry : -1; }
    bool HasScrollBar() const { return Count() > kRows; }
    // Entry of visible row r, -1 when the row is empty.
    int EntryAtRow(int row) const;
    int VisibleRows() const { return Count() < kRows ? Count() : kRows; }
    bool IsRowVisible(int entry) const { return entry >= top_ && entry < top_ + kRows; }

    // The scroll bar: one step per first row, its largest value at the top.
    int ScrollSteps() const { return Count() - kRows + 1; }
    int ScrollValue() const { return Count() - kRows - top_; }
    void ScrollTo(int value);

    // The last scene number a scenario may name: the flags and save
    // records of higher ones lie outside their tables.
    static int SceneLimit(const TUSceSystem& defs);
    static bool IsSeen(std::span<const int32_t> globalFlags, int scene);
    static int JumpRecord(int scene) { return kJumpRecordBase + scene; }

private:
    void PlaceLastScene(int32_t lastScene);

    std::vector<FlowEntry> entries_;
    int top_ = 0;
    int selected_ = -1;
};
