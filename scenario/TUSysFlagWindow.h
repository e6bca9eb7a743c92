#pragma once
// The flag window's model: pages of local and global flags, the highlight
// of the flag the script changed last, the value editors, the expand toggle
// and the music and ambient info lines. It speaks to its window only through
// the view; without a view every call does nothing.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/DebugWindows.h"

class TUSysFlagWindow : public plat::DebugWindowProc {
public:
    static constexpr int kRowsPerPage = 50;
    static constexpr uint8_t kLocalKind = '=';
    static constexpr uint8_t kGlobalKind = '>';
    static constexpr uint16_t kNoFlag = 0xFFFF;
    static constexpr int kInfoLineCount = 13;
    static constexpr int kFirstInfoId = 1213;
    static constexpr int kExpandId = 1205;

    ~TUSysFlagWindow() override = default;

    // The flags are the engine's own arrays; their sizes give the pages.
    void Init(plat::DebugWindowView* view, std::span<int32_t> local, std::span<int32_t> global);
    bool Exists() const { return view_ != nullptr; }
    // Places the window from its position file, hides the editors and
    // shows it.
    void Open(const std::string& positionPath);
    // Writes the position file and destroys the window; later calls do
    // nothing.
    void Close();

    void OnFlagChanged(uint8_t kind, uint16_t number);
    void Refresh();
    // Refills a shown page whose flags changed without a notice (a new
    // game, a restore, the system's own flag writes).
    void Sync();
    void PrevFlagPage() { TurnPage(local_, -1); }
    void NextFlagPage() { TurnPage(local_, 1); }
    void PrevSystemFlagPage() { TurnPage(global_, -1); }
    void NextSystemFlagPage() { TurnPage(global_, 1); }
    int PageCount(uint8_t kind) const;
    int Page(uint8_t kind) const { return Side(kind).page; }

    // Where the value static of row k (0-49) of a page lies in the client
    // area: inside the click columns.
    static plat::DebugWindowRect ValueRect(uint8_t kind, int k);
    // The flag under a point of the client area, kNoFlag for none.
    uint16_t HitTest(int x, int y, uint8_t* kind) const;
    // A click: opens the editor of the flag under the point.
    void OnClick(int x, int y) override;
    // A button of the window.
    void OnCommand(int id) override;
    void OnClose() override { Close(); }
    // The editor's SET: false (value and editor kept) when the text is not a
    // whole number of the flag's type.
    bool SetFromEditor(uint8_t kind);

    int32_t GetFlagValue(uint8_t kind, uint16_t number) const;
    void SetFlagValue(uint8_t kind, uint16_t number, int32_t value);
    // Info line 0 is the music, 1-12 the ambient channels; others change nothing.
    void SetInfoText(uint16_t line, const std::string& text);
    // Whether the control is drawn on the highlight's white.
    bool IsHighlighted(int id) const override;
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }

private:
    // Where each kind's 18-pixel rows are counted from.
    static constexpr int kLocalRowOrigin = 5;
    static constexpr int kGlobalRowOrigin = 201;

    struct FlagSide {
        uint8_t kind;
        const char* prefix;
        int firstNameId;
        int prevId;
        int nextId;
        int editorNameId;
        int editorEditId;
        int editorSetId;
        int top;        // the value columns' rows in client pixels,
        int bottom;     // bottom excluded
        int rowOrigin;  // where the first row's 18 pixels are counted from
        std::span<int32_t> flags;
        int page = 0;
        int highlight = 0;  // control id, 0 for none
        uint16_t last = kNoFlag;
        int editing = -1;   // flag number in the editor
        std::array<int32_t, kRowsPerPage> shown{};  // the values on the page
    };

    FlagSide& Side(uint8_t kind) { return kind == kGlobalKind ? global_ : local_; }
    const FlagSide& Side(uint8_t kind) const { return kind == kGlobalKind ? global_ : local_; }
    void FillPage(FlagSide& side, bool findHighlight);
    void TurnPage(FlagSide& side, int step);
    void OpenEditor(FlagSide& side, int number);
    void ShowEditor(const FlagSide& side, bool shown);
    void ToggleExpanded();
    static int ColumnAt(int x);

    plat::DebugWindowView* view_ = nullptr;
    std::string positionPath_;
    FlagSide local_{kLocalKind, "f", 1001, 1101, 1102, 1206, 1207, 1210, 4, 185, kLocalRowOrigin, {}};
    FlagSide global_{kGlobalKind, "g", 1103, 1203, 1204, 1208, 1209, 1211, 201, 381, kGlobalRowOrigin, {}};
    bool expanded_ = false;
};
