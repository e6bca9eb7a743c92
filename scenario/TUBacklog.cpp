/*
 * Keeps the message history and lays out its screen. Open measures the entries to size the scroll
 * bar, then CreateUI builds the controls and calls Draw, which reads the bar and measures again to
 * find what is in view. Line counts come back from the text renderer through AddLineCount while
 * measuring_ is set, so lineCounter_ is shared by these passes and must be zeroed before each one.
 */
#include "scenario/TUBacklog.h"

#include <algorithm>

#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "scenario/ScenarioGlobals.h"
#include "app/PlayLinks.h"
#include "app/TUSysMain.h"
#include "app/TUInputControl.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "scenario/MessageMarkup.h"
#include "scenario/SheetLayer.h"

namespace {

constexpr char kSheet[] = "pBackLogButton";
// One text group for each block on the screen: 94 - 70 + 1 = 25.
constexpr int kShownLimit = TUBacklog::kLastTextGroup - TUBacklog::kFirstTextGroup + 1;
constexpr int kBlockBottom = 708;
constexpr int kReplayButtonDrop = 15;  // the button's offset below its block's bottom
constexpr int kReplayTop = 69, kReplayBottom = 673;
constexpr float kTopClip = 70;
constexpr int kTrack = 601;
// Covers the replay buttons' ids, 0 to 99, and stays below the fixed controls, which start at 151.
constexpr int kLastUiId = 119;

std::optional<std::string> Copy(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

bool NonEmpty(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace

bool BacklogEntry::IsEmpty() const { return !NonEmpty(voice) && !NonEmpty(name) && !NonEmpty(text); }

void TUBacklog::Clear() {
    for (BacklogEntry& e : entries_) e = BacklogEntry();
    entryCount_ = firstShown_ = endEntry_ = 0;
}

void TUBacklog::Add(const char* voice, const char* name, const char* text) {
    // Shifts each entry one place older and drops the last. Entry 0 is left moved-from, so all
    // three of its fields must be assigned below.
    std::move_backward(entries_.begin(), entries_.end() - 1, entries_.end());
    BacklogEntry& e = entries_[0];
    e.voice = Copy(voice);
    e.name = name ? std::optional<std::string>(std::string(msgtext::kWideSpace) + name) : std::nullopt;
    e.text = Copy(text);
}

// The renderer reports the lines the text takes; an entry's block has one
// empty line more, between it and the next.
void TUBacklog::AddLineCount(int lines) {
    // A text of two lines counts as 3.
    lineCounter_ += lines + 1;
    measuredLines_ = lines + 1;
}

void TUBacklog::ShowBackground() {
    SetSheetLayer({.number = kStageBackLayer, .group = kGroupBacklog, .sheet = "pBackLog", .width = 1024, .height = 768});
}

int TUBacklog::Measure(int entry) {
    // Runs the normal drawing path with the flag up, so the count follows the same layout as the
    // real drawing. It also adds to lineCounter_, which the callers use as a running total.
    measuring_ = 1;
    measuredLines_ = 0;
    DrawEntry(entry, kFirstTextGroup, 0, 0, 0);
    measuring_ = 0;
    return measuredLines_;
}

void TUBacklog::DrawEntry(int entry, int group, float top, int lineLimit, float topClip) {
    const BacklogEntry& e = entries_[size_t(entry)];
    const std::string text =
        msgtext::ComposeBacklog(e.name ? e.name->c_str() : nullptr, e.text ? e.text->c_str() : nullptr);
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {1, 1, 1, 1}, {0, 0, 0, 1}, 1, 60, top, 0, 0, 0, 14, 24, 24, 0);
    g_Font.LayoutText(text.c_str(), codes_, plain_, 1, 24);
    g_Font.DrawText(request, codes_, group, plain_, infos_, 860, 3500, 12, 24, nullptr, 0, lineLimit, topClip, 0, 1,
                    0, 0);
}

void TUBacklog::Open() {
    // The first empty entry ends the history.
    entryCount_ = 0;
    while (entryCount_ < kEntryCount && !entries_[size_t(entryCount_)].IsEmpty()) ++entryCount_;
    lineCounter_ = 0;
    for (int i = 0; i < entryCount_; ++i) Measure(i);
    totalLines_ = lineCounter_;
    // At most 100 steps; a step spans more than one line when the entries
    // hold more, so the oldest entry can still be reached.
    const int hidden = totalLines_ - kVisibleLines;
    scrollRange_ = hidden > 0 ? std::min(hidden, kMaxScrollRange) : 1;
    // Rounded up, so the last step reaches the oldest line. With 265 lines, 250 are hidden: the
    // range is 100 and a step is (250 + 99) / 100 = 3 lines.
    linesPerStep_ = hidden > 0 ? (hidden + scrollRange_ - 1) / scrollRange_ : 1;
    CreateUI();
}

void TUBacklog::CreateUI() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    g_Ui.CreateScrollBar({.id = kScrollBarId, .x = 977, .y = 103, .width = 36, .height = 615, .srcX = 2, .srcY = 2,
                          .steps = scrollRange_, .texture = kSheet},
                         kTrack, 7);
    // Starts at the newest message; must come before Draw, which reads the slider.
    g_Ui.SetSliderValue(kScrollBarId, 0);
    const ButtonSpec buttons[] = {
        {.id = kCloseId, .x = 977, .y = 11, .width = 36, .height = 36, .srcX = 2, .srcY = 619, .texture = kSheet},
        {.id = kScrollUpId, .x = 977, .y = 64, .width = 36, .height = 36, .srcX = 40, .srcY = 619, .texture = kSheet},
        {.id = kScrollDownId, .x = 977, .y = 721, .width = 36, .height = 36, .srcX = 78, .srcY = 619,
         .texture = kSheet},
    };
    for (const ButtonSpec& b : buttons) g_Ui.CreateButton(b);
    g_Ui.Update(-1);
    Draw();
}

int TUBacklog::ScrolledLines() {
    const int lines = g_Ui.GetSliderValue(kScrollBarId) * linesPerStep_;
    // The rounded-up step can overshoot: 100 steps of 3 give 300, held to the 250 hidden lines.
    return std::clamp(lines, 0, std::max(totalLines_ - kVisibleLines, 0));
}

void TUBacklog::Draw() {
    for (int g = kFirstTextGroup; g <= kLastTextGroup; ++g) g_Font.ClearText(g);
    g_Font.ClearText(TUFontControl::kRubyGroup);
    // Removes the old replay buttons while the scroll bar and the three fixed buttons stay.
    for (int id = 0; id <= kLastUiId; ++id) g_Ui.Remove(id);
    const int s = ScrolledLines();
    // Skip the entries scrolled out below the bottom; the last one skipped
    // may still show its upper lines.
    lineCounter_ = 0;
    int next = 0;
    while (next < entryCount_ && lineCounter_ < s) Measure(next++);
    int hiddenLines = 0;
    firstShown_ = 0;
    if (next > 0) {
        firstShown_ = next - 1;
        const int d = std::max(lineCounter_ - s, 0);
        // Part of the last skipped entry that lies below the bottom. With s = 5 and entries of 3
        // and 4 lines, the counter stops at 7, d is 2, and entry 1 has 4 - 2 = 2 lines hidden.
        hiddenLines = d < measuredLines_ ? measuredLines_ - d : d;
    }
    // Collect what fits the screen.
    lineCounter_ = 0;
    int shown = 0;
    int above = 0;  // lines of the entries collected before
    // The hidden lines take no room on the screen, so they are added to the 15 that have to be
    // filled.
    for (int i = firstShown_; i < entryCount_ && shown < kShownLimit && lineCounter_ < kVisibleLines + hiddenLines;
         ++i, ++shown) {
        const int count = Measure(i);
        // Indexed by place on the screen, not by entry.
        lineCounts_[size_t(shown)] = count;
        if (NonEmpty(entries_[size_t(i)].voice)) {
            // With nothing hidden, a first block of 3 lines gives 723 - 4 * 38 = 571.
            PlaceReplayButton(i, kBlockBottom + kReplayButtonDrop + kLineHeight * (hiddenLines - above - count - 1));
        }
        above += count;
    }
    endEntry_ = firstShown_ + shown;
    // Draw, newest first, each block above the one before.
    float top = float(kBlockBottom + kLineHeight * hiddenLines);
    for (int k = 0; k < shown; ++k) {
        const int count = lineCounts_[size_t(k)];
        top -= float(count * kLineHeight);
        const int limit = k == 0 ? count - hiddenLines : 0;
        // A wholly hidden block must be skipped here, because a limit of 0 tells DrawEntry to draw
        // every line.
        if (k == 0 && limit <= 0) continue;
        // Only the oldest block shown can run past the top, so it alone gets the clip.
        DrawEntry(firstShown_ + k, kFirstTextGroup + k, top, limit, k == shown - 1 ? kTopClip : 0);
    }
}

void TUBacklog::PlaceReplayButton(int entry, int y) {
    // No button when it would overlap the screen's upper or lower edge area; both bounds are
    // excluded.
    if (y <= kReplayTop || y >= kReplayBottom) return;
    // The caller has checked that the entry has a voice, which is dereferenced here. The entry
    // index serves as the id and is what PlayVoice takes.
    g_Ui.CreateButton({.id = entry, .x = 30, .y = float(y), .width = 26, .height = 26, .srcX = 2, .srcY = 695,
                       .texture = kSheet, .userValue = entry,
                       .userText = entries_[size_t(entry)].voice->c_str()});
}

void TUBacklog::Close() {
    for (int g = kFirstTextGroup; g <= kLastTextGroup; ++g) g_Layers.DeleteGroup(g);
    // Its ruby went into the message line's group, which is drawn again only
    // when there is a line to show (not over choices).
    g_Font.ClearText(TUFontControl::kRubyGroup);
    g_Layers.DeleteGroup(kGroupBacklog);
    g_SysMain.FreeThumbnails();
}

void TUBacklog::PlayVoice(int entry) {
    // Ids of the other controls, such as 151, fall outside the entries and are ignored.
    if (entry < 0 || entry >= kEntryCount) return;
    const BacklogEntry& e = entries_[size_t(entry)];
    if (NonEmpty(e.voice)) playlink::PlayVoice(e.voice->c_str());
}
