#include <cstring>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "screens/TUStageTitle.h"

namespace {

class SaveRoundTripTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UseDemo();
        for (const char* name : {"pSave", "pSaveButton", "pLoad", "pLoadButton"}) WritePicture(name, 1024, 1024);
        for (int id : {kStageLogo, kStageTitle, kStagePlay, kStageSave, kStageLoad}) UseRealStage(id);
        for (int s = 0; s < kSaveSlotCount; ++s) g_Save.ClearSlot(s);
        g_Config.GetData()->confirm = 0;
        g_SysMain.SetStage(kStageLogo);
    }
    TUStage& Play() { return *g_SysMain.GetStageObject(kStagePlay); }
    // Until the story waits for a click with its text fully shown.
    bool UntilClickWait() {
        for (int t = 0; t < 20000 && Play().GetSubState() != 1; t += 16) Frames(16);
        Frames(3000);
        return Play().GetSubState() == 1;
    }
    plat::Image TextArea() { return Crop(DrawnFrame(), 0, 480, 1024, 288); }
};

}  // namespace

// The whole way a player takes: logo, title, a new game read to its third
// message, saved into slot 3, back to the title, loaded again.
TEST_F(SaveRoundTripTest, ALoadedGameShowsTheSameMessageFlagsAndReadMarks) {
    Frames(200);
    ClickAt(500, 400);
    Frames(32);
    ClickAt(500, 400);
    ASSERT_TRUE(FramesUntil(kStageTitle, 1000));
    Frames(1500);
    ClickAt(228, 82);  // new game
    ASSERT_TRUE(FramesUntil(kStagePlay, 1000));
    ASSERT_TRUE(UntilClickWait());
    for (int k = 0; k < 2; ++k) {
        ClickAt(500, 300);
        ASSERT_TRUE(UntilClickWait());
    }
    const plat::Image shown = TextArea();
    const PlayStateRecord before = *g_Save.GetData();
    std::vector<uint8_t> readMarks(g_Config.GetData()->readMarks, g_Config.GetData()->readMarks + kReadMarkCount);
    ASSERT_NE(std::count(readMarks.begin(), readMarks.end(), 1), 0);

    Key('S');
    ASSERT_TRUE(FramesUntil(kStageSave, 1000));
    Frames(400);
    ClickAt(857, 349);  // the fourth frame: record 3
    Frames(100);
    ASSERT_TRUE(g_Save.IsUsed(3));
    EXPECT_TRUE(std::filesystem::exists(PathOf("cg/pSaveThumb003.png")));
    Key(kVkEscape);
    ASSERT_TRUE(FramesUntil(kStagePlay, 1000));
    Frames(200);
    Key('Q');  // back to the title (no box with confirmations off)
    ASSERT_TRUE(FramesUntil(kStageTitle, 1000));
    Frames(500);
    EXPECT_EQ(g_Save.GetData()->localFlags[10], 0);  // the title reset the record

    Key('L');
    ASSERT_TRUE(FramesUntil(kStageLoad, 1000));
    Frames(400);
    ClickAt(857, 349);
    ASSERT_TRUE(FramesUntil(kStagePlay, 1000));
    ASSERT_TRUE(UntilClickWait());
    EXPECT_TRUE(TextArea().argb == shown.argb);
    const PlayStateRecord& after = *g_Save.GetData();
    EXPECT_EQ(std::memcmp(after.localFlags, before.localFlags, sizeof before.localFlags), 0);
    EXPECT_EQ(after.resumeOffset, before.resumeOffset);
    EXPECT_EQ(after.musicTrack, before.musicTrack);
    EXPECT_EQ(std::memcmp(g_Config.GetData()->readMarks, readMarks.data(), readMarks.size()), 0);
    // The comparison sees text: the next message looks different.
    ClickAt(500, 300);
    ASSERT_TRUE(UntilClickWait());
    EXPECT_FALSE(TextArea().argb == shown.argb);
}
