/*
 * Drives the real configuration stage on the test platform with clicks, keys and mouse moves, then
 * checks the system record, the user interface elements, the layers and the system file. The tests
 * share one path: set up the record, open the stage, act on a control, let frames run, and
 * compare. The record is live shared state, so values set before opening shape what the screen
 * shows, and clicks are read back from the same object. Whether the system file exists tells a
 * change held in memory from one that was saved.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUScreenMode.h"
#include "app/TUSystemMessageBox.h"
#include "app/TUUserInterface.h"
#include "graphics/LayerNumbers.h"
#include "graphics/TU2DLayerControl.h"
#include "graphics/TUFontNameList.h"
#include "platform/fake/FakeGlyphs.h"
#include "platform/TextCodec.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSysMessage.h"
#include "screens/TUStageConfig.h"
#include "screens/TUStagePlay.h"

namespace {

using Config = TUStageConfig;

class ConfigScreenTest : public ScreenTest {
protected:
    // The stage is put in place after its pictures are written. Removing the system file last
    // gives the later existence checks a known start: a file found afterwards was written during
    // the test.
    void SetUp() override {
        ScreenTest::SetUp();
        WritePicture("pConfig", 1024, 768);
        WritePicture("pConfigButton", 1024, 1024);
        WritePicture("pConfigInfo", 512, 704);
        config_ = static_cast<Config*>(&UseRealStage(kStageConfig));
        g_FontNames.Enumerate();
        g_SysMain.SetStage(kStagePlay);
        std::filesystem::remove(SystemFile());
    }
    std::string SystemFile() const { return PathOf("brw_system.dat"); }
    // This is the live record and not a copy, so a test may keep the reference and see each change
    // the screen makes.
    SystemRecord& Record() { return *g_Config.GetData(); }
    // The stage passed as from is where Back and Esc lead. The frames afterwards let the screen
    // build, so its elements can be looked up on return.
    void Open(int from = kStagePlay) {
        g_SysMain.ChangeStage(kStageConfig, from, true);
        Frames(32);
    }
    // The names are enumerated again because g_FontNames would otherwise keep the families it
    // found earlier. The cast relies on the fake glyphs being installed.
    void UseFaces(std::vector<std::string> faces) {
        static_cast<plat::FakeGlyphs&>(plat::Glyphs()).families = std::move(faces);
        g_FontNames.Enumerate();
    }
    // Parts are skipped so that an id finds the control itself. The result points into g_Ui, so
    // look it up again after anything that rebuilds the screen; null means no such control is in
    // use.
    const UiElement* Element(int id) {
        for (int i = 0; i < g_Ui.GetCount(); ++i) {
            const UiElement& e = g_Ui.GetElement(i);
            if (e.inUse && !e.isPart && e.id == id) return &e;
        }
        return nullptr;
    }
    // A missing control also counts as off, so a false result does not prove that the button
    // exists.
    bool IsOn(int id) { return Element(id) && Element(id)->toggle == 1; }
    // Clicks the middle of the control and lets the screen react. A failed ASSERT leaves this
    // helper but not the calling test.
    void ClickControl(int id) {
        const UiElement* e = Element(id);
        ASSERT_NE(e, nullptr) << id;
        ClickAt(static_cast<int>(e->x) + e->width / 2, static_cast<int>(e->y) + e->height / 2);
        Frames(16);
    }
    // The knob's layer, where the player sees the value.
    float KnobX(int id) { return g_Layers.GetLayer(static_cast<uint32_t>(Element(id)->partLayer[0])).x; }
    // Counts the layers in use from 3500 to 9999 that belong to the group; zero means that no text
    // of that group is drawn.
    int TextLayers(int group) {
        int n = 0;
        for (uint32_t l = 3500; l < 10000; ++l) {
            const LayerRecord& r = g_Layers.GetLayer(l);
            if (r.inUse && r.group == group) ++n;
        }
        return n;
    }

    Config* config_ = nullptr;
};

struct SliderCase {
    int id;
    int (*value)(const SystemRecord&);
    int atLeft, atRight;
};

// The two timing values fall from left to right, while the window's alpha rises, so both
// directions of the mapping are covered.
const SliderCase kSliderCases[] = {
    {Config::kTextSpeed, [](const SystemRecord& r) { return r.textSpeed; }, 200, 0},
    {Config::kAutoWait, [](const SystemRecord& r) { return r.autoWait; }, 50, 0},
    {Config::kWindowAlpha, [](const SystemRecord& r) { return int(r.windowAlpha); }, 0, 255},
};

TEST_F(ConfigScreenTest, EverySliderReachesBothEndsOfItsSetting) {
    Open();
    for (const SliderCase& c : kSliderCases) {
        const UiElement* bar = Element(c.id);
        ASSERT_NE(bar, nullptr);
        const int y = static_cast<int>(bar->y) + 10;
        // Clicks beyond either end of the bar, then a drag from the middle
        // to the far end and back to the near end.
        ClickAt(static_cast<int>(bar->x) - 8, y);
        // The click 8 pixels left of the bar still takes effect and is held to the end value.
        EXPECT_EQ(c.value(Record()), c.atLeft) << c.id;
        ClickAt(static_cast<int>(bar->x) + 409, y);
        EXPECT_EQ(c.value(Record()), c.atRight) << c.id;
        // The button stays down until the release at the end of the loop, so the moves between
        // count as one drag.
        Window().PressButton(plat::MouseButton::Left, static_cast<int>(bar->x) + 200, y);
        Pump();
        // The last position, 430, lies past the bar's right end and must give the end value, not
        // one beyond it.
        for (int x : {300, 400, 430}) {
            MoveTo(static_cast<int>(bar->x) + x, y);
            Frames(16);
        }
        EXPECT_EQ(c.value(Record()), c.atRight) << c.id;
        MoveTo(static_cast<int>(bar->x) - 30, y + 40);  // off the bar: the drag goes on
        Frames(16);
        EXPECT_EQ(c.value(Record()), c.atLeft) << c.id;
        // Ending the drag here keeps it from following the mouse to the next slider.
        Window().ReleaseButton(plat::MouseButton::Left, static_cast<int>(bar->x) - 30, y + 40);
        Pump();
        Frames(16);
    }
}

TEST_F(ConfigScreenTest, KnobsFollowTheRecord) {
    // Text speed runs from 200 to 0 over 400 pixels, so 100 lands on pixel 200 and the knob's left
    // edge is at 74 + 200 - 9 = 265.
    Record().textSpeed = 100;
    Record().autoWait = 0;
    Record().windowAlpha = 255;
    Open();
    // The knob's centre (19 pixels wide) on the value's pixel of the bar.
    EXPECT_EQ(KnobX(Config::kTextSpeed), 74 + 200 - 9);
    EXPECT_EQ(KnobX(Config::kAutoWait), 74 + 400 - 9);
    EXPECT_EQ(KnobX(Config::kWindowAlpha), 552 + 400 - 9);
    // The record is changed behind the screen's back: the knob must follow on a later frame, not
    // just at opening.
    Record().textSpeed = 200;
    Frames(16);
    EXPECT_EQ(KnobX(Config::kTextSpeed), 74 - 9);
}

TEST_F(ConfigScreenTest, RadioButtonsShowAndSetTheRecord) {
    SystemRecord& r = Record();
    r.transition = 2;
    r.skipUnread = 1;
    r.skipAfterChoice = 0;
    r.confirm = 1;
    // The option has three values, 0 to 2; a larger one such as 7 shows as the third button, 13.
    r.globalFlags[0] = 7;
    Open();
    for (int id : {0, 4, 5, 8, 9, 13}) EXPECT_TRUE(IsOn(id)) << id;
    for (int id : {1, 2, 3, 6, 7, 10, 11, 12}) EXPECT_FALSE(IsOn(id)) << id;

    // Each click changes the stored value, so a button that does nothing cannot pass. Confirm, for
    // example, starts at 1, goes to 0 with button 10 and back to 1 with button 9.
    struct Choice {
        int id;
        int (*value)(const SystemRecord&);
        int expected;
    } choices[] = {
        {3, [](const SystemRecord& s) { return int(s.transition); }, 0},
        {4, [](const SystemRecord& s) { return int(s.transition); }, 2},
        {6, [](const SystemRecord& s) { return int(s.skipUnread); }, 0},
        {5, [](const SystemRecord& s) { return int(s.skipUnread); }, 1},
        {7, [](const SystemRecord& s) { return int(s.skipAfterChoice); }, 1},
        {8, [](const SystemRecord& s) { return int(s.skipAfterChoice); }, 0},
        {11, [](const SystemRecord& s) { return s.globalFlags[0]; }, 0},
        {12, [](const SystemRecord& s) { return s.globalFlags[0]; }, 1},
        {13, [](const SystemRecord& s) { return s.globalFlags[0]; }, 2},
        {10, [](const SystemRecord& s) { return int(s.confirm); }, 0},
        {9, [](const SystemRecord& s) { return int(s.confirm); }, 1},
    };
    for (const Choice& c : choices) {
        ClickControl(c.id);
        EXPECT_EQ(c.value(r), c.expected) << c.id;
        EXPECT_TRUE(IsOn(c.id)) << c.id;
    }
    // The choices so far live in memory; saving waits until the player leaves.
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));

    ClickControl(Config::kFullScreen);
    EXPECT_EQ(r.screenMode, 1);
    EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kFull);
    EXPECT_TRUE(IsOn(Config::kFullScreen));  // rebuilt after the switch
    Key('W');
    EXPECT_EQ(r.screenMode, 0);
    EXPECT_TRUE(IsOn(Config::kWindow));
}

TEST_F(ConfigScreenTest, BackWritesTheSystemFileOnceAndTheVolumeScreenNever) {
    Open(kStageTitle);
    // Left of the text speed bar, which starts at 74, so the setting goes to its left end, 200.
    ClickAt(74 - 8, 500);
    ASSERT_EQ(Record().textSpeed, 200);
    // The volume screen has to be the real one, because the way back depends on its own handling
    // of the C key.
    UseRealStage(kStageSound);
    Key('V');
    EXPECT_TRUE(FramesUntil(kStageSound));
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
    // The volume screen leads back here, and back still leads to the title.
    Frames(100);
    Key('C');
    EXPECT_TRUE(FramesUntil(kStageConfig));
    Frames(100);
    EXPECT_EQ(config_->GetPrevStage(), static_cast<uint32_t>(kStageTitle));
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));

    ClickControl(Config::kBack);
    // Spoiling the value in memory first proves that the 200 read back comes from the file.
    Record().textSpeed = 5;
    ASSERT_TRUE(g_Config.Load());
    EXPECT_EQ(Record().textSpeed, 200);
    // With the file gone, a second write caused by Esc would show as a new file.
    std::filesystem::remove(SystemFile());
    Key(kVkEscape);  // the screen is already leaving
    EXPECT_TRUE(FramesUntil(kStageTitle));
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
}

TEST_F(ConfigScreenTest, EscFromPlayGoesBackToPlay) {
    Open(kStagePlay);
    Key(kVkEscape);
    EXPECT_TRUE(FramesUntil(kStagePlay));
    EXPECT_TRUE(std::filesystem::exists(SystemFile()));
}

TEST_F(ConfigScreenTest, FontListWithManyFacesScrollsRoundAndPicks) {
    std::vector<std::string> faces;
    for (int i = 0; i < 12; ++i) faces.push_back("Face" + std::to_string(i));
    UseFaces(faces);
    // The stored name differs from the list in case alone, so the match must ignore case.
    std::strcpy(Record().fontFace, "FACE4");
    Open();
    // The configured face heads the list, spelt as the list has it.
    EXPECT_EQ(config_->FontList().Top(), 4);
    EXPECT_STREQ(Record().fontFace, "Face4");
    EXPECT_GT(TextLayers(70), 0);
    EXPECT_GT(TextLayers(75), 0);

    // The arrows move the top by one and the page keys by three, round the 12 faces: 4, 3, 0, 11,
    // then 11 + 3 = 14 gives 2, then 3.
    struct Move {
        int id;  // a button, or 0 for a key
        uint32_t key;
        int top;
    } moves[] = {{Config::kFontUp, 0, 3}, {0, kVkPageUp, 0}, {Config::kFontUp, 0, 11}, {0, kVkPageDown, 2},
                 {Config::kFontDown, 0, 3}};
    for (const Move& m : moves) {
        if (m.id) {
            ClickControl(m.id);
        } else {
            Key(m.key);
        }
        EXPECT_EQ(config_->FontList().Top(), m.top) << m.id << " " << m.key;
    }
    ClickControl(Config::kFirstFontRow + 8);  // 3 + 8 = 11
    EXPECT_STREQ(Record().fontFace, "Face11");
    EXPECT_STREQ(config_->SelectedFace(), "Face11");
    ClickControl(Config::kFontDown);
    ClickControl(Config::kFirstFontRow + 8);  // wraps: (4 + 8) mod 12
    EXPECT_STREQ(Record().fontFace, "Face0");
}

TEST_F(ConfigScreenTest, FontListWithFewOrNoFacesStaysSafe) {
    UseFaces({"Alpha", "Beta", "Gamma"});
    // A face that is not in the list leaves the top at 0, and the record keeps its name until the
    // player picks another.
    std::strcpy(Record().fontFace, "Missing");
    Open();
    EXPECT_EQ(config_->FontList().Top(), 0);
    EXPECT_STREQ(Record().fontFace, "Missing");
    // A short list is not repeated to fill the nine rows: rows 3 to 8 hold -1.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(config_->FontList().FaceAtRow(k), k < 3 ? k : -1) << k;
    ClickControl(Config::kFontUp);
    EXPECT_EQ(config_->FontList().FaceAtRow(0), 2);  // the last face comes first
    EXPECT_EQ(config_->FontList().FaceAtRow(1), 0);
    ClickControl(Config::kFirstFontRow + 5);  // an empty row picks nothing
    EXPECT_STREQ(Record().fontFace, "Missing");
    // The top is now 2, so row 1 shows face (2 + 1) mod 3 = 0, which is Alpha.
    ClickControl(Config::kFirstFontRow + 1);
    EXPECT_STREQ(Record().fontFace, "Alpha");

    UseFaces({});
    // Leaving and opening again makes the screen build itself from the empty list.
    Key(kVkEscape);
    ASSERT_TRUE(FramesUntil(kStagePlay));
    Open();
    EXPECT_EQ(TextLayers(70), 0);
    EXPECT_EQ(TextLayers(75), 0);
    // The arrows and rows exist even without faces, and clicking them must cope with a count of
    // zero.
    for (int id : {Config::kFontUp, Config::kFontDown, Config::kFirstFontRow, Config::kFirstFontRow + 8}) {
        ClickControl(id);
        EXPECT_EQ(config_->FontList().Top(), 0);
    }
    Key(kVkPageDown);
    Window().TurnWheel(-1);
    Pump();
    EXPECT_EQ(config_->FontList().Top(), 0);
    EXPECT_STREQ(Record().fontFace, "Alpha");
}

TEST_F(ConfigScreenTest, ClearingMarksAsksFirstAndKeepsTheScenarioFlags) {
    SystemRecord& r = Record();
    std::fill(std::begin(r.globalFlags), std::end(r.globalFlags), 3);
    r.cgSeen[5] = r.movieSeen[7] = 1;
    r.readMarks[100] = 1;
    Open();
    ClickControl(Config::kClearMarks);
    // The box is up but unanswered, so nothing may be cleared yet.
    ASSERT_EQ(g_SystemBox.GetMessage(), 3);
    EXPECT_EQ(r.globalFlags[0], 3);
    ClickAt(597, 411);  // no
    Frames(16);
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
    EXPECT_EQ(r.cgSeen[5], 1);

    ClickControl(Config::kClearMarks);
    ClickAt(445, 411);  // yes
    Frames(16);
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
    // All flags were 3 before. After yes, flags 100 to 144 hold 1 and the rest 0: the range is set
    // to 1, not left at its old value.
    for (int f = 0; f < kGlobalFlagCount; ++f) EXPECT_EQ(r.globalFlags[f], f >= 100 && f <= 144 ? 1 : 0) << f;
    EXPECT_EQ(r.cgSeen[5], 0);
    EXPECT_EQ(r.movieSeen[7], 0);
    EXPECT_EQ(r.readMarks[100], 0);
    EXPECT_TRUE(IsOn(11));  // the three-way option shows its new value
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
}

TEST_F(ConfigScreenTest, ADisplayModeKeyUnderAnOpenBoxLeavesOnlyTheBoxAnswering) {
    // A desktop of the screen's own size keeps the click positions below valid in full screen.
    Window().SetDesktopSize(1024, 768);
    Open();
    ClickControl(Config::kDefaults);
    ASSERT_EQ(g_SystemBox.GetMessage(), 2);
    // The mode switch happens while the box is open; the controls beneath must not start answering
    // because of it.
    Key('F');
    ASSERT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kFull);
    ClickAt(866, 712);  // back, under the box
    // Long enough for a wrongly accepted Back to show as a change of stage.
    Frames(300);
    EXPECT_EQ(g_SysMain.GetStage(), kStageConfig);
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
    ClickAt(597, 411);  // no
    Frames(16);
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
    ClickControl(Config::kBack);
    EXPECT_TRUE(FramesUntil(kStagePlay));
}

TEST_F(ConfigScreenTest, DefaultsGoBackToTheWindowAndKeepTheFlags) {
    SystemRecord& r = Record();
    r.globalFlags[0] = 2;
    r.textSpeed = 0;
    r.windowAlpha = 10;
    r.confirm = 0;  // no box: acts at once
    std::strcpy(r.fontFace, "FakeSans");
    Window().SetDesktopSize(1024, 768);  // full screen maps the mouse one to one
    Open();
    ClickControl(Config::kFullScreen);
    ASSERT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kFull);
    // The defaults also restore confirm to 1, so button 9 is on afterwards although this click ran
    // without a box.
    ClickControl(Config::kDefaults);
    EXPECT_EQ(g_SystemBox.GetMessage(), -1);
    EXPECT_EQ(g_ScreenMode.GetScreenMode(), TUScreenMode::kWindow);
    EXPECT_EQ(r.screenMode, 0);
    EXPECT_EQ(r.textSpeed, 30);
    EXPECT_EQ(r.windowAlpha, 200u);
    EXPECT_EQ(r.confirm, 1);
    EXPECT_EQ(r.globalFlags[0], 2);
    // The default face is not installed here: the fallback heads the list.
    EXPECT_STREQ(r.fontFace, plat::kFaceMsGothic);
    EXPECT_EQ(config_->FontList().Top(), 0);
    EXPECT_TRUE(IsOn(Config::kWindow));
    EXPECT_TRUE(IsOn(9));
}

TEST_F(ConfigScreenTest, ExplanationLineFollowsTheMouse) {
    Open();
    // Each row is one line of the explanation picture, 30 pixels apart from 2 down: row 12 starts
    // at 2 + 30 * 12 = 362.
    struct Hover {
        int id, row;
    } hovers[] = {{0, 0}, {9, 12}, {13, 11}, {Config::kAutoWait, 15}, {Config::kFirstFontRow + 4, 18},
                  {Config::kFaceSample, 17}, {Config::kToVolume, 21}, {Config::kBack, 22}};
    for (const Hover& h : hovers) {
        const UiElement* e = Element(h.id);
        ASSERT_NE(e, nullptr);
        MoveTo(static_cast<int>(e->x) + 5, static_cast<int>(e->y) + 5);
        Frames(16);
        const LayerRecord& line = g_Layers.GetLayer(kStageInfoLayer);
        ASSERT_TRUE(line.inUse) << h.id;
        EXPECT_EQ(line.srcY, static_cast<uint32_t>(2 + 30 * h.row)) << h.id;
    }
    // No control lies here, so the line's layer must be given up.
    MoveTo(1000, 5);
    Frames(16);
    EXPECT_FALSE(g_Layers.GetLayer(kStageInfoLayer).inUse);
}

// The three-way option is the demo story's global flag 0: how the
// housekeeper greets the heroine in the second scene.
TEST_F(ConfigScreenTest, TheStoryGreetsTheHeroineAsTheThreeWayOptionSays) {
    UseDemo();
    UseRealStage(kStagePlay);
    // Buttons 11 to 13 set flag 0 to 0, 1 and 2. No greeting contains another, so a match points
    // to one option.
    const std::pair<int, const char*> greetings[] = {{11, "千早さん"}, {12, "千早ちゃん"}, {13, "千早さま"}};
    for (const auto& [option, greeting] : greetings) {
        Open();
        ClickControl(option);
        Key(kVkEscape);
        ASSERT_TRUE(FramesUntil(kStagePlay));
        // An offset of 0 stands for a label that was not found, which the assertion below catches
        // before the jump.
        uint32_t scene2 = 0;
        for (int i = 0; i < g_SceMain.GetLabelCount(); ++i) {
            if (g_SceMain.GetLabelName(i) == "scene2") scene2 = g_SceMain.GetLabelOffset(i);
        }
        ASSERT_NE(scene2, 0u);
        ASSERT_TRUE(g_SceMain.Jump(scene2));
        g_SysMain.GetStageObject(kStagePlay)->SetMode(PlayMode::Fresh);
        // The message text is held in CP932, so the greeting has to be converted before the two
        // can be compared.
        const std::string wanted = plat::Cp932FromUtf8(greeting);
        bool greeted = false;
        // Up to twelve messages are tried. Each is given time to appear and is searched before the
        // click moves on, since the click may replace the text.
        for (int k = 0; k < 12 && !greeted; ++k) {
            Frames(1500);
            greeted = g_Message.GetCurrentText().find(wanted) != std::string::npos;
            ClickAt(500, 300);
        }
        EXPECT_TRUE(greeted) << greeting;
    }
}

}  // namespace
