#include <cstring>
#include <filesystem>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/TU2DLayerControl.h"
#include "screens/TUStageLoad.h"
#include "screens/TUStageSave.h"

namespace {

class SaveLoadTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"pSave", "pLoad", "pSaveButton", "pLoadButton", "bg_test"}) {
            WritePicture(name, 1024, 1024);
        }
        save_ = static_cast<TUStageSave*>(&UseRealStage(kStageSave));
        load_ = static_cast<TUStageLoad*>(&UseRealStage(kStageLoad));
        TUStageSLBase::SetPage(0);
        for (int s = 0; s < kSaveSlotCount; ++s) g_Save.ClearSlot(s);
        g_Save.ResetState();
        std::strcpy(g_Save.GetData()->fullCg, "bg_test");
        g_Config.GetData()->lastSlot = -1;
        g_SysMain.SetStage(kStagePlay);
    }
    // Opens a screen from the play stage (or another from code) and runs
    // its first frames.
    void Open(int stage, int from = kStagePlay) {
        g_SysMain.ChangeStage(stage, from, true);
        Frames(32);
    }
    // The centre of a page slot's frame and of its delete button.
    static std::pair<int, int> Frame(int i) { return {167 + 230 * (i % 4), 349 + 220 * (i / 4)}; }
    static std::pair<int, int> Delete(int i) { return {195 + 230 * (i % 4), 437 + 220 * (i / 4)}; }
    void ClickFrame(int i) { ClickAt(Frame(i).first, Frame(i).second); }
    void ClickDelete(int i) { ClickAt(Delete(i).first, Delete(i).second); }
    // Stores a used record straight into the table and the file.
    void StoreRecord(int slot, uint16_t year = 2012) {
        g_Save.GetData()->localFlags[0] = slot;
        ASSERT_TRUE(g_Save.SaveSlot(slot));
        g_Save.GetRecords()[slot].year = year;
    }
    // Layers of group 118 cut from the sheet at a source row.
    std::vector<const LayerRecord*> Glyphs(uint32_t srcY) {
        std::vector<const LayerRecord*> out;
        for (uint32_t n = 2620; n < 2800; ++n) {
            const LayerRecord& r = g_Layers.GetLayer(n);
            if (r.inUse && r.group == 118 && r.srcY == srcY) out.push_back(&r);
        }
        return out;
    }
    // Notches far enough apart for each to act (a held code repeats slower).
    void Wheel(float notch, int count) {
        for (int k = 0; k < count; ++k) {
            Window().TurnWheel(notch);
            Pump();
            Frames(450);
        }
    }
    const UiElement* Button(int id) {
        for (int i = 0; i < g_Ui.GetCount(); ++i) {
            const UiElement& e = g_Ui.GetElement(i);
            if (e.inUse && !e.isPart && e.id == id) return &e;
        }
        return nullptr;
    }
    bool HasButton(int id) { return Button(id) != nullptr; }
    bool TabOn(int page) { return Button(page) && Button(page)->toggle == 1; }

    TUStageSave* save_ = nullptr;
    TUStageLoad* load_ = nullptr;
};

}  // namespace

TEST_F(SaveLoadTest, SavingIntoAnEmptySlotAsksNothingAndRecordsTheLastSlot) {
    g_Config.GetData()->confirm = 1;
    Open(kStageSave);
    ASSERT_EQ(save_->GetStateWord(), TUStageSLBase::kIdle);
    ASSERT_NE(g_SysMain.GetThumbnail(), nullptr);  // captured on the way in
    ClickFrame(2);
    EXPECT_EQ(save_->GetStateWord(), TUStageSLBase::kSaveDue);
    Frames(16);
    EXPECT_EQ(save_->GetStateWord(), TUStageSLBase::kIdle);
    EXPECT_TRUE(g_Save.IsUsed(2));
    EXPECT_EQ(g_Config.GetData()->lastSlot, 2);
    EXPECT_TRUE(std::filesystem::exists(PathOf("cg/pSaveThumb002.png")));
    // The slot now shows its thumbnail, number plate, digits and date.
    EXPECT_EQ(Glyphs(718).size(), 1u);
    EXPECT_EQ(Glyphs(700).size(), 3u);
    EXPECT_EQ(Glyphs(765).size(), 18u);
}

TEST_F(SaveLoadTest, OverwritingAsksWithRowFiveAndShowsTheNoticeBeforeSaving) {
    StoreRecord(1);
    for (uint8_t confirm : {1, 0}) {
        g_Config.GetData()->confirm = confirm;
        Open(kStageSave);
        ClickFrame(1);
        if (confirm) {
            EXPECT_EQ(save_->GetStateWord(), TUStageSLBase::kOverwriteAsk);
            EXPECT_EQ(g_SystemBox.GetMessage(), 5);
            ClickAt(445, 411);  // yes
        }
        EXPECT_EQ(save_->GetStateWord(), TUStageSLBase::kSaveDue) << int(confirm);
        EXPECT_TRUE(g_Layers.GetLayer(2304).inUse);
        Frames(16);
        EXPECT_FALSE(g_Layers.GetLayer(2304).inUse);
        EXPECT_EQ(g_Config.GetData()->lastSlot, 1);
        g_Config.GetData()->lastSlot = -1;
        // Back to play as the stage switch leaves the save screen: reset, so
        // it builds its buttons again when entered.
        save_->SetState(0);
        g_SysMain.SetStage(kStagePlay);
    }
}

TEST_F(SaveLoadTest, AFailedSaveLeavesTheLastSlotAndTheSlotAsTheyWere) {
    Open(kStageSave);
    std::filesystem::create_directory(PathOf("brw_save.dat"));  // the rename cannot replace it
    ClickFrame(0);
    Frames(16);
    EXPECT_FALSE(g_Save.IsUsed(0));
    EXPECT_EQ(g_Config.GetData()->lastSlot, -1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("cg/pSaveThumb000.png")));
}

TEST_F(SaveLoadTest, DeleteAndClearAllActOnTheFileAndTheLastSlot) {
    g_Config.GetData()->confirm = 0;
    for (int s : {0, 1, 80, 81, 95}) StoreRecord(s);
    g_Config.GetData()->lastSlot = 1;
    Open(kStageSave);
    ClickDelete(5);  // an empty frame: nothing
    ClickDelete(0);
    EXPECT_FALSE(g_Save.IsUsed(0));
    EXPECT_EQ(g_Config.GetData()->lastSlot, 1);
    ClickDelete(1);
    EXPECT_FALSE(g_Save.IsUsed(1));
    EXPECT_EQ(g_Config.GetData()->lastSlot, -1);
    ASSERT_TRUE(g_Save.ReadFile());
    EXPECT_TRUE(g_Save.IsUsed(80));

    g_Config.GetData()->lastSlot = 80;
    ClickAt(866, 56);  // clear all
    ASSERT_TRUE(g_Save.ReadFile());
    for (int s : {80, 81, 95}) EXPECT_FALSE(g_Save.IsUsed(s)) << s;
    EXPECT_EQ(g_Config.GetData()->lastSlot, -1);
    EXPECT_TRUE(Glyphs(718).empty());
}

TEST_F(SaveLoadTest, DeleteAsksWithRowEightAndNoKeepsTheSlot) {
    g_Config.GetData()->confirm = 1;
    StoreRecord(0);
    Open(kStageSave);
    ClickDelete(0);
    EXPECT_EQ(g_SystemBox.GetMessage(), 8);
    Key(kInputWheelDown);  // no paging while the box is open
    EXPECT_EQ(TUStageSLBase::GetPage(), 0);
    ClickAt(597, 411);  // no
    EXPECT_EQ(save_->GetStateWord(), TUStageSLBase::kIdle);
    EXPECT_TRUE(g_Save.IsUsed(0));
}

TEST_F(SaveLoadTest, SlotNumbersDatesAndPagesAsTheFramesShowThem) {
    StoreRecord(24, 2099);
    Open(kStageSave);
    EXPECT_TRUE(Glyphs(700).empty());
    Wheel(-1, 3);  // wheel down: pages 2, 3, 4
    ASSERT_EQ(TUStageSLBase::GetPage(), 3);
    const auto digits = Glyphs(700);
    ASSERT_EQ(digits.size(), 3u);
    // 025 reading upwards: hundreds lowest.
    const uint32_t expected[3][2] = {{254, 379}, {254 - 56, 363}, {254 - 140, 347}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(digits[k]->srcX, expected[k][0]);
        EXPECT_EQ(digits[k]->y, static_cast<float>(expected[k][1]));
        EXPECT_EQ(digits[k]->x, 48.0f);
    }
    // The year: 2, 0, then 9 and 9.
    const auto date = Glyphs(765);
    ASSERT_EQ(date.size(), 18u);
    EXPECT_EQ(date[2]->srcX, uint32_t(146 - 16 * 9));
    EXPECT_EQ(date[4]->srcX, 178u);  // date separator
    // Wheel paging wraps both ways; the tab follows.
    Wheel(1, 5);
    EXPECT_EQ(TUStageSLBase::GetPage(), 8);
    Wheel(-1, 2);
    EXPECT_EQ(TUStageSLBase::GetPage(), 0);
    EXPECT_TRUE(TabOn(0));
    EXPECT_FALSE(TabOn(9));
}

TEST_F(SaveLoadTest, ThePageIsSharedAndTheSwitchFollowsThePreviousStage) {
    Open(kStageSave);
    ClickAt(199 + 51 * 4 + 25, 56);  // the tab of page 5
    EXPECT_EQ(TUStageSLBase::GetPage(), 4);
    EXPECT_FALSE(HasButton(TUStageSLBase::kAutoSaveButton));
    Key('L');
    EXPECT_TRUE(FramesUntil(kStageLoad, 500));
    EXPECT_EQ(load_->GetPrevStage(), uint32_t(kStagePlay));
    Frames(16);
    EXPECT_TRUE(HasButton(TUStageSLBase::kAutoSaveButton));
    EXPECT_TRUE(HasButton(TUStageSLBase::kSwitch));
    EXPECT_TRUE(TabOn(4));

    Key(kVkEscape);
    ASSERT_TRUE(FramesUntil(kStagePlay, 500));
    // From the title the load screen has no way to the save screen.
    g_SysMain.SetStage(kStageTitle);
    Open(kStageLoad, kStageTitle);
    EXPECT_FALSE(HasButton(TUStageSLBase::kSwitch));
    Key('S');
    Frames(300);
    EXPECT_EQ(g_SysMain.GetStage(), kStageLoad);
    Key(kVkEscape);
    EXPECT_TRUE(FramesUntil(kStageTitle, 500));
}

TEST_F(SaveLoadTest, LoadingAUsedSlotLeavesWithItAndAnEmptyOneDoesNothing) {
    UseScenario("Label start\nはじまり。\n");
    g_Save.GetData()->resumeOffset = 8;
    StoreRecord(6);
    g_Save.GetRecords()[3].used = 2;  // neither drawn nor loaded
    g_SysMain.SetStage(kStageTitle);
    Open(kStageLoad, kStageTitle);
    ClickFrame(3);
    ClickFrame(0);
    EXPECT_EQ(load_->GetStateWord(), TUStageSLBase::kIdle);
    ClickFrame(6);
    EXPECT_EQ(load_->GetStateWord(), TUStageSLBase::kLeaving);
    EXPECT_EQ(g_SysMain.GetPendingLoad(), 6);
    EXPECT_TRUE(FramesUntil(kStagePlay, 500));
    EXPECT_EQ(g_Save.GetData()->localFlags[0], 6);
}
