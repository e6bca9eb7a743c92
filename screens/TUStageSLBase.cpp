/*
 * Runs the tabs, slot pictures and confirmed actions that two screens share, leaving their
 * differences to virtual methods. Input enters at OnInput and goes either to an open yes/no box or
 * to OnKey, which ends in Activate for clicks. Activate sorts the clicked id by range; an action
 * that needs a question goes through Confirm, and OnConfirmed then picks the work by state_ and,
 * for a delete, target_. After a change to the records or the page, DrawSlots throws away the slot
 * pictures and captions and draws them anew from g_Save. page_ is static, so it belongs to both
 * screens at once, and each construction sets it back to 0.
 */
#include "screens/TUStageSLBase.h"

#include "app/Globals.h"
#include "app/InputCodes.h"
#include "graphics/PictureLayer.h"
#include "app/TUInputControl.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontControl.h"
#include "graphics/TUTextureControl.h"
#include "platform/Glyphs.h"
#include "scenario/TUSceSystem.h"
#include "screens/StageLayers.h"

namespace {

constexpr int kSlotGroup = 118;
constexpr int kCaptionGroup = 10;
// Slot pictures count upwards from here. A full page takes 2 x 19 pictures for the two special
// records and 8 x 23 for the slots, 222 in all, so they end at 2841 and stay below the caption
// layers.
constexpr uint32_t kFirstSlotLayer = 2620;
constexpr uint32_t kFirstCaptionLayer = 3500;
constexpr uint32_t kNoticeLayer = 2304;
constexpr uint32_t kCoverMs = 300;
// Index into a record's localFlags; the value there is the scene number whose title becomes the
// caption.
constexpr int kSceneFlag = 7;
// Clear-all runs over records 0-99, past the 80 that ten pages of eight can reach.
constexpr int kClearedRecords = 100;
// Message rows of the yes/no box.
constexpr uint32_t kClearAllRow = 7;
constexpr uint32_t kDeleteRow = 8;
// Glyph codes beside the digits 0-9.
constexpr int kTimeSeparator = -1;
// Both separators are negative so that they go through the same source formulas as digits; see
// DrawDigit.
constexpr int kDateSeparator = -2;

// Positions run left to right, four to a row: position 5 is column 1, row 1.
int Column(int position) { return position % 4; }
int Row(int position) { return position / 4; }

}  // namespace

int TUStageSLBase::page_ = 0;

TUStageSLBase::TUStageSLBase(const char* background, const char* buttons)
    : background_(background), buttons_(buttons) {
    ResetHover();
    page_ = 0;
}

// ---- buttons ----------------------------------------------------------------

void TUStageSLBase::CreateSwitchButton() {
    g_Ui.CreateButton({.id = kSwitch, .x = 454, .y = 687, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = 258, .srcY = 158,
                       .texture = Sheet()});
}

// Safe to repeat only because old hit areas and buttons go first; otherwise the same ids would be
// created twice. The tab of page_ is made switched on, so a rebuild keeps the page.
void TUStageSLBase::Build() {
    g_Input.ClearHitAreas();
    g_Ui.RemoveAll();
    BuildOwnButtons();
    const char* sheet = Sheet();
    for (int n = 0; n < kPageCount; ++n) {
        g_Ui.CreateButton({.id = kFirstTab + n, .x = 199.0f + 51 * n, .y = 31, .width = 50, .height = 50,
                           .srcX = 2.0f + 52 * n, .srcY = 2, .texture = sheet, .toggle = n == page_ ? 1 : 0,
                           .radioGroup = 0});
    }
    g_Ui.Update(-1);
    g_Ui.CreateButton({.id = kClearAll, .x = 739, .y = 31, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = 2, .srcY = 158,
                       .texture = sheet});
    g_Ui.CreateButton({.id = kBack, .x = 739, .y = 687, .width = kWideButtonWidth, .height = kWideButtonHeight, .srcX = 514, .srcY = 158,
                       .texture = sheet});
    // Every position gets a frame and a delete button, used or not; DeleteAt and OnSlotButton deal
    // with empty records. Position 5 gives frame 30 at (304, 466) and delete button 18 at (373,
    // 651).
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const float c = static_cast<float>(Column(i)), r = static_cast<float>(Row(i));
        g_Ui.CreateButton({.id = kFirstFrame + i, .x = 74 + 230 * c, .y = 246 + 220 * r, .width = 186,
                           .height = 206, .srcX = 448, .srcY = 314, .texture = sheet});
        g_Ui.CreateButton({.id = kFirstDelete + i, .x = 143 + 230 * c, .y = 431 + 220 * r, .width = 105,
                           .height = 13, .srcX = 2, .srcY = 670, .texture = sheet});
    }
}

void TUStageSLBase::Enter() {
    OpenScreen(background_.c_str(), kCoverMs, kIdle);
    DrawSlots();
}

// kLeaving makes OnInput and OnMouseMove return at once, so nothing more is handled here after the
// buttons are gone. The key is cleared so that the one that led out is not left in g_Input.
void TUStageSLBase::ReturnToPrev(int from) {
    g_SysMain.ChangeStage(static_cast<int>(prevStage_), from, false);
    state_ = kLeaving;
    g_Ui.RemoveAll();
    g_Input.ClearKey();
}

// Like ReturnToPrev, but also forgets the hovered button, which has just been removed, and the
// mouse state.
void TUStageSLBase::SwitchTo(int stage, int from) {
    g_SysMain.ChangeStage(stage, from, false);
    state_ = kLeaving;
    g_Ui.RemoveAll();
    ResetHover();
    g_Input.ClearKey();
    g_Input.ResetMouse();
}

// ---- input --------------------------------------------------------------------

void TUStageSLBase::OnMouseMove() {
    if (state_ == kLeaving) return;
    TrackMouse();
}

void TUStageSLBase::OnInput(uint32_t code) {
    if (state_ == kLeaving) return;
    g_Input.SetKey(code);
    g_Input.UpdateRepeat();
    // The range test needs the three ask states to stay next to each other in SLState; a new
    // question belongs between kClearAllAsk and kDeleteAsk.
    if (state_ >= kClearAllAsk && state_ <= kDeleteAsk) {
        OnBoxKey(code, kIdle);
    } else {
        OnKey();
    }
}

void TUStageSLBase::OnKey() {
    const uint32_t key = g_Input.GetKey();
    switch (key) {
    case kInputWheelUp: TurnPage(-1); break;
    case kInputWheelDown: TurnPage(1); break;
    case kInputLeftButton: case kVkReturn: Activate(); break;
    case kInputRightButton: case kVkEscape: Back(); break;
    // The arrow keys are named only to keep them from the default branch and its PickUnderMouse.
    case kVkLeft: case kVkUp: case kVkRight: case kVkDown: break;
    default:
        if (SwitchScreenMode(key)) break;
        // The switch key is used up even when CanSwitch refuses, so it does not fall through to
        // PickUnderMouse.
        if (key == SwitchKey()) {
            if (CanSwitch()) GoOther();
            break;
        }
        PickUnderMouse();
        break;
    }
}

void TUStageSLBase::TurnPage(int delta) {
    // kPageCount is added because % keeps the sign of a negative number: from page 0 with delta -1
    // this gives 9 % 10 = 9, and from page 9 with delta 1 it gives 20 % 10 = 0.
    page_ = (page_ + delta + kPageCount) % kPageCount;
    g_Ui.Click(kFirstTab + page_);
    DrawSlots();
    g_Ui.Update(-1);
    g_Input.ClearKey();
    prevSelected_ = -1;
}

// A false result from ConfirmBox means no answer will follow, so the action runs here. OnConfirmed
// reads state_ and target_, so a caller must set target_ before this call.
void TUStageSLBase::Confirm(uint32_t message, int32_t state) {
    if (!ConfirmBox(message, state)) OnConfirmed();
}

void TUStageSLBase::Activate() {
    const int id = ClickHovered();
    if (id < 0) return;
    if (id >= kFirstTab && id < kFirstTab + kPageCount) {
        // A click on the tab of the page already shown draws nothing anew.
        if (id - kFirstTab != page_) {
            page_ = id - kFirstTab;
            DrawSlots();
        }
    } else if (id >= kFirstDelete && id < kFirstDelete + kSlotsPerPage) {
        DeleteAt(id - kFirstDelete);
    } else if (id == kClearAll) {
        Confirm(kClearAllRow, kClearAllAsk);
    } else if (id == kSwitch) {
        GoOther();
    } else if (id == kBack) {
        Back();
    } else if (id == kHitYes) {
        // The box goes before the action, while state_ still names the question that was answered.
        g_SystemBox.Clear();
        OnConfirmed();
    } else if (id == kHitNo) {
        CloseBox(kIdle);
    } else {
        OnSlotButton(id);
    }
}

// Takes a position of 0-7 on the current page; on page 2, position 3 is record 19. Empty records
// are ignored without a question.
void TUStageSLBase::DeleteAt(int position) {
    const int record = RecordAt(position);
    if (!g_Save.IsUsed(record)) return;
    target_ = record;
    Confirm(kDeleteRow, kDeleteAsk);
}

// ---- confirmed actions -------------------------------------------------------------

void TUStageSLBase::OnConfirmed() {
    SystemRecord& config = *g_Config.GetData();
    switch (state_) {
    case kClearAllAsk:
        for (int s = 0; s < kClearedRecords; ++s) g_Save.ClearSlot(s);
        // The file is written once after the loop, not once for each record.
        g_Save.WriteFile();
        // The last saved slot no longer exists, and -1 names none.
        config.lastSlot = -1;
        g_Config.Save();
        DrawSlots();
        break;
    case kOverwriteAsk:
        // Only the notice is shown here; the save itself waits for a later Run that finds
        // kSaveDue. The notice is in kSlotGroup, so the DrawSlots after the save removes it.
        ShowStagePicture({.layer = kNoticeLayer, .texture = background_.c_str(), .x = 371, .y = 378, .width = 490,
                          .height = 50, .srcX = 2, .srcY = 770, .group = kSlotGroup});
        state_ = kSaveDue;
        Refresh();
        // Returning here skips the kIdle below, which would cancel the save.
        return;
    case kDeleteAsk:
        // The comparison must come before target_ is set to -1, and the config is saved along with
        // the file so that both agree about the deleted slot.
        if (config.lastSlot == target_) config.lastSlot = -1;
        g_Save.ClearSlot(target_);
        target_ = -1;
        g_Save.WriteFile();
        g_Config.Save();
        DrawSlots();
        break;
    default:
        break;
    }
    state_ = kIdle;
    Refresh();
}

// ---- slot drawing -------------------------------------------------------------

void TUStageSLBase::DrawSlots() {
    g_Layers.DeleteGroup(kSlotGroup);
    g_Font.ClearText(kCaptionGroup);
    // Layers are handed out by this count, so it may restart only once the old group is deleted.
    pictureCount_ = 0;
    DrawSpecialRecord(kAutoSaveSlot, 0);
    DrawSpecialRecord(kQuickSaveSlot, 460);
    for (int i = 0; i < kSlotsPerPage; ++i) {
        if (g_Save.IsUsed(RecordAt(i))) DrawPageSlot(RecordAt(i), Column(i), Row(i));
    }
}

void TUStageSLBase::PlaceGlyph(float x, float y, uint32_t width, uint32_t height, uint32_t srcX, uint32_t srcY) {
    ShowStagePicture({.layer = kFirstSlotLayer + static_cast<uint32_t>(pictureCount_++), .texture = buttons_.c_str(),
                      .x = x, .y = y, .width = width, .height = height, .srcX = srcX, .srcY = srcY,
                      .group = kSlotGroup});
}

void TUStageSLBase::DrawThumbnail(int record, float x, float y) {
    const std::string name = SlotThumbnailName(record);
    // A slot whose thumbnail could not be written shows its frame empty.
    if (!g_Textures.ImageExists(name.c_str())) {
        // The layer is skipped, not reused, so the pictures that follow get the same numbers with
        // or without a thumbnail.
        ++pictureCount_;
        return;
    }
    ShowStagePicture({.layer = kFirstSlotLayer + static_cast<uint32_t>(pictureCount_++), .texture = name.c_str(),
                      .x = x, .y = y, .width = 160, .height = 120, .group = kSlotGroup});
}

// Digits lie left to right on the sheet, 12 apart: 0 at 26 and 9 at 134. The separators come
// before them, -1 at 14 and -2 at 2.
void TUStageSLBase::DrawDigit(int digit, float x, float y) {
    PlaceGlyph(x, y, 10, 18, static_cast<uint32_t>(26 + 12 * digit), 775);
}

// These glyphs lie the other way round, 16 apart: 9 at 2, 0 at 146, then the separators -1 at 162
// and -2 at 178.
void TUStageSLBase::DrawDateDigit(int digit, float x, float y) {
    PlaceGlyph(x, y, 14, 8, static_cast<uint32_t>(146 - 16 * digit), 765);
}

// Also in reverse order, 28 apart, with 9 at 2 and 0 at 254.
void TUStageSLBase::DrawNumberDigit(int digit, float x, float y) {
    PlaceGlyph(x, y, 26, 16, static_cast<uint32_t>(254 - 28 * digit), 700);
}

namespace {

// 2, 0, year, month and day digits with their separators.
void DateDigits(const PlayStateRecord& r, int* out) {
    // Only the last two digits of the year are taken and the century is fixed, so 2024 and 24 both
    // give 2, 0, 2, 4. The caller's array must hold ten values, and eight for TimeDigits.
    const int digits[10] = {2, 0, r.year / 10 % 10, r.year % 10, kDateSeparator, r.month / 10 % 10, r.month % 10,
                            kDateSeparator, r.day / 10 % 10, r.day % 10};
    std::copy(digits, digits + 10, out);
}

void TimeDigits(const PlayStateRecord& r, int* out) {
    const int digits[8] = {r.hour / 10 % 10, r.hour % 10, kTimeSeparator, r.minute / 10 % 10, r.minute % 10,
                           kTimeSeparator, r.second / 10 % 10, r.second % 10};
    std::copy(digits, digits + 8, out);
}

}  // namespace

void TUStageSLBase::DrawDateColumn(const int* digits, int count, float x, float y) {
    for (int k = 0; k < count; ++k) DrawDateDigit(digits[k], x, y - 8.0f * k);
}

// dx moves the whole block, which is how one layout serves both records. An empty record draws
// nothing.
void TUStageSLBase::DrawSpecialRecord(int record, float dx) {
    if (!g_Save.IsUsed(record)) return;
    const PlayStateRecord& r = g_Save.GetRecords()[record];
    DrawThumbnail(record, 87 + dx, 99);
    int date[10], time[8];
    DateDigits(r, date);
    TimeDigits(r, time);
    for (int k = 0; k < 10; ++k) DrawDigit(date[k], 262 + dx + 10.0f * k, 193);
    for (int k = 0; k < 8; ++k) DrawDigit(time[k], 382 + dx + 10.0f * k, 193);
    DrawCaption(record, 260 + dx, 144, 200, 10, 20);
}

void TUStageSLBase::DrawPageSlot(int record, int column, int row) {
    const float cx = 230.0f * column, ry = 220.0f * row;
    DrawThumbnail(record, 87 + cx, 259 + ry);
    PlaceGlyph(48 + cx, 397 + ry, 26, 45, 2, 718);
    // Slots are numbered from 1 with leading zeros, so record 0 shows 001 and record 79 shows 080.
    // The hundreds stand lowest, so the number reads upwards.
    const int number = record + 1;
    DrawNumberDigit(number / 100 % 10, 48 + cx, 379 + ry);
    DrawNumberDigit(number / 10 % 10, 48 + cx, 363 + ry);
    DrawNumberDigit(number % 10, 48 + cx, 347 + ry);
    const PlayStateRecord& r = g_Save.GetRecords()[record];
    int date[10], time[8];
    DateDigits(r, date);
    TimeDigits(r, time);
    // The date starts 16 lower than the time because it has two more glyphs of height 8; both
    // columns end at 256 + ry.
    DrawDateColumn(date, 10, 46 + cx, 328 + ry);
    DrawDateColumn(time, 8, 60 + cx, 312 + ry);
    DrawCaption(record, 72 + cx, 414 + ry, 160, 8, 16);
}

void TUStageSLBase::DrawCaption(int record, float x, float y, int width, int fontWidth, int fontHeight) {
    const int scene = g_Save.GetRecords()[record].localFlags[kSceneFlag];
    const char* title = g_SceSystem.GetSceneTitle(scene);
    // A scene without a title leaves the slot without a caption.
    if (!title || !*title) return;
    // One set of buffers serves all captions in turn; what they hold lasts only until the next
    // call.
    static uint16_t codes[kMaxTextChars];
    static char plain[TUFontControl::kPlainSize];
    static GlyphInfo infos[kMaxTextChars];
    TextRequest request;
    TUFontControl::MakeTextRequest(request, {0, 0, 0, 1}, {0, 0, 0, 1}, 1, x, y + static_cast<float>(fontHeight),
                                   static_cast<float>(width), 100, 0, 2, static_cast<float>(fontWidth),
                                   static_cast<float>(fontHeight), 0);
    // Has to come before DrawText, which is given the codes and plain text made from the title.
    g_Font.LayoutText(title, codes, plain, 0, fontWidth);
    g_Font.DrawText(request, codes, kCaptionGroup, plain, infos, width, kFirstCaptionLayer, fontWidth, fontHeight,
                    plat::kFaceMsGothic, 0, 0, 0, 0, 1, 0, 0);
}
