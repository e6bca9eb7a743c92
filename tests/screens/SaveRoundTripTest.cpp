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
        WriteSilentWave("bgm/01.wav");
        for (int id : {kStageLogo, kStageTitle, kStagePlay, kStageSave, kStageLoad}) UseRealStage(id);
        for (int s = 0; s < kSaveSlotCount; ++s) g_Save.ClearSlot(s);
        g_Config.GetData()->confirm = 0;
        g_SysMain.SetStage(kStageLogo);
    }
    // Half a second of 16-bit mono silence as a RIFF WAVE file.
    void WriteSilentWave(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
        const uint32_t rate = 22050, samples = rate / 2, data = samples * 2;
        std::vector<char> bytes;
        auto text = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
        auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) bytes.push_back(char(v >> (8 * k))); };
        auto u16 = [&](uint16_t v) { for (int k = 0; k < 2; ++k) bytes.push_back(char(v >> (8 * k))); };
        text("RIFF"); u32(36 + data); text("WAVE");
        text("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
        text("data"); u32(data);
        bytes.resize(bytes.size() + data, 0);
        WriteBytes(name, bytes);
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
    EXPECT_EQ(before.musicTrack, 1);
    EXPECT_EQ(after.musicTrack, 1);
    EXPECT_EQ(std::memcmp(g_Config.GetData()->readMarks, readMarks.data(), readMarks.size()), 0);
    // The comparison sees text: the next message looks different.
    ClickAt(500, 300);
    ASSERT_TRUE(UntilClickWait());
    EXPECT_FALSE(TextArea().argb == shown.argb);
}
