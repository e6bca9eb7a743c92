// The message window's markup and 【】 rule, the choices' places and the
// backlog's entries and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "app/AppGlobals.h"
#include "app/TUInputControl.h"
#include "app/TUUserInterface.h"
#include "graphics/GraphicsFixture.h"
#include "platform/TextCodec.h"
#include "scenario/MessageMarkup.h"
#include "scenario/ScenarioGlobals.h"
#include "scenario/TUSysMessage.h"
#include "scenario/TUSysSelect.h"

namespace {

std::string Sjis(const std::string& utf8) { return plat::Cp932FromUtf8(utf8); }
std::string Utf8(const std::string& sjis) { return plat::Utf8FromCp932(sjis); }

class MessageWindowTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_Ui.Clear();
        g_Input.ClearHitAreas();
        g_Message.ClearBacklog();
        g_Select.SetCount(-1);
    }
    void TearDown() override {
        g_Ui.Clear();
        g_Select.SetCount(-1);
        g_Message.ClearBacklog();
        GraphicsTest::TearDown();
    }
    static const UiElement* Button(int id) {
        for (int i = 0; i < g_Ui.GetCount(); ++i) {
            const UiElement& e = g_Ui.GetElement(i);
            if (e.inUse && !e.isPart && e.id == id) return &e;
        }
        return nullptr;
    }
};

}  // namespace

TEST(MessageMarkup, SpeakerNoSpeakerAndTheBracketRule) {
    struct Case {
        const char* name;  // null: none
        const char* text;
        const char* shown;
    } cases[] = {
        {"A", "「こんにちは」", "@aA@m「こんにちは」"},
        {nullptr, "narration", "　@knarration"},
        {nullptr, "【声だけが聞こえた】続き", "　@k声だけが聞こえた"},
        {"A", "【声だけが聞こえた】続き", "@aA@m「声だけが聞こえた」"},
        {nullptr, "前【後", "　@k前"},
        {"A", "前【後", "@aA@m前「」"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name ? Sjis(c.name) : "";
        EXPECT_EQ(Utf8(msgtext::ComposeMessage(c.name ? name.c_str() : nullptr, Sjis(c.text).c_str())), c.shown)
            << c.shown;
    }
    EXPECT_EQ(Utf8(msgtext::ComposeBacklog(Sjis("　A").c_str(), Sjis("【声】x").c_str())), "　A@m「声」");
    EXPECT_EQ(Utf8(msgtext::ComposeBacklog(nullptr, Sjis("【声】x").c_str())), "声");
}

TEST(MessageMarkup, SearchesAndCutsKeepWholeCharacters) {
    // 0x88 0x81 is one character; its trail byte and the 'y' after it would
    // read as 【 from the wrong boundary.
    const std::string trail = "\x88\x81y\x81\x7a";
    EXPECT_EQ(msgtext::ApplyBrackets(trail, false), trail);
    EXPECT_EQ(msgtext::FindChar(trail, "\x81y"), std::string::npos);
    // A text past the limit is cut before a character, never inside one.
    std::string longText;
    for (int i = 0; i < 700; ++i) longText += "\x82\xa0";  // あ
    const std::string shown = msgtext::ComposeMessage(nullptr, longText.c_str());
    EXPECT_LE(shown.size(), msgtext::kTextLimit);
    EXPECT_EQ(shown.size() % 2, 0u);  // the wide space, "@k" and whole あ
    EXPECT_EQ(msgtext::FitLength("a\x82\xa0", 2), 1u);
}

TEST_F(MessageWindowTest, ChoicesLieAtTheirHeightsAndCentreTheirTexts) {
    const uint32_t tops[5][5] = {
        {339}, {141, 327}, {77, 239, 401}, {48, 168, 288, 408}, {18, 128, 238, 348, 458}};
    for (int n = 1; n <= 5; ++n) {
        g_Select.SetCount(n);
        for (int i = 0; i < n; ++i) g_Select.AddChoice(i, "x");
        for (int i = 0; i < n; ++i) EXPECT_EQ(g_Select.GetChoice(i).y, tops[n - 1][i]) << n << " " << i;
    }
    g_Select.SetCount(3);
    g_Select.AddChoice(1, "0123456789");
    g_Select.ShowChoices(true);
    EXPECT_EQ(g_Select.GetChoice(1).textX, 437);
    EXPECT_EQ(g_Select.GetChoice(1).textY, 281);
    ASSERT_NE(Button(16), nullptr);
    EXPECT_EQ(Button(16)->y, 239);
    EXPECT_EQ(Button(18), nullptr);
}

TEST_F(MessageWindowTest, AddChoiceStaysInsideTheRecordsAndTheCharacterSelectHasNoRows) {
    g_Select.SetCount(5);
    for (int i = 0; i < 5; ++i) g_Select.AddChoice(i, "-");
    g_Select.SetCount(2);
    g_Select.AddChoice(0, "a");
    g_Select.AddChoice(2, "b");  // at the count
    g_Select.AddChoice(1, nullptr);
    EXPECT_STREQ(g_Select.GetChoiceText(0), "a");
    EXPECT_STREQ(g_Select.GetChoiceText(1), "-");
    EXPECT_STREQ(g_Select.GetChoiceText(2), "-");
    // A count past the window's five is held to five.
    g_Select.SetCount(7);
    EXPECT_EQ(g_Select.GetShownCount(), 5);
    g_Select.AddChoice(6, "far");
    EXPECT_STREQ(g_Select.GetChoiceText(5), "");
    g_Select.SetCount(TUSysSelect::kCharacterSelect);
    g_Select.AddChoice(0, "c");
    g_Select.AddChoice(50, "d");
    EXPECT_EQ(g_Select.GetChoice(0).y, 0u);
    EXPECT_EQ(g_Select.GetShownCount(), 2);
    // A long text is cut before a character that would not fit.
    g_Select.SetCount(1);
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\x82\xa0";
    g_Select.AddChoice(0, ("x" + wide).c_str());
    EXPECT_EQ(std::string(g_Select.GetChoiceText(0)).size(), 299u);
    g_Select.ShowChoices(false);
    EXPECT_EQ(Button(15), nullptr);
    g_Select.SetCount(TUSysSelect::kCharacterSelect);
    g_Select.ShowChoices(true);
    EXPECT_NE(Button(15), nullptr);
    EXPECT_NE(Button(16), nullptr);
    EXPECT_TRUE(g_Layers.GetLayer(2308).inUse);
}

TEST_F(MessageWindowTest, TheBacklogKeepsTheLast100AndScrollsToTheOldest) {
    g_Message.OpenBacklog();
    EXPECT_EQ(g_Message.Backlog().GetEntryCount(), 0);
    EXPECT_EQ(g_Message.Backlog().GetScrollRange(), 1);
    for (int i = 0; i <= 100; ++i) {
        const std::string text = Sjis("「") + std::to_string(i) + Sjis("」");
        g_Message.AddBacklog("wchi0001", "A", text.c_str());
    }
    const TUBacklog& log = g_Message.Backlog();
    EXPECT_EQ(*log.Entry(0).text, Sjis("「100」"));
    EXPECT_EQ(*log.Entry(99).text, Sjis("「1」"));
    EXPECT_EQ(*log.Entry(0).name, Sjis("　A"));
    g_Message.OpenBacklog();
    EXPECT_EQ(log.GetEntryCount(), 100);
    // 300 lines, at most 100 steps: a step is three lines.
    EXPECT_EQ(log.GetScrollRange(), 100);
    // The newest block ends at 708; its replay button lies 23 above its top
    // (a name line, a text line and the empty line: 114 pixels).
    ASSERT_NE(Button(0), nullptr);
    EXPECT_EQ(Button(0)->y, 708 - 114 - 23);
    g_Ui.SetSliderValue(TUBacklog::kScrollBarId, 99);
    g_Message.DrawBacklog(0);
    EXPECT_EQ(log.GetEndEntry(), 100);  // the oldest entry is on screen
    EXPECT_EQ(Button(0), nullptr);
    g_Message.CloseBacklog();
    EXPECT_FALSE(g_Layers.GetLayer(2301).inUse);
}
