/*
 * Saves a play state into a slot, restores it through a recorder of the restore steps, and
 * compares the recorded text with the expected sequence. The tests share g_Save: each edits the
 * running record in place, writes it with SaveSlot, then changes or resets the running state
 * before RestoreGame where it has to show what came back. Refused restores are judged by an empty
 * log, an unchanged local flag and the number of message boxes.
 */
#include <cstring>

#include "AppTestSupport.h"
#include "app/RestoreSteps.h"
#include "app/TUSysSave.h"
#include "platform/fake/RecordingMessageBox.h"

namespace {

// Writes each step with its values.
class RecordingSteps : public RestoreSteps {
public:
    // Decides which saved offsets can be resumed: 8 is the first accepted and 999 the last. The
    // 120 from SetUp passes, the 5000 of the refusal test does not.
    bool CanResumeAt(uint32_t offset) override { return offset >= 8 && offset < 1000; }
    void ClearScreen() override { Note("clear"); }
    void RestartMusic(int track) override { Note("music " + std::to_string(track)); }
    void RestartAmbient(int channel, const char* name) override {
        // A channel without a sound arrives with an empty name. It is counted instead of logged,
        // so the expected logs list only the channels that play.
        if (*name) Note("ambient " + std::to_string(channel) + " " + name);
        else ++silentChannels;
    }
    void ShowFullPicture(const char* name, float x, float y) override { Note("full " + Join(name, x, y)); }
    void ShowMiddlePicture(int slot, const char* name, float x, float y) override {
        Note("mid " + std::to_string(slot) + " " + Join(name, x, y));
    }
    void ShowBlurPicture(int slot, const char* name, float x, float y, const BlurRecord& blur) override {
        Note("blur " + std::to_string(slot) + " " + Join(name, x, y) + " " + std::to_string(blur.p1));
    }
    void PlayMovie(const char* path, int loop, int mode) override {
        Note(std::string("movie ") + path + " " + std::to_string(loop) + " " + std::to_string(mode));
    }
    void RefreshFlagWindow() override { Note("flags"); }
    void RunEffect(const EffectRecord& e) override {
        std::string bytes;
        for (uint8_t b : e.bytes) bytes += " " + std::to_string(b);
        Note("effect " + std::to_string(e.kind) + " " + std::to_string(e.duration) + bytes);
    }
    void Zoom(float x, float y, float scale, int32_t duration) override {
        // The empty name still leaves Join's separating space, hence the two spaces after "zoom"
        // in the expected log. std::to_string prints the scale with six decimals.
        Note("zoom " + Join("", x, y) + " " + std::to_string(scale) + " " + std::to_string(duration));
    }
    bool Resume(uint32_t offset) override {
        Note("resume " + std::to_string(offset));
        return true;
    }
    void DropInput() override { Note("drop"); }

    std::vector<std::string> log;
    int silentChannels = 0;

private:
    void Note(const std::string& s) { log.push_back(s); }
    static std::string Join(const char* name, float x, float y) {
        return std::string(name) + " " + std::to_string(int(x)) + "," + std::to_string(int(y));
    }
};

class RestoreGameTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        g_Save.SetCodeLimit(0);
        for (int s = 0; s < kSaveSlotCount; ++s) g_Save.ClearSlot(s);
        g_Save.ResetState();
        // Has to lie inside the range CanResumeAt accepts, or the restores that should succeed
        // would be refused. It is set after ResetState, which works on this same record.
        Record().resumeOffset = 120;
    }
    PlayStateRecord& Record() { return *g_Save.GetData(); }
    size_t Boxes() { return static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown.size(); }
    RecordingSteps steps_;
};

}  // namespace

TEST_F(RestoreGameTest, EveryStepInOrderWithTheRecordsValues) {
    PlayStateRecord& r = Record();
    r.musicTrack = 5;
    // The array counts from 0 and the channels from 1, so index 2 is logged as channel 3. The
    // picture slots below keep their index: midCg[2] is logged as "mid 2".
    std::strcpy(r.ambient[2], "rain");
    std::strcpy(r.fullCg, "bg_hall");
    r.fullCgX = -10;
    r.fullCgY = 20;
    std::strcpy(r.midCg[2], "ch_tsugumi");
    r.midCgX[2] = 512;
    r.midCgY[2] = 40;
    std::strcpy(r.blurCg[4], "ch_soft");
    r.blurCgX[4] = 300;
    r.blurCgY[4] = 10;
    BlurRecord blur;
    blur.p1 = 77;
    // The play state holds the blur values as raw bytes, so they go in by memcpy. p1 is the one
    // value the recorder prints, enough to show that the bytes reached the step.
    std::memcpy(r.blurRecord[4], &blur, sizeof blur);
    const std::string movie = g_SysMain.GetDataFolder() + "movie\\op.mpg";  // stored with its folder
    std::strcpy(r.movie, movie.c_str());
    r.movieLoop = 1;
    r.movieMode = 1;
    const uint8_t colour[4] = {10, 20, 30, 99};
    std::memcpy(r.colourEffect, colour, 4);
    r.zoomActive = 1;
    r.zoomX = 100;
    r.zoomY = 50;
    // Stored in thousandths: 1500 reaches the Zoom step as 1.5.
    r.zoomScale = 1500;
    r.zoomDuration = 300;
    EffectRecord shake{.kind = kEffectShake, .duration = 40};
    std::memcpy(r.shake, &shake, sizeof shake);
    r.localFlags[3] = 33;
    ASSERT_TRUE(g_Save.SaveSlot(7));
    // Clears the running state, so that the values logged below can only come from slot 7.
    g_Save.ResetState();

    ASSERT_TRUE(g_Save.RestoreGame(7, steps_));
    const std::vector<std::string> expected = {
        "clear",
        "music 5",
        "ambient 3 rain",
        "full bg_hall -10,20",
        "mid 2 ch_tsugumi 512,40",
        "blur 4 ch_soft 300,10 77",
        "movie " + movie + " 1 1",
        "flags",
        "effect 0 10 0 0 0 0 0",
        "effect 40 0 10 20 30 99 99",  // the fourth colour byte stands for the fifth too
        "zoom  100,50 1.500000 300",
        "effect 71 40 0 0 0 0 0",
        "resume 120",
        "drop",
    };
    EXPECT_EQ(steps_.log, expected);
    // 21 channels are restored in all, and "rain" takes one of them.
    EXPECT_EQ(steps_.silentChannels, 20);
    EXPECT_EQ(Record().localFlags[3], 33);
}

TEST_F(RestoreGameTest, AnEmptyRecordRestoresSilenceAndAClearedScreen) {
    ASSERT_TRUE(g_Save.SaveSlot(1));
    ASSERT_TRUE(g_Save.RestoreGame(1, steps_));
    // Pictures, movie, zoom and shake are left out when their fields are empty, but the music step
    // still runs with track 0, and the two effects of kind 0 and kind 40 run in either case.
    const std::vector<std::string> expected = {"clear", "music 0", "flags", "effect 0 10 0 0 0 0 0",
                                               "effect 40 0 0 0 0 0 0", "resume 120", "drop"};
    EXPECT_EQ(steps_.log, expected);
    EXPECT_EQ(steps_.silentChannels, 21);
}

TEST_F(RestoreGameTest, ASlotThatCannotBeRestoredLeavesTheRunningGameAsItWas) {
    Record().localFlags[0] = 1;
    ASSERT_TRUE(g_Save.SaveSlot(2));
    Record().resumeOffset = 5000;  // outside the scenario
    ASSERT_TRUE(g_Save.SaveSlot(3));
    // Marks slot 4 with a value that RestoreGame refuses. It is put straight into the records and
    // written with WriteFile, since SaveSlot would fill the slot as a normal save.
    g_Save.GetRecords()[4].used = 2;
    ASSERT_TRUE(g_Save.WriteFile());
    // Differs from the 1 saved in slot 2, so a restore that copied the record before failing would
    // show in the last check of the flag.
    Record().localFlags[0] = 9;

    // In turn: a bad resume offset, a bad used mark, a slot never saved, and two numbers outside
    // the slot range.
    for (int slot : {3, 4, 5, -1, 500}) {
        EXPECT_FALSE(g_Save.RestoreGame(slot, steps_)) << slot;
    }
    std::filesystem::remove(PathOf("brw_save.dat"));
    EXPECT_FALSE(g_Save.RestoreGame(2, steps_));  // the file cannot be read again
    EXPECT_TRUE(steps_.log.empty());
    EXPECT_EQ(Record().localFlags[0], 9);
    // Five refusals in the loop and one for the removed file.
    EXPECT_EQ(Boxes(), 6u);
}
