/*
 * Builds the save thumbnail from the play state's pictures or from the back buffer, then checks
 * the full scene, the reduced picture and the PNG files written for the slots. Capture loads
 * pictures by the names in g_Save's record, so a test saves its PNG files and fills in the record
 * first. What WriteSlot then writes depends on the calls before it: Capture leaves a picture in
 * memory, WriteChange moves it to a working file, and Free drops it.
 */
#include <cstring>

#include "AppTestSupport.h"
#include "app/SaveThumbnail.h"
#include "app/TUSysSave.h"
#include "graphics/TUGraSystem.h"
#include "platform/PngCodec.h"
#include "platform/fake/RecordingDevice.h"
#include "platform/fake/RecordingMessageBox.h"

namespace {

class SaveThumbnailTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Save.ResetState();
        std::filesystem::create_directories(PathOf("cg"));
    }
    void Save(const std::string& name, const plat::Image& image) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but runs on
        // without the picture.
        ASSERT_TRUE(plat::SavePngFile(PathOf("cg/" + name + ".png"), image));
    }
    // A background whose red channel counts columns and green rows.
    static plat::Image Ramp() {
        // Blue stays at 0x40 and alpha at 0xFF, so averaging any group of these pixels has to give
        // both back unchanged.
        plat::Image image(1024, 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) image.At(x, y) = 0xFF000000u | (x % 256) << 16 | (y % 256) << 8 | 0x40;
        return image;
    }
    size_t Boxes() { return static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown.size(); }
    PlayStateRecord& Record() { return *g_Save.GetData(); }

    SaveThumbnail thumb_;
};

}  // namespace

TEST_F(SaveThumbnailTest, TheBoxFilterAveragesFiveByFiveCutAtTheEdges) {
    Save("bg_ramp", Ramp());
    std::strcpy(Record().fullCg, "bg_ramp");
    thumb_.Capture({});
    const plat::Image* small = thumb_.Get();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 256);
    // (0, 0): columns and rows 0-2; (1, 1): columns and rows 4-8.
    EXPECT_EQ(small->At(0, 0), 0xFF010140u);
    // One thumbnail pixel covers 6.4 screen pixels, so pixel 1 has its centre at 6 and averages 4
    // to 8, which gives 6. At pixel 0 the box is cut to 0 to 2 and divided by the pixels really
    // taken: (0 + 1 + 2) / 3 = 1.
    EXPECT_EQ(small->At(1, 1), 0xFF060640u);
    // x 100: centre column 640 (640 % 256 = 128), row 60: centre 384 (128).
    EXPECT_EQ(small->At(100, 60), 0xFF808040u);
    // The picture is 256 wide but the thumbnail fills only its first 160 columns (1024 / 6.4); the
    // rest stays transparent.
    EXPECT_EQ(small->At(160, 0) >> 24, 0u);  // outside the thumbnail
}

TEST_F(SaveThumbnailTest, MiddlePicturesBlendOverTheBackgroundAndAreCutAtTheScreen) {
    Save("bg_plain", plat::Image(1024, 768, 0xFF000000u));
    plat::Image figure(400, 100, 0x80FF0000u);  // half-transparent red
    figure.At(0, 0) = 0x00FFFFFFu;              // clear texels leave the scene
    Save("ch_red", figure);
    std::strcpy(Record().fullCg, "bg_plain");
    std::strcpy(Record().midCg[0], "ch_red");
    Record().midCgX[0] = 0;  // left edge at -200
    // X gives the middle of the picture and Y its top. The figure, 400 by 100, therefore spans
    // columns -200 to 199 and rows -50 to 49, and the screen shows its lower right quarter.
    Record().midCgY[0] = -50;
    thumb_.Capture({});
    const plat::Image& scene = thumb_.Scene();
    EXPECT_EQ(scene.At(0, 0), 0xFF800000u);     // trunc(128/255 * 255) = 128
    EXPECT_EQ(scene.At(199, 49), 0xFF800000u);
    // Column 200 and, below, row 50 are the first ones past the figure, so the black background is
    // unchanged there.
    EXPECT_EQ(scene.At(200, 0), 0xFF000000u);
    EXPECT_EQ(scene.At(0, 50), 0xFF000000u);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SaveThumbnailTest, AMissingOrUnsafeBackgroundComposesOnBlackWithoutABox) {
    // White, so that loading it through the second name below would show against the expected
    // black.
    Save("secret", plat::Image(1024, 768, 0xFFFFFFFFu));
    for (const char* name : {"no_such_picture", "..\\cg\\secret", ""}) {
        std::strcpy(Record().fullCg, name);
        thumb_.Capture({});
        ASSERT_NE(thumb_.Get(), nullptr);
        EXPECT_EQ(thumb_.Get()->At(80, 60), 0xFF000000u) << name;
    }
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SaveThumbnailTest, OpenChoicesTakeTheScreenAsDrawn) {
    auto* device = static_cast<plat::RecordingDevice*>(g_GraSystem.GetDevice());
    // The back buffer's alpha is 0 here; the captured scene has to be opaque all the same.
    device->backBuffer = plat::Image(1024, 768, 0x00123456u);
    // A count above zero makes Capture read the back buffer instead of composing the recorded
    // pictures, which would give black here.
    thumb_.Capture({.count = 2, .y = {200, 300}});
    EXPECT_EQ(thumb_.Scene().At(500, 500), 0xFF123456u);
    EXPECT_FALSE(device->backBufferLocked);
}

TEST_F(SaveThumbnailTest, TheSlotFileIsTheSmallPictureUnlessTheWorkingFileOrTheScenePictureWins) {
    Save("bg_ramp", Ramp());
    std::strcpy(Record().fullCg, "bg_ramp");
    thumb_.Capture({});
    ASSERT_TRUE(thumb_.WriteSlot(3));
    plat::Image back;
    ASSERT_TRUE(plat::LoadPngFile(PathOf("cg/pSaveThumb003.png"), &back));
    EXPECT_EQ(back.argb, thumb_.Get()->argb);

    // A display-mode switch keeps it in the working file, which the next
    // slot save uses; a new capture removes that file.
    const plat::Image kept = *thumb_.Get();
    // Writes the working file and drops the picture in memory, which is why the test copied it
    // first. WriteSlot(4) then has only that file to take the picture from.
    thumb_.WriteChange();
    EXPECT_EQ(thumb_.Get(), nullptr);
    ASSERT_TRUE(thumb_.WriteSlot(4));
    ASSERT_TRUE(plat::LoadPngFile(PathOf("cg/pSaveThumb004.png"), &back));
    EXPECT_EQ(back.argb, kept.argb);
    thumb_.Capture({});
    EXPECT_FALSE(std::filesystem::exists(PathOf("cg/pSaveThumbChange.png")));

    // Local flag 9: the scene's fixed picture by local flag 7.
    Save("p_sc007", plat::Image(256, 256, 0xFF00FF00u));
    Record().localFlags[9] = 1;
    // The number is padded to three digits in the picture's name: 7 gives p_sc007.
    Record().localFlags[7] = 7;
    thumb_.Capture({});  // does nothing
    ASSERT_TRUE(thumb_.WriteSlot(5));
    ASSERT_TRUE(plat::LoadPngFile(PathOf("cg/pSaveThumb005.png"), &back));
    EXPECT_EQ(back.At(10, 10), 0xFF00FF00u);
}

TEST_F(SaveThumbnailTest, AFailedWriteIsReportedAndLeavesNoOldPicture) {
    thumb_.Capture({});
    ASSERT_TRUE(thumb_.WriteSlot(6));
    std::filesystem::create_directory(PathOf("cg/pSaveThumb007.png"));  // cannot be replaced
    EXPECT_FALSE(thumb_.WriteSlot(7));
    EXPECT_EQ(Boxes(), 1u);
    // Without a picture to write, an older one of the slot goes.
    thumb_.Free();
    // Having no picture is not a failure: WriteSlot returns true and removes the file from the
    // earlier save, so the slot does not show a picture that belongs to another state.
    EXPECT_TRUE(thumb_.WriteSlot(6));
    EXPECT_FALSE(std::filesystem::exists(PathOf("cg/pSaveThumb006.png")));
}
