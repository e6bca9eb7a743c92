// One gallery page on the real GL device, compared with a committed picture
// (BRAMBLE_UPDATE_GOLDEN=1 rewrites it): unlocked thumbnails from their
// sheet, locked cells, the frames over them, the tabs and the music player.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "ScreenGolden.h"
#include "graphics/LayerNumbers.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSceSystem.h"
#include "screens/TUStageArt.h"

namespace {

class GalleryGolden : public ScreenGolden {
protected:
    void SetUp() override {
        ScreenGolden::SetUp();
        ASSERT_TRUE(OpenDevice(kStageArt));
        std::memset(g_Config.GetData()->cgSeen, 0, sizeof(g_Config.GetData()->cgSeen));
        Picture("pMuseum", golden::Gradient(1024, 768, 0x2A1E34, 0x0C0A14));
        Picture("pMuseumButton", golden::Gradient(1024, 1152, 0x6A88C8, 0x182848));
        Picture("p_cgtn01", golden::Gradient(812, 732, 0xF0C080, 0x305030));
    }
};

}  // namespace

TEST_F(GalleryGolden, APageOfLockedAndUnlockedThumbnails) {
    // Nine groups, two of them with variants; groups 1, 3 and 6 seen (3 by
    // its second variant).
    std::string define;
    for (const char* name : {"ev01a", "ev02a", "ev02b", "ev03a", "ev04a", "ev04b", "ev04c", "ev05a", "ev06a",
                             "ev07a", "ev08a", "ev09a"}) {
        define += std::string("FlagCGNameSet ") + name + "\r\n";
    }
    std::ofstream(data_.Host("brw_define.txt"), std::ios::binary) << define;
    ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
    for (int picture : {1, 5, 9}) g_Config.GetData()->cgSeen[picture] = 1;

    TUStageArt art;
    art.Init();
    art.Run();
    ASSERT_EQ(art.GetStateWord(), TUStageArt::kGrid);
    g_Layers.HideLayer(kStageCoverLayer);  // the opening fade, finished
    const plat::Image back = golden::Capture();
    ASSERT_EQ(back.width, 1024);
    golden::ExpectMatches(back, "gallery_page");
}
