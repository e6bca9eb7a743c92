/*
 * Stores the texts of a choice and puts them up either as a column of text buttons or as two
 * portraits. SetCount must come before AddChoice, because the count limits the accepted indexes
 * and selects the row positions. TUSysMessage::RegisterButtons then calls ShowChoices after making
 * the window buttons, and the list's texts go back through g_Message to be drawn.
 */
#include "scenario/TUSysSelect.h"

#include <algorithm>
#include <cstring>

#include "app/AppGlobals.h"
#include "graphics/GraphicsGlobals.h"
#include "scenario/ScenarioGlobals.h"
#include "app/TUInputControl.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "scenario/MessageMarkup.h"
#include "scenario/SheetLayer.h"
#include "scenario/TUSysMessage.h"

namespace {

// Button tops by the number of choices.
constexpr uint32_t kChoiceTops[TUSysSelect::kMaxChoices][TUSysSelect::kMaxChoices] = {
    {339},
    {141, 327},
    {77, 239, 401},
    {48, 168, 288, 408},
    {18, 128, 238, 348, 458},
};

constexpr char kChoiceSheet[] = "pSelect";
constexpr float kChoiceX = 165;
constexpr int kChoiceWidth = 692, kChoiceHeight = 54;
// Counting bytes suits mixed text: a double-byte character takes 30 pixels, the size DrawTextLine
// draws with.
constexpr int kChoiceTextWidth = 15;  // pixels per byte of a choice text
constexpr float kChoiceTextDrop = 42;

constexpr char kPortraitSheet[] = "pCracterSelec";
constexpr char kStripSheet[] = "pCracterSelectWindow";
constexpr int kPortraitWidth = 302, kPortraitHeight = 430;

// The window buttons that choices switch off.
constexpr int kBacklogButton = 6, kAutoButton = 7;

// The ids match kBacklog and kAuto in TUSysMessage, so the window buttons must be registered
// before this runs.
void SwitchOffWindowToggles() {
    g_Ui.SwitchOff(kBacklogButton);
    g_Ui.SwitchOff(kAutoButton);
    g_Ui.Update(-1);
}

}  // namespace

TUSysSelect::~TUSysSelect() = default;

// The count is kept as given and the records are not cleared, so texts of an earlier choice stay
// until AddChoice replaces them.
void TUSysSelect::SetCount(int count) { count_ = count; }

// A negative count gives 0, and one above kMaxChoices is cut to it, which keeps the index into
// kChoiceTops in range.
int TUSysSelect::GetShownCount() const {
    if (IsCharacterSelect()) return kCharacterChoices;
    return count_ > 0 ? std::min(count_, kMaxChoices) : 0;
}

void TUSysSelect::AddChoice(int index, const char* text) {
    // An accepted index also proves that at least one choice is shown, so the count minus one is a
    // valid table row. The second of three choices gets top 239.
    if (!text || index < 0 || index >= GetShownCount()) return;
    ChoiceRecord& c = choices_[index];
    // The character select places its buttons itself: it has no row height.
    c.y = IsCharacterSelect() ? 0 : kChoiceTops[GetShownCount() - 1][index];
    // Cut on a character boundary so a double-byte character never splits.
    const size_t n = msgtext::FitLength(text, sizeof c.text - 1);
    std::memcpy(c.text, text, n);
    // The length was limited to one byte less than the buffer, so the terminator always fits.
    c.text[n] = '\0';
}

// An index out of range gives the nearest record instead of failing, and that record may hold an
// old text.
const ChoiceRecord& TUSysSelect::GetChoice(int index) const {
    return choices_[std::clamp(index, 0, kRecordCount - 1)];
}

const char* TUSysSelect::GetChoiceText(int index) const { return GetChoice(index).text; }

void TUSysSelect::ShowChoices(bool show) {
    // A negative count means no choice at all. A count of 0 passes, and in the list layout it
    // still switches the toggles off, though no button is made.
    if (!show || count_ < 0) return;
    if (IsCharacterSelect()) {
        ShowCharacterSelect();
        return;
    }
    SwitchOffWindowToggles();
    for (int i = 0; i < GetShownCount(); ++i) {
        ChoiceRecord& c = choices_[i];
        g_Ui.CreateButton({.id = kFirstChoiceId + i, .x = kChoiceX, .y = float(c.y), .width = kChoiceWidth,
                           .height = kChoiceHeight, .srcX = 165, .srcY = 2, .texture = kChoiceSheet});
        // The text is centred on the 1024-pixel screen by its byte length: 20 bytes take 300
        // pixels, so it starts at (1024 - 300) / 2 = 362.
        c.textLength = uint32_t(std::strlen(c.text));
        c.textX = float((1024 - kChoiceTextWidth * int(c.textLength)) / 2);
        c.textY = float(c.y) + kChoiceTextDrop;
        g_Message.DrawTextLine(c.text, c.textX, c.textY);
    }
}

// Clears its own layer group first, so calling it again does not pile up layers. The choice texts
// are not drawn here.
void TUSysSelect::ShowCharacterSelect() {
    g_Layers.DeleteGroup(kChoiceLayerGroup);
    SwitchOffWindowToggles();
    const float alpha = WindowAlpha();
    // Numbers 2310 and 2311 are also the message window and its button panel in TUSysMessage, so
    // the two strips use the same layers as that window but belong to the choice group.
    const SheetLayer layers[] = {
        {2308, kChoiceLayerGroup, kPortraitSheet, 171, 77, kPortraitWidth, kPortraitHeight, 610, 2},
        {2309, kChoiceLayerGroup, kPortraitSheet, 571, 77, kPortraitWidth, kPortraitHeight, 610, 2},
        {2310, kChoiceLayerGroup, kStripSheet, 2, 537, 1022, 196, 2, 2, alpha},
        {2311, kChoiceLayerGroup, kStripSheet, 2, 584, 1022, 40, 2, 199},
    };
    for (const SheetLayer& l : layers) SetSheetLayer(l);
    const float xs[kCharacterChoices] = {161, 561};
    const float srcXs[kCharacterChoices] = {2, 306};
    for (int i = 0; i < kCharacterChoices; ++i) {
        // The buttons lie 10 pixels to the left of and above the portrait layers at x 171 and 571,
        // and use the same ids as list choices, from kFirstChoiceId on.
        g_Ui.CreateButton({.id = kFirstChoiceId + i, .x = xs[i], .y = 67, .width = kPortraitWidth,
                           .height = kPortraitHeight, .srcX = srcXs[i], .srcY = 2, .texture = kPortraitSheet});
    }
}

// Only the hit rectangles are disabled; layers, drawn texts and stored records are left as they
// are.
void TUSysSelect::RemoveButtons() {
    for (int id = kFirstChoiceId; id <= kFirstChoiceId + kMaxChoices; ++id) g_Input.DisableHitRect(id);
}
