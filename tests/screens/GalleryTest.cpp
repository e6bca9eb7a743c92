// The gallery on the fakes with the demo's picture table: locked and
// unlocked thumbnails by the seen marks (set by playing the scenario, too),
// the full view stepping through every seen picture, page turns, the music
// player's modes and the way back to the title.
#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/SystemRecord.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUUserInterface.h"
#include "foundation/GRandom.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "lib/WaveBytes.h"
#include "media/GDSound.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "screens/TUStageArt.h"

namespace {

// Picture indices of the demo's table.
constexpr int kBgLane = 0, kBgHall = 1, kEv01b = 4, kEv02a = 5, kEv15a = 30;
// Groups 0-2 are the backgrounds, ev01 is group 3 and ev15 group 17.
constexpr int kEv01Slot = 3;

const UiElement* Element(int id) {
    for (int i = 0; i < g_Ui.GetCount(); ++i) {
        const UiElement& e = g_Ui.GetElement(i);
        if (e.inUse && !e.isPart && e.id == id) return &e;
    }
    return nullptr;
}

// The centre of a control, where a click lands on it.
void Centre(int id, int* x, int* y) {
    const UiElement* e = Element(id);
    ASSERT_NE(e, nullptr) << id;
    *x = static_cast<int>(e->x) + e->width / 2;
    *y = static_cast<int>(e->y) + e->height / 2;
}

class GalleryTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UseDemo();
        std::memset(Seen(), 0, sizeof(int32_t) * kCgSeenCount);
        UseRealStage(kStageTitle);
        art_ = static_cast<TUStageArt*>(&UseRealStage(kStageArt));
    }
    void TearDown() override {
        g_SysMain.StopAllSounds();
        g_SysMain.GetSound().Uninit();
        ScreenTest::TearDown();
    }
    static int32_t* Seen() { return g_Config.GetData()->cgSeen; }
    void Open() {
        g_SysMain.ChangeStage(kStageArt, kStageTitle, true);
        Frames(32);
        ASSERT_EQ(art_->GetStateWord(), TUStageArt::kGrid);
    }
    void Click(int id) {
        int x = 0, y = 0;
        Centre(id, &x, &y);
        // The mouse moves off and back so the hit test runs again.
        MoveTo(1, 1);
        ClickAt(x, y);
        Frames(16);
    }
    static std::string ViewName() {
        const LayerRecord& r = g_Layers.GetLayer(kGalleryViewLayer);
        return r.inUse && r.visible ? r.textureName : "";
    }
    // Eight short tracks of different lengths, so that the stream tells
    // which one plays.
    void PutTracks() {
        std::filesystem::create_directories(PathOf("bgm"));
        for (int t = 1; t <= kArtTrackCount; ++t) {
            const std::string wave = RampWave(22050, 2000 * static_cast<uint32_t>(t), 11);
            WriteBytes("bgm/0" + std::to_string(t) + ".wav", {wave.begin(), wave.end()});
        }
        g_SysMain.LocateVoiceArchive();
    }
    // The stream length of each track, 1-8.
    static std::vector<uint32_t> TrackLengths() {
        std::vector<uint32_t> lengths;
        for (int t = 1; t <= kArtTrackCount; ++t) {
            g_SysMain.PlayBgm(t, 0, true);
            lengths.push_back(PlayingLength());
            g_SysMain.StopBgm(false);
        }
        return lengths;
    }
    static uint32_t PlayingLength() {
        const SoundHandle bgm = g_SysMain.GetBgmChannel();
        return g_SysMain.IsSoundPlaying(bgm) ? g_SysMain.GetSound().GetLength(bgm) : 0;
    }

    TUStageArt* art_ = nullptr;
};

}  // namespace

TEST_F(GalleryTest, SeenMarksUnlockThumbnailsAndTheRestStayLocked) {
    Seen()[kBgHall] = 1;
    Seen()[kEv01b] = 1;  // a later variant unlocks its group
    Open();
    EXPECT_EQ(art_->GetPageCount(), 2);
    EXPECT_NE(Element(TUStageArt::kFirstTab + 1), nullptr);
    EXPECT_EQ(Element(TUStageArt::kFirstTab + 2), nullptr);
    struct Row {
        int slot;
        const char* texture;
        float srcX, srcY, x, y;
    };
    const Row rows[] = {
        {0, "pMuseumButton", 2, 764, 69, 88},     // bg_lane, locked
        {1, "p_cgtn01", 162, 0, 251, 90},         // bg_hall, seen
        {kEv01Slot, "p_cgtn01", 486, 0, 611, 90},  // ev01a/b
        {14, "pMuseumButton", 2, 764, 789, 348},  // ev12, locked
    };
    for (const Row& row : rows) {
        const UiElement* e = Element(TUStageArt::kFirstSlot + row.slot);
        ASSERT_NE(e, nullptr) << row.slot;
        EXPECT_STREQ(e->textureName, row.texture) << row.slot;
        EXPECT_EQ(e->srcX[0], row.srcX) << row.slot;
        EXPECT_EQ(e->srcY[0], row.srcY) << row.slot;
        EXPECT_EQ(e->x, row.x) << row.slot;
        EXPECT_EQ(e->y, row.y) << row.slot;
    }
    for (uint32_t k = 0; k < 15; ++k) EXPECT_TRUE(g_Layers.GetLayer(2400 + k).inUse) << k;

    // The second page holds three groups: three slots and three frames.
    Click(TUStageArt::kFirstTab + 1);
    EXPECT_EQ(art_->GetPage(), 1);
    EXPECT_NE(Element(TUStageArt::kFirstSlot + 2), nullptr);
    EXPECT_EQ(Element(TUStageArt::kFirstSlot + 3), nullptr);
    EXPECT_TRUE(g_Layers.GetLayer(2402).inUse);
    EXPECT_FALSE(g_Layers.GetLayer(2403).inUse);

    // A locked thumbnail ignores the click.
    Click(TUStageArt::kFirstSlot + 0);
    EXPECT_EQ(art_->GetStateWord(), TUStageArt::kGrid);
    EXPECT_EQ(ViewName(), "");
}

TEST_F(GalleryTest, ThePictureTheScenarioShowsIsUnlocked) {
    // The first scene's background, shown by the interpreter as in play.
    g_SceMain.ShowCgFull("bg_lane");
    Open();
    EXPECT_STREQ(Element(TUStageArt::kFirstSlot)->textureName, "p_cgtn01");
    Click(TUStageArt::kFirstSlot);
    EXPECT_EQ(ViewName(), "bg_lane");
}

TEST_F(GalleryTest, TheFullViewStepsThroughEverySeenPictureAndClosesOnItsPage) {
    for (int i : {kBgLane, kEv01b, kEv02a, kEv15a}) Seen()[i] = 1;
    Open();
    Click(TUStageArt::kFirstSlot + kEv01Slot);
    EXPECT_EQ(art_->GetStateWord(), TUStageArt::kViewing);
    EXPECT_EQ(ViewName(), "ev01b");  // the group's first seen variant
    // Clicks, Enter, the right arrow and the wheel step on across groups
    // and wrap; the left arrow and the wheel up do nothing.
    struct Step {
        uint32_t key;
        const char* shown;
    };
    const Step steps[] = {{kInputLeftButton, "ev02a"}, {kVkLeft, "ev02a"},  {kVkReturn, "ev15a"},
                          {kInputWheelUp, "ev15a"},    {kVkRight, "bg_lane"}, {kInputWheelDown, "ev01b"},
                          {kVkPageDown, "ev02a"},      {kVkDown, "ev15a"}};
    for (const Step& s : steps) {
        if (s.key == kInputLeftButton) {
            ClickAt(500, 300);
        } else if (s.key == kInputWheelUp || s.key == kInputWheelDown) {
            Window().TurnWheel(s.key == kInputWheelUp ? 1.0f : -1.0f);
            Pump();
        } else {
            Key(s.key);
        }
        Frames(16);
        EXPECT_EQ(ViewName(), s.shown) << s.key;
    }
    // Closing returns to the page of ev15a, not the one the view opened on.
    Key(kVkEscape);
    Frames(64);
    EXPECT_EQ(art_->GetStateWord(), TUStageArt::kGrid);
    EXPECT_EQ(art_->GetPage(), 1);
    EXPECT_EQ(ViewName(), "");
    EXPECT_NE(Element(TUStageArt::kFirstSlot + 2), nullptr);
}

TEST_F(GalleryTest, TheWheelTurnsPagesRoundAndEscGoesBackToTheTitle) {
    Open();
    const int expected[] = {1, 0, 1};
    const float notches[] = {-1, -1, 1};  // down, down (wraps), up (wraps)
    for (int i = 0; i < 3; ++i) {
        Window().TurnWheel(notches[i]);
        Pump();
        EXPECT_EQ(art_->GetPage(), expected[i]) << i;
        EXPECT_EQ(Element(TUStageArt::kFirstTab + expected[i])->toggle, 1) << i;
    }
    Key(kVkEscape);
    EXPECT_EQ(art_->GetStateWord(), TUStageArt::kLeaving);
    EXPECT_TRUE(FramesUntil(kStageTitle, 1000));
    // The back button does the same on the next visit, which builds again.
    g_SysMain.ChangeStage(kStageArt, kStageTitle, true);
    Frames(32);
    EXPECT_EQ(art_->GetStateWord(), TUStageArt::kGrid);
    EXPECT_EQ(art_->GetPage(), 1);
    Click(TUStageArt::kBack);
    EXPECT_TRUE(FramesUntil(kStageTitle, 1000));
}

TEST_F(GalleryTest, TheMusicPlayerFollowsItsModeWhenATrackEnds) {
    PutTracks();
    const std::vector<uint32_t> lengths = TrackLengths();
    ASSERT_GT(lengths[0], 0u);
    // Strictly growing, so a length names its track.
    ASSERT_EQ(std::adjacent_find(lengths.begin(), lengths.end(), std::greater_equal<>()), lengths.end());
    Open();
    Click(TUStageArt::kFirstTrack + 2);
    EXPECT_EQ(art_->GetTrack(), 2);
    EXPECT_EQ(PlayingLength(), lengths[2]);
    EXPECT_EQ(Element(TUStageArt::kFirstTrack + 2)->toggle, 1);

    // Sequential play: each end moves one track on, 8 wraps to 1.
    Click(TUStageArt::kSequential);
    EXPECT_EQ(art_->GetPlayMode(), ArtPlayMode::Sequential);
    for (int expected : {3, 4, 5, 6, 7, 0}) {
        g_SysMain.StopBgm(false);  // the track has ended
        Frames(16);
        EXPECT_EQ(art_->GetTrack(), expected);
        EXPECT_EQ(Element(TUStageArt::kFirstTrack + expected)->toggle, 1);
        EXPECT_EQ(PlayingLength(), lengths[static_cast<size_t>(expected)]) << expected;
    }

    // Random play switches sequential off and draws from the shared generator.
    Click(TUStageArt::kRandom);
    EXPECT_EQ(art_->GetPlayMode(), ArtPlayMode::Random);
    EXPECT_EQ(Element(TUStageArt::kSequential)->toggle, 0);
    GRandom::Seed(99);
    int32_t track = art_->GetTrack();
    for (int i = 0; i < 6; ++i) {
        const uint32_t state = GRandom::State();
        g_SysMain.StopBgm(false);
        Frames(16);
        GRandom::Seed(state);
        track = ArtNextTrack(ArtPlayMode::Random, track, static_cast<uint32_t>(GRandom::Next()));
        EXPECT_EQ(art_->GetTrack(), track) << i;
        EXPECT_EQ(PlayingLength(), lengths[static_cast<size_t>(track)]) << i;
    }

    // Sequential on switches random off; sequential off is single play,
    // which stops when the track ends.
    Click(TUStageArt::kSequential);
    EXPECT_EQ(Element(TUStageArt::kRandom)->toggle, 0);
    Click(TUStageArt::kSequential);
    EXPECT_EQ(art_->GetPlayMode(), ArtPlayMode::Single);
    g_SysMain.StopBgm(false);
    Frames(16);
    EXPECT_EQ(art_->GetTrack(), -1);
    EXPECT_EQ(PlayingLength(), 0u);

    // The stop button ends a playing track.
    Click(TUStageArt::kFirstTrack + 7);
    EXPECT_GT(PlayingLength(), 0u);
    Click(TUStageArt::kStop);
    EXPECT_EQ(art_->GetTrack(), -1);
    EXPECT_EQ(PlayingLength(), 0u);
}

TEST_F(GalleryTest, EmptyNamesAreNeverShownAndTooManyGroupsStopAtTwelvePages) {
    std::ostringstream define;
    // ev01a, an empty name, then ev100a-ev298a: 200 groups, as ev100a
    // follows the empty name and so joins ev01a.
    define << "FlagCGNameSet ev01a\r\nFlagCGNameSet \"\"\r\n";
    for (int i = 0; i < 199; ++i) define << "FlagCGNameSet ev" << (100 + i) << "a\r\n";
    const std::string text = define.str();
    WriteBytes("brw_define.txt", {text.begin(), text.end()});
    ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
    g_SceMain.Log().SetPath(PathOf("compile.log"));
    ASSERT_STREQ(g_SceSystem.GetCgName(1), "");
    for (int i = 0; i < 4; ++i) Seen()[i] = 1;  // 1 is the empty name
    Open();
    EXPECT_EQ(art_->GetPageCount(), kArtPageLimit);
    EXPECT_NE(Element(TUStageArt::kFirstTab + 11), nullptr);
    Window().TurnWheel(1);  // up from the first page: the last one served
    Pump();
    EXPECT_EQ(art_->GetPage(), kArtPageLimit - 1);
    Click(TUStageArt::kFirstTab);
    // An entry after an empty name starts no group of its own: ev100a joins ev01a.
    EXPECT_NE(Element(TUStageArt::kFirstSlot + 14), nullptr);

    Click(TUStageArt::kFirstSlot);
    const char* expected[] = {"ev01a", "ev100a", "ev101a", "ev01a"};
    for (const char* name : expected) {
        EXPECT_EQ(ViewName(), name);
        Key(kVkReturn);
        Frames(16);
    }
    // One line says what is left out, once.
    Key(kVkEscape);
    Frames(32);
    std::ifstream log(PathOf("compile.log"));
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    for (size_t at = all.find("gallery:"); at != std::string::npos; at = all.find("gallery:", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << all;
    g_SceMain.Log().SetPath("compile.log");
}
