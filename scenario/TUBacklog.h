#pragma once
// The last 100 messages (entry 0 the newest) and the backlog screen that
// shows them over a full-screen background, newest at the bottom, scrolled
// line by line, with a replay button beside every voiced message.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "graphics/GlyphInfo.h"
#include "graphics/TUFontControl.h"

struct BacklogEntry {
    std::optional<std::string> voice;
    std::optional<std::string> name;  // starts with the full-width space
    std::optional<std::string> text;
    bool IsEmpty() const;
};

class TUBacklog {
public:
    static constexpr int kEntryCount = 100;
    static constexpr int kVisibleLines = 15;
    static constexpr int kLineHeight = 38;  // glyph height 24 plus spacing 14
    static constexpr int kMaxScrollRange = 100;
    // Element ids of the screen; entries' replay buttons use the entry index.
    static constexpr int kScrollUpId = 151, kScrollDownId = 152, kScrollBarId = 153, kCloseId = 154;
    static constexpr int kFirstTextGroup = 70, kLastTextGroup = 94;

    void Clear();
    void Add(const char* voice, const char* name, const char* text);
    bool HasEntries() const { return !entries_[0].IsEmpty(); }
    const BacklogEntry& Entry(int i) const { return entries_[size_t(i)]; }

    void ShowBackground();
    void Open();
    void CreateUI();
    void Draw();
    void Close();
    void PlayVoice(int entry);

    // The text renderer asks while it lays out a backlog text and reports
    // the lines it measured.
    bool IsMeasuring() const { return measuring_ != 0; }
    void AddLineCount(int lines);
    int GetEntryCount() const { return entryCount_; }
    int GetScrollRange() const { return scrollRange_; }
    int GetFirstShown() const { return firstShown_; }
    int GetEndEntry() const { return endEntry_; }

private:
    int Measure(int entry);
    // Lines scrolled back from the newest, by the scroll bar.
    int ScrolledLines();
    // Draws entry's text with its top at y; lineLimit 0 draws every line.
    void DrawEntry(int entry, int group, float top, int lineLimit, float topClip);
    void PlaceReplayButton(int entry, int y);

    std::array<BacklogEntry, kEntryCount> entries_;
    int entryCount_ = 0;
    int firstShown_ = 0;
    int endEntry_ = 0;
    uint8_t measuring_ = 0;
    std::array<int, kEntryCount> lineCounts_ = {};
    int measuredLines_ = 0;
    int lineCounter_ = 0;
    int totalLines_ = 0;
    int scrollRange_ = 1;
    int linesPerStep_ = 1;
    uint16_t codes_[kMaxTextChars] = {};
    char plain_[TUFontControl::kPlainSize] = {};
    GlyphInfo infos_[kMaxTextChars];
};
