#pragma once
// What the save and the load screen share: ten page tabs of eight slot
// frames with their delete buttons, clear-all and back, the drawing of every
// used slot (thumbnail, date, number, caption) and of the auto-save and
// quick-save records above the pages, and the confirmed actions on the save
// file.
#include <cstdint>
#include <string>

#include "screens/TUStage.h"

class TUStageSLBase : public TUStage {
public:
    enum SLState : int32_t {
        kEnter = 0,
        kIdle = 1,
        kClearAllAsk = 2,
        kOverwriteAsk = 3,
        kDeleteAsk = 4,
        kSaveDue = 5,
        kLeaving = 6,
    };
    // Button ids.
    static constexpr int kFirstTab = 0;
    static constexpr int kPageCount = 10;
    static constexpr int kFirstDelete = 13;
    static constexpr int kAutoSaveButton = 23;
    static constexpr int kQuickSaveButton = 24;
    static constexpr int kFirstFrame = 25;
    static constexpr int kSlotsPerPage = 8;
    static constexpr int kClearAll = 35;
    static constexpr int kSwitch = 36;
    static constexpr int kBack = 37;

    TUStageSLBase(const char* background, const char* buttons);

    void Init() override { state_ = kEnter; }
    // The screen's own buttons first, then those both screens have.
    void Build() override;
    void OnMouseMove() override;
    void OnInput(uint32_t code) override;

    // Leave to the previous stage; act on the hovered button; save into a
    // record (the save screen only).
    virtual void Back() = 0;
    void Activate() override;
    virtual void DoSlot(int) {}

    void DrawSlots();
    void OnConfirmed();

    // The page both screens show, 0-9.
    static int GetPage() { return page_; }
    static void SetPage(int page) { page_ = page; }
    int GetTarget() const { return target_; }
    // The record a frame or delete button of the current page stands for.
    static int RecordAt(int position) { return page_ * kSlotsPerPage + position; }

protected:
    // The first frame of a visit: buttons, background, cover, slots.
    void Enter();
    void ReturnToPrev(int from);
    // The other screen, by the screen's own rule.
    virtual bool CanSwitch() const = 0;
    virtual uint32_t SwitchKey() const = 0;
    virtual void GoOther() = 0;
    virtual void BuildOwnButtons() = 0;
    void CreateSwitchButton();
    // The screen's own buttons: frames, and the records above the pages.
    virtual void OnSlotButton(int id) = 0;
    const char* Sheet() const { return buttons_.c_str(); }
    // Leaving for the other screen.
    void SwitchTo(int stage, int from);
    // Asks (or, with boxes off, acts at once) before the action of a state.
    void Confirm(uint32_t message, int32_t state);

    int32_t target_ = -1;

private:
    void OnKey();
    void TurnPage(int delta);
    void DeleteAt(int position);

    // Slot drawing.
    void DrawSpecialRecord(int record, float dx);
    void DrawPageSlot(int record, int column, int row);
    void DrawThumbnail(int record, float x, float y);
    void DrawCaption(int record, float x, float y, int width, int fontWidth, int fontHeight);
    void PlaceGlyph(float x, float y, uint32_t width, uint32_t height, uint32_t srcX, uint32_t srcY);
    void DrawDigit(int digit, float x, float y);
    void DrawDateDigit(int digit, float x, float y);
    void DrawNumberDigit(int digit, float x, float y);
    // Ten glyphs of a date reading upwards in a column, or eight of a time.
    void DrawDateColumn(const int* digits, int count, float x, float y);

    static int page_;
    std::string background_;
    std::string buttons_;
    int32_t pictureCount_ = 0;
};
