// The flow chart: its list of seen scenes from the definition file's scene
// records, and the screen on the fakes: toggles, route tabs, the wheel, the
// selection and the jump into a scene's start, from the demo played as a
// player plays it.
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>

#include "ScreenTestSupport.h"
#include "app/InputCodes.h"
#include "app/StageIds.h"
#include "app/TUSysConfig.h"
#include "app/TUSysMain.h"
#include "app/TUSysSave.h"
#include "graphics/TU2DLayerControl.h"
#include "platform/TextCodec.h"
#include "scenario/TUSceMain.h"
#include "scenario/TUSceSystem.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"
#include "screens/FlowSceneList.h"
#include "screens/TUStageFlow.h"
#include "screens/TUStagePlay.h"

namespace {

// Ten filter values in source order, from the toggle bits they set.
std::string FilterValues(uint32_t bits) {
    static constexpr int kValueOfBit[10] = {1, 2, 4, 6, 8, 0, 3, 5, 7, 9};
    int values[10] = {};
    for (int k = 0; k < 10; ++k) {
        if (bits & (1u << k)) values[kValueOfBit[k]] = 1;
    }
    std::string out;
    for (int v : values) out += " " + std::to_string(v);
    return out;
}

std::string SceneLine(int n, int route, uint32_t bits, const std::string& title) {
    return "SceneSet " + std::to_string(n) + " " + std::to_string(route) + " 0 0" + FilterValues(bits) + " " + title +
           " 説明" + std::to_string(n) + "\n";
}

class FlowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_Save.ResetState();
        std::memset(Flags(), 0, sizeof(g_Config.GetData()->globalFlags));
    }
    void Define(const std::string& utf8) {
        std::string text;
        std::istringstream in(utf8);
        for (std::string line; std::getline(in, line);) text += line + "\r\n";
        const std::string cp932 = plat::Cp932FromUtf8(text);
        WriteBytes("brw_define.txt", std::vector<char>(cp932.begin(), cp932.end()));
        ASSERT_TRUE(g_SceSystem.Load("brw_define", 3));
    }
    static int32_t* Flags() { return g_Config.GetData()->globalFlags; }
    static void See(std::initializer_list<int> scenes) {
        for (int n : scenes) Flags()[FlowSceneList::kSeenFlagBase + n] = 1;
    }
    static std::vector<uint32_t> Scenes(const FlowSceneList& list) {
        std::vector<uint32_t> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.Entry(i).scene);
        return out;
    }
    FlowSceneList Built(int route, uint32_t mask, int32_t lastScene) {
        FlowSceneList list;
        list.Build(g_SceSystem, g_Config.GetData()->globalFlags, route, mask, lastScene);
        return list;
    }
};

}  // namespace

TEST_F(FlowTest, TheListKeepsSeenScenesOfTheRouteWhoseBitsHoldTheWholeMask) {
    // Records 1 up to the count are read: record 1 given twice makes room
    // for 9, while 5 is never defined. 7 is unseen; 8's flag is negative,
    // which is not seen.
    Define(SceneLine(1, 0, 0x3FF, "一") + SceneLine(1, 0, 0x020, "一") + SceneLine(2, 1, 0x003, "二") + SceneLine(3, 1, 0x082, "三") +
           SceneLine(4, 2, 0x0A6, "四") + SceneLine(6, 2, 0x024, "六") + SceneLine(7, 1, 0x3FF, "七") +
           SceneLine(8, 1, 0x3FF, "八") +
           // Values 0 and 4 fold into bits 5 and 2.
           "SceneSet 9 0 0 0 1 0 0 0 1 0 0 0 0 0 九 説明9\n");
    See({1, 2, 3, 4, 5, 6, 9});
    Flags()[FlowSceneList::kSeenFlagBase + 8] = -1;
    const struct {
        int route;
        uint32_t mask;
        std::vector<uint32_t> scenes;
    } cases[] = {
        {0, 0, {1, 2, 3, 4, 6, 9}},
        {1, 0, {2, 3}},
        {2, 0, {4, 6}},
        {0, 0x002, {2, 3, 4}},
        {0, 0x024, {4, 6, 9}},  // toggles 2 and 5: both bits needed
        {0, 0x082, {3, 4}},
        {1, 0x020, {}},
        {0, 0x200, {}},
    };
    for (const auto& c : cases) {
        const FlowSceneList list = Built(c.route, c.mask, -1);
        EXPECT_EQ(Scenes(list), c.scenes) << c.route << " " << c.mask;
        EXPECT_EQ(list.Selected(), -1);
    }
    const FlowSceneList all = Built(0, 0, -1);
    EXPECT_EQ(all.Entry(1).filterBits, 0x003u);
    EXPECT_EQ(all.Entry(3).route, 2u);
    EXPECT_EQ(plat::Utf8FromCp932(all.Entry(2).title), "三");
    EXPECT_EQ(plat::Utf8FromCp932(all.Entry(2).description), "説明3");
}

TEST_F(FlowTest, TheLastSceneIsSelectedAndScrolledIntoView) {
    std::string define;
    for (int n = 1; n <= 30; ++n) define += SceneLine(n, 0, 0, "場面" + std::to_string(n));
    Define(define);
    const struct {
        int seen;
        int32_t lastScene;
        int selected, top;
    } cases[] = {
        {30, 199 + 13, 12, 12},  // a whole page follows: first row
        {30, 199 + 26, 25, 16},  // near the end: last row
        {30, 199 + 5, 4, 0},     // on the first page
        {30, 199 + 40, -1, 20},  // not in the list: the last page
        {30, 199, -1, 0},        // below 200 names no scene
        {8, 199 + 20, -1, 0},    // not seen, and a short list
    };
    for (const auto& c : cases) {
        std::memset(Flags(), 0, sizeof(g_Config.GetData()->globalFlags));
        for (int n = 1; n <= c.seen; ++n) See({n});
        const FlowSceneList list = Built(0, 0, c.lastScene);
        EXPECT_EQ(list.Selected(), c.selected) << c.lastScene;
        EXPECT_EQ(list.Top(), c.top) << c.lastScene;
        EXPECT_EQ(list.ScrollValue(), list.Count() - 10 - list.Top());
    }
    // Exactly ten: no bar; eleven: two steps.
    std::memset(Flags(), 0, sizeof(g_Config.GetData()->globalFlags));
    for (int n = 1; n <= 10; ++n) See({n});
    EXPECT_FALSE(Built(0, 0, -1).HasScrollBar());
    See({11});
    FlowSceneList eleven = Built(0, 0, -1);
    EXPECT_TRUE(eleven.HasScrollBar());
    EXPECT_EQ(eleven.ScrollSteps(), 2);
    eleven.ScrollTo(0);
    EXPECT_EQ(eleven.Top(), 1);
    eleven.ScrollTo(-5);
    EXPECT_EQ(eleven.Top(), 1);
    EXPECT_EQ(eleven.EntryAtRow(9), 10);
    EXPECT_EQ(eleven.EntryAtRow(10), -1);
}

TEST_F(FlowTest, SceneNumbersBeyondTheTablesAreNeverListed) {
    // The same record given again and again counts each time: the count runs
    // past the table, the list stops at its last record.
    std::string define;
    for (int i = 0; i < 230; ++i) define += SceneLine(199, 0, 0, "終");
    define += SceneLine(3, 0, 0, "三");
    Define(define);
    ASSERT_GT(g_SceSystem.GetSceneCount(), TUSceSystem::kSceneLimit);
    for (int n = 1; n < 500; ++n) Flags()[FlowSceneList::kSeenFlagBase + n] = 1;
    EXPECT_EQ(Scenes(Built(0, 0, -1)), (std::vector<uint32_t>{3, 199}));
    EXPECT_EQ(FlowSceneList::SceneLimit(g_SceSystem), 199);
    EXPECT_FALSE(FlowSceneList::IsSeen(std::span<const int32_t>(Flags(), 300), 150));
}

namespace {

class FlowStageTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        WritePicture("pSceneJump", 1024, 1024);
        WritePicture("pSceneJumpButton", 512, 256);
        for (const char* sheet : {"pSceneJumpButton01", "pSceneJumpButton02", "pSceneJumpButton03"})
            WritePicture(sheet, 1024, 1024);
        flow_ = static_cast<TUStageFlow*>(&UseRealStage(kStageFlow));
    }
    void Open(int from) {
        g_SysMain.ChangeStage(kStageFlow, from, true);
        Frames(400);
        ASSERT_EQ(flow_->GetStateWord(), TUStageFlow::kActive);
    }
    // The middle of a toggle, a route tab, a list row.
    static std::pair<int, int> Toggle(int k) { return {31 + 102 * (k / 5) + 48, 85 + 102 * (k % 5) + 48}; }
    static std::pair<int, int> Tab(int route) { return {424 + 186 * route + 93, 63}; }
    static std::pair<int, int> Row(int r) { return {400, 395 + 23 * r + 11}; }
    void Click(std::pair<int, int> at) {
        ClickAt(at.first, at.second);
        Frames(16);
    }
    static const LayerRecord& Layer(uint32_t n) { return g_Layers.GetLayer(n); }

    TUStageFlow* flow_ = nullptr;
};

}  // namespace

TEST_F(FlowStageTest, TogglesRouteTabsAndTheWheelRebuildTheList) {
    std::string define;
    for (int n = 1; n <= 12; ++n) {
        define += SceneLine(n, n <= 6 ? 1 : 2, (n % 2 ? 0x01u : 0u) | (n % 3 == 0 ? 0x40u : 0u), "場面");
    }
    Define(define);
    See({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Open(kStagePlay);
    EXPECT_EQ(flow_->List().Count(), 12);
    EXPECT_EQ(flow_->SheetName(), "pSceneJumpButton01");
    EXPECT_TRUE(Layer(2303).inUse && Layer(2304).inUse);  // the bar's end caps
    MoveTo(500, 450);
    Window().TurnWheel(-1);
    Pump();
    EXPECT_EQ(flow_->List().Top(), 1);
    Window().TurnWheel(1);
    Pump();
    EXPECT_EQ(flow_->List().Top(), 0);
    // The knob dragged to the bottom of the bar: the last page.
    MoveTo(959, 420);
    Window().PressButton(plat::MouseButton::Left, 959, 420);
    Pump();
    for (int y : {500, 600, 612}) MoveTo(959, y);
    EXPECT_EQ(flow_->List().Top(), 2);
    Window().ReleaseButton(plat::MouseButton::Left, 959, 612);
    Pump();
    EXPECT_EQ(flow_->List().Top(), 2);
    Click({959, 637});  // the arrow down: already at the end
    EXPECT_EQ(flow_->List().Top(), 2);
    Click({959, 382});  // the arrow up: one row back
    EXPECT_EQ(flow_->List().Top(), 1);

    Click(Toggle(0));
    EXPECT_EQ(Scenes(flow_->List()), (std::vector<uint32_t>{1, 3, 5, 7, 9, 11}));
    EXPECT_FALSE(Layer(2303).inUse);
    Click(Toggle(6));
    EXPECT_EQ(Scenes(flow_->List()), (std::vector<uint32_t>{3, 9}));
    Click(Toggle(6));
    EXPECT_EQ(flow_->List().Count(), 6);
    Click({130, 633});  // clear the filter
    EXPECT_EQ(flow_->List().Count(), 12);
    // A display-mode switch makes the toggles anew, switched off: the list
    // follows them.
    Click(Toggle(0));
    ASSERT_EQ(flow_->List().Count(), 6);
    Key('F');
    Frames(32);
    EXPECT_EQ(flow_->List().Count(), 12);
    Key('W');
    Frames(32);

    Click(Tab(1));
    EXPECT_EQ(Scenes(flow_->List()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_STREQ(Layer(2302).textureName, "pSceneJumpButton02");
    Click(Tab(2));
    EXPECT_EQ(Scenes(flow_->List()), (std::vector<uint32_t>{7, 8, 9, 10, 11, 12}));
    Click(Tab(0));
    EXPECT_EQ(flow_->List().Count(), 12);
    EXPECT_EQ(flow_->SheetName(), "pSceneJumpButton01");

    // Esc goes back to the screen the chart was opened from.
    Key(kVkEscape);
    EXPECT_TRUE(FramesUntil(kStagePlay));
    EXPECT_EQ(flow_->GetStateWord(), TUStageFlow::kOpen);
    EXPECT_FALSE(Layer(2301).inUse);
}

TEST_F(FlowStageTest, ClicksSelectAndASceneWhoseStartWasNeverSavedDoesNotJump) {
    // Scene 3's title and description are longer than their room.
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "茨の道";
    Define(SceneLine(1, 0, 0, "一") + SceneLine(2, 0, 0x21, "二") +
           "SceneSet 3 0 0 0 0 0 0 0 0 0 0 0 0 0 " + longText + " " + longText + "\n");
    See({1, 2, 3});
    WritePicture("p_ssl002", 256, 192);
    g_Save.GetData()->localFlags[TUStageFlow::kLastSceneFlag] = 199 + 3;
    g_Save.GetData()->localFlags[TUStageFlow::kRouteFlag] = 7;  // no tab stands for it
    Open(kStagePlay);
    EXPECT_EQ(flow_->Route(), 0);
    EXPECT_EQ(flow_->SheetName(), "pSceneJumpButton01");
    EXPECT_EQ(flow_->List().Selected(), 2);
    EXPECT_TRUE(Layer(2305).inUse);  // the highlight on its row
    EXPECT_EQ(Layer(2305).y, 395 + 46);
    EXPECT_FALSE(Layer(2600).inUse);  // scene 3 has no picture
    // Its title keeps to its row, its description to its frame.
    float titleBottom = 0, descriptionBottom = 0;
    for (uint32_t n = 2400; n < TU2DLayerControl::kLayerCount; ++n) {
        const LayerRecord& r = Layer(n);
        if (!r.inUse) continue;
        if (r.group == 70) titleBottom = std::max(titleBottom, r.y + float(r.height));
        if (r.group == 71) descriptionBottom = std::max(descriptionBottom, r.y + float(r.height));
    }
    EXPECT_LE(titleBottom, 395 + 46 + 23);
    EXPECT_GT(descriptionBottom, 155);
    EXPECT_LE(descriptionBottom, 326);
    Click(Row(1));
    EXPECT_EQ(flow_->List().Selected(), 1);
    EXPECT_STREQ(Layer(2600).textureName, "p_ssl002");
    // Scene 2's row: its number's digits, its route marker and two icons.
    int rowPictures = 0;
    for (uint32_t n = 2410; n < 2450; ++n) rowPictures += Layer(n).inUse && Layer(n).y >= 395 + 23 && Layer(n).y < 395 + 46;
    EXPECT_EQ(rowPictures, 6);
    // Record 101 was never written: the second click stays.
    ASSERT_FALSE(g_Save.IsUsed(101));
    Click(Row(1));
    EXPECT_EQ(g_SysMain.GetStage(), kStageFlow);
    EXPECT_EQ(g_SysMain.GetPendingLoad(), -1);
    EXPECT_EQ(flow_->List().Selected(), 1);
    Click(Row(5));  // an empty row
    EXPECT_EQ(flow_->List().Selected(), 1);
}

TEST_F(FlowStageTest, TheDemoPlayedIntoItsThirdSceneJumpsBackToTheSecondFromTheTitle) {
    const std::pair<const char*, std::pair<int, int>> pictures[] = {
        {"pMessageWindow", {1024, 302}}, {"pMessageWindow2", {1024, 302}}, {"pMessageWindowButton", {512, 288}},
        {"pSelect", {1024, 176}},        {"pCracterSelec", {1024, 1300}},  {"pCracterSelectWindow", {1024, 240}},
        {"pTitleMenu", {1024, 1024}},    {"pTitleMenuButton1", {512, 512}}, {"pTitleMenuButton2", {512, 256}},
        {"p_ssl002", {256, 192}},
    };
    for (const auto& [name, size] : pictures) WritePicture(name, size.first, size.second);
    UseDemo();
    g_Config.GetData()->confirm = 0;
    g_Message.ClearBacklog();
    g_Select.SetCount(-1);
    TUStage& play = UseRealStage(kStagePlay);
    UseRealStage(kStageTitle);
    g_SceMain.Rewind();
    g_SysMain.SetStage(kStagePlay);
    MoveTo(500, 300);
    // Through the first two scenes: the gate, Chihaya first.
    for (int i = 0; i < 400 && !(Flags()[202] == 1 && play.GetSubState() == PlaySub::ClickWait); ++i) {
        if (play.GetSubState() == PlaySub::Choice) {
            if (g_Select.IsCharacterSelect()) Key(kVkDown);
            if (g_Select.IsCharacterSelect()) Key(kVkReturn);
            else ClickAt(500, 160);
        } else {
            Key(kVkReturn);
        }
        Frames(50);
    }
    ASSERT_EQ(Flags()[202], 1);
    ASSERT_TRUE(g_Save.IsUsed(101));
    Key('Q');
    ASSERT_TRUE(FramesUntil(kStageTitle));
    Frames(1000);
    Key('J');
    ASSERT_TRUE(FramesUntil(kStageFlow));
    Frames(400);
    EXPECT_EQ(Scenes(flow_->List()), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(flow_->List().Selected(), -1);

    Click(Row(1));
    EXPECT_STREQ(Layer(2600).textureName, "p_ssl002");
    Click(Row(1));
    ASSERT_TRUE(FramesUntil(kStagePlay));
    for (int i = 0; i < 100 && play.GetSubState() != PlaySub::ClickWait; ++i) Frames(50);
    // The scene's start with the flags its record holds; the global ones stay.
    const int32_t* local = g_Save.GetData()->localFlags;
    EXPECT_EQ(local[7], 2);
    EXPECT_EQ(local[10], 1);
    EXPECT_EQ(local[11], 1);
    EXPECT_EQ(local[TUStageFlow::kLastSceneFlag], 201);
    EXPECT_EQ(Flags()[202], 1);
    EXPECT_EQ(g_SysMain.GetPendingLoad(), -1);
    EXPECT_NE(plat::Utf8FromCp932(g_Message.GetCurrentText()).find("重い扉を押すと"), std::string::npos)
        << plat::Utf8FromCp932(g_Message.GetCurrentText());
}
