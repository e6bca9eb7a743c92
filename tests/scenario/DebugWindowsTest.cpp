// The debug windows' models driven through the fake window.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/fake/FakeDebugWindows.h"
#include "scenario/FlagWindowTemplate.h"
#include "scenario/SceDebugWindowTemplate.h"
#include "scenario/DebugWindowPosition.h"
#include "scenario/TUSceDebugWindow.h"
#include "scenario/TUSysFlagWindow.h"

namespace {

// Checks the flag window and the running-scenario window by calling their models directly and
// reading the resulting control texts, visibility and rectangles back from a fake view. Control
// ids tie it together: the models write to fixed ids, and the template tests check that the real
// layouts hold those ids where the models expect them. A model is given its view and data with
// Init before Open reads the stored position, and Close writes the position back. Further tests
// run the models with no view at all, and the last group covers the position file's format and its
// fallback.
constexpr uint8_t kLocal = TUSysFlagWindow::kLocalKind;
constexpr uint8_t kGlobal = TUSysFlagWindow::kGlobalKind;
constexpr int kFlags = 800;
// Names and values alternate, so both advance by two per row and a name's id is one below its
// value's. Local row 13 has its name at 1027 and its value at 1028.
constexpr int kLocalValue0 = 1002;   // value static of local row 0
constexpr int kGlobalValue0 = 1104;  // value static of global row 0

class FlagWindowTest : public ::testing::Test {
protected:
    // Local flags hold their own number and global flags its negative, so a displayed value tells
    // which flag and which kind it came from. Init comes before Open because Open already places
    // the view.
    void SetUp() override {
        for (int i = 0; i < kFlags; ++i) {
            local[static_cast<size_t>(i)] = i;
            global[static_cast<size_t>(i)] = -i;
        }
        window.Init(&view, local, global);
        window.Open(folder.Engine("FlagDebugWindowSetting.ini"));
    }
    void TurnTo(int page, uint8_t kind) {
        // Turns forward from the page now shown, not to an absolute page, so callers start from
        // page 0.
        for (int p = 0; p < page; ++p) kind == kLocal ? window.NextFlagPage() : window.NextSystemFlagPage();
    }

    // Members are destroyed in reverse order, so the window goes before the view and the flag
    // tables it was given. Keep it declared last.
    TempFolder folder;
    std::vector<int32_t> local = std::vector<int32_t>(kFlags);
    std::vector<int32_t> global = std::vector<int32_t>(kFlags);
    plat::FakeDebugWindow view;
    TUSysFlagWindow window;
};

// 800 flags at 50 a page make pages 0 to 15. Flag 113 is on page 2 at row 13, since 2 * 50 + 13 =
// 113.
TEST_F(FlagWindowTest, PagesShowFiftyFlagsEachUpToTheLastOfTheEightHundred) {
    EXPECT_EQ(window.PageCount(kLocal), 16);
    struct Case { int page; int row; std::string name; std::string value; };
    for (const Case& c : std::vector<Case>{{0, 0, "f0", "0"}, {2, 13, "f113", "113"}, {10, 49, "f549", "549"},
                                           {15, 49, "f799", "799"}}) {
        // A new Init puts both kinds back on page 0, which TurnTo needs in each round.
        window.Init(&view, local, global);
        TurnTo(c.page, kLocal);
        EXPECT_EQ(view.GetText(1001 + 2 * c.row), c.name) << c.page;
        EXPECT_EQ(view.GetText(kLocalValue0 + 2 * c.row), c.value) << c.page;
    }
    TurnTo(20, kGlobal);  // stops at the last page
    EXPECT_EQ(window.Page(kGlobal), 15);
    EXPECT_EQ(view.GetText(1103 + 2 * 49), "g799");
    EXPECT_EQ(view.GetText(kGlobalValue0 + 2 * 49), "-799");
    window.PrevSystemFlagPage();
    EXPECT_EQ(window.Page(kGlobal), 14);
    // The last case left the local page at 15, so twenty steps back also prove that paging stops
    // at 0.
    for (int p = 0; p < 20; ++p) window.PrevFlagPage();
    EXPECT_EQ(window.Page(kLocal), 0);
}

// A page is laid out as five columns of ten rows, filled downwards, with columns 75 pixels and
// rows 18 pixels apart. The point (116, 59) is column 1, row 3 of local page 2: 100 + 10 + 3 =
// 113. The global half repeats the grid from about y 201, so column 4, row 9 of global page 1 is
// 50 + 49 = 99.
TEST_F(FlagWindowTest, HitTestMapsColumnsAndRowsOfTheShownPages) {
    TurnTo(2, kLocal);
    TurnTo(1, kGlobal);
    struct Case { int x, y; uint16_t number; uint8_t kind; };
    for (const Case& c : std::vector<Case>{{116, 5 + 3 * 18, 113, kLocal},   // second column, row 3
                                           {41, 4, 100, kLocal},
                                           {374, 184, 149, kLocal},
                                           {341, 201 + 9 * 18, 99, kGlobal},
                                           {75, 50, TUSysFlagWindow::kNoFlag, 0},  // between columns
                                           {41, 190, TUSysFlagWindow::kNoFlag, 0},
                                           {41, 381, TUSysFlagWindow::kNoFlag, 0}}) {
        // A miss must give both kNoFlag and kind 0, so kind starts at 0 in each round.
        uint8_t kind = 0;
        EXPECT_EQ(window.HitTest(c.x, c.y, &kind), c.number) << c.x << "," << c.y;
        EXPECT_EQ(kind, c.kind) << c.x << "," << c.y;
    }
}

// Each kind keeps its own last changed flag. Flag 120 is row 20 of page 2, so its value control is
// 1002 + 40 = 1042.
TEST_F(FlagWindowTest, HighlightFollowsTheLastChangedFlagOnTheShownPage) {
    TurnTo(2, kLocal);
    window.OnFlagChanged(kLocal, 120);
    const int f120 = kLocalValue0 + 2 * 20;
    EXPECT_TRUE(window.IsHighlighted(f120));
    window.OnFlagChanged(kGlobal, 3);
    EXPECT_TRUE(window.IsHighlighted(f120));  // the other kind keeps its mark
    EXPECT_TRUE(window.IsHighlighted(kGlobalValue0 + 2 * 3));
    window.OnFlagChanged(kLocal, 10);  // off the shown page: no mark
    EXPECT_FALSE(window.IsHighlighted(f120));
    // Flag 10 was changed while page 2 was shown. Its mark appears only now that paging back
    // brings page 0 into view.
    window.PrevFlagPage();
    window.PrevFlagPage();
    EXPECT_TRUE(window.IsHighlighted(kLocalValue0 + 2 * 10));
    window.NextFlagPage();  // turning the page removes it
    EXPECT_FALSE(window.IsHighlighted(kLocalValue0 + 2 * 10));
    window.OnFlagChanged(kLocal, 9999);  // out of the table
    EXPECT_FALSE(window.IsHighlighted(0));
}

// The local editor uses 1206 for the name, 1207 for the input and 1210 for the set button; the
// global one uses 1208, 1209 and 1211. Clicking a flag opens the editor for its kind, and a
// successful set closes it.
TEST_F(FlagWindowTest, SetWritesAWholeNumberAndRefusesAnythingElse) {
    EXPECT_FALSE(view.IsShown(1207));
    TurnTo(2, kLocal);
    window.OnClick(116, 5 + 3 * 18);
    EXPECT_TRUE(view.IsShown(1207));
    EXPECT_EQ(view.GetText(1206), "f113");
    EXPECT_EQ(view.GetText(1207), "113");
    EXPECT_EQ(view.Focused(), 1207);
    // The two long numbers lie one past either end of the 32-bit range. The leading space is
    // refused too, although common parsers such as strtol would skip it. After a refusal the flag
    // is unchanged and the editor stays open for another try.
    for (const char* bad : {"", "abc", "12x", " 5", "2147483648", "-2147483649", "1.5"}) {
        view.SetText(1207, bad);
        EXPECT_FALSE(window.SetFromEditor(kLocal)) << bad;
        EXPECT_EQ(local[113], 113) << bad;
        EXPECT_TRUE(view.IsShown(1207)) << bad;
    }
    // The lowest 32-bit value must be accepted, and it goes in through the button's command this
    // time, not a direct call.
    view.SetText(1207, "-2147483648");
    window.OnCommand(1210);
    EXPECT_EQ(local[113], INT32_MIN);
    EXPECT_EQ(view.GetText(kLocalValue0 + 2 * 13), "-2147483648");
    EXPECT_FALSE(view.IsShown(1207));

    window.OnClick(41, 201);  // global g0
    EXPECT_EQ(view.GetText(1208), "g0");
    view.SetText(1209, "77");
    window.OnCommand(1211);
    EXPECT_EQ(global[0], 77);
    EXPECT_EQ(window.GetFlagValue(kGlobal, 0), 77);
    EXPECT_FALSE(window.SetFromEditor(kGlobal));  // the editor is closed
}

TEST_F(FlagWindowTest, ExpandDoublesAndHalvesTheHeight) {
    const int half = view.GetRect().height;
    EXPECT_EQ(half, 240);  // opened with the global half hidden
    window.OnCommand(TUSysFlagWindow::kExpandId);
    EXPECT_TRUE(window.IsExpanded());
    EXPECT_EQ(view.GetRect().height, 480);
    window.OnCommand(TUSysFlagWindow::kExpandId);
    EXPECT_FALSE(window.IsExpanded());
    EXPECT_EQ(view.GetRect().height, 240);
}

TEST_F(FlagWindowTest, InfoLinesZeroToTwelveHaveControls) {
    window.SetInfoText(0, "BGM03");
    window.SetInfoText(12, "SE12");
    window.SetInfoText(13, "none");
    window.SetInfoText(15, "none");
    EXPECT_EQ(view.GetText(1213), " BGM03");
    EXPECT_EQ(view.GetText(1225), " SE12");
    EXPECT_EQ(view.GetText(1226), "");
}

// The window works on the caller's table but copies values into the controls only at certain
// moments. A direct write therefore stays unseen until Sync, which refreshes the shown page of
// both kinds and keeps the highlight.
TEST_F(FlagWindowTest, AShownPageFollowsFlagsChangedWithoutANotice) {
    window.OnFlagChanged(kLocal, 3);
    local[3] = 42;  // as a new game or a restore writes them
    global[0] = 7;
    local[60] = 5;  // not on the shown page
    EXPECT_EQ(view.GetText(kLocalValue0 + 2 * 3), "3");
    window.Sync();
    EXPECT_EQ(view.GetText(kLocalValue0 + 2 * 3), "42");
    EXPECT_EQ(view.GetText(kGlobalValue0), "7");
    EXPECT_TRUE(window.IsHighlighted(kLocalValue0 + 2 * 3));
    // Flag 60 is row 10 of page 1. Turning the page reads the table afresh, so it needs no Sync.
    window.NextFlagPage();
    EXPECT_EQ(view.GetText(kLocalValue0 + 2 * 10), "5");
}

// Without a view the flag table must still work: setting flag 5 reaches the vector, while flag
// 900, beyond the 800 entries, is ignored.
TEST(FlagWindowWithoutView, EveryCallIsSafe) {
    std::vector<int32_t> flags(kFlags);
    TUSysFlagWindow window;
    window.Init(nullptr, flags, flags);
    window.Open("/nonexistent/x.ini");
    window.OnFlagChanged(kLocal, 5);
    window.SetInfoText(0, "x");
    window.OnClick(41, 4);
    window.OnCommand(1210);
    window.NextFlagPage();
    EXPECT_FALSE(window.SetFromEditor(kLocal));
    window.SetFlagValue(kLocal, 5, 9);
    window.SetFlagValue(kLocal, 900, 9);
    EXPECT_EQ(flags[5], 9);
    window.Sync();
    window.Close();
    EXPECT_FALSE(window.Exists());
}

// ---- window templates -------------------------------------------------------

bool IsValueId(int id, int first) { return id >= first && id < first + 2 * TUSysFlagWindow::kRowsPerPage && (id - first) % 2 == 0; }

// Compares the layout in the template with the arithmetic in HitTest, which are written
// separately. Moving a value control or changing the grid on one side alone makes this fail.
TEST(DebugWindowTemplateTest, EveryFlagValueSelectsItsOwnFlagAndEveryControlFits) {
    const plat::DebugWindowTemplate t = FlagWindowTemplate();
    std::vector<int32_t> flags(kFlags);
    plat::FakeDebugWindow view(t, nullptr);
    TUSysFlagWindow window;
    window.Init(&view, flags, flags);
    // On page 1 the expected number is 50 + k, so a hit test that forgot the page would be caught.
    window.NextFlagPage();  // flags 50-99 of both kinds
    window.NextSystemFlagPage();
    const int half = t.clientHeight / 2;  // the window opens showing this much
    std::set<int> ids;
    int values = 0;
    for (const plat::DebugControl& c : t.controls) {
        // Id 0 may repeat, as it marks controls nobody addresses; every other id must be unique.
        EXPECT_TRUE(c.id == 0 || ids.insert(c.id).second) << c.id;
        EXPECT_TRUE(c.rect.x >= 0 && c.rect.y >= 0 && c.rect.width > 0 && c.rect.height > 0) << c.id;
        EXPECT_LE(c.rect.x + c.rect.width, t.clientWidth) << c.id;
        EXPECT_LE(c.rect.y + c.rect.height, t.clientHeight) << c.id;
        // The window opens at half height, so the local controls must end above that line and the
        // global ones start at or below it.
        if (c.id >= 1001 && c.id <= 1102) {
            EXPECT_LE(c.rect.y + c.rect.height, half) << c.id;
        }
        if (c.id >= 1103 && c.id <= 1204) {
            EXPECT_GE(c.rect.y, half) << c.id;
        }
        const bool local = IsValueId(c.id, kLocalValue0);
        if (!local && !IsValueId(c.id, kGlobalValue0)) continue;
        ++values;
        // The row follows from the id: 1028 gives (1028 - 1002) / 2 = 13, so the control must
        // select flag 63.
        const int k = (c.id - (local ? kLocalValue0 : kGlobalValue0)) / 2;
        // The far corner is the last pixel inside the control, hence the minus one on both axes.
        const std::pair<int, int> corners[] = {{c.rect.x, c.rect.y},
                                               {c.rect.x + c.rect.width - 1, c.rect.y + c.rect.height - 1}};
        for (auto [x, y] : corners) {
            uint8_t kind = 0;
            EXPECT_EQ(window.HitTest(x, y, &kind), 50 + k) << c.id << " at " << x << "," << y;
            EXPECT_EQ(kind, local ? kLocal : kGlobal) << c.id;
        }
    }
    EXPECT_EQ(values, 100);
    EXPECT_EQ(t.caption, "FLAG WINDOW");
    for (int id = 1206; id <= 1211; ++id) EXPECT_FALSE(view.IsShown(id)) << id;  // the editors
    for (int line = 0; line < TUSysFlagWindow::kInfoLineCount; ++line) EXPECT_TRUE(ids.contains(1213 + line));
    EXPECT_FALSE(ids.contains(1226));
}

TEST(DebugWindowTemplateTest, TheScenarioWindowsRowsLieInOrderWithTheMarkerBesideTheOwnRow) {
    const plat::DebugWindowTemplate t = SceDebugWindowTemplate();
    EXPECT_EQ(plat::Utf8FromCp932(t.caption), "実行中のシナリオ表示");
    std::vector<plat::DebugControl> rows;
    const plat::DebugControl* marker = nullptr;
    const plat::DebugControl* shrink = nullptr;
    for (const plat::DebugControl& c : t.controls) {
        EXPECT_LE(c.rect.x + c.rect.width, t.clientWidth) << c.id;
        EXPECT_LE(c.rect.y + c.rect.height, t.clientHeight) << c.id;
        if (c.id >= TUSceDebugWindow::kFirstRowId && c.id < TUSceDebugWindow::kFirstRowId + TUSceDebugWindow::kRowCount)
            rows.push_back(c);
        if (c.id == 0) marker = &c;
        if (c.id == TUSceDebugWindow::kShrinkId) shrink = &c;
    }
    ASSERT_EQ(rows.size(), static_cast<size_t>(TUSceDebugWindow::kRowCount));
    // The rows are compared in template order without sorting, so the template must list them by
    // ascending id and from top to bottom without overlap.
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].id, TUSceDebugWindow::kFirstRowId + static_cast<int>(k));
        EXPECT_TRUE(rows[k].ellipsis);
        if (k > 0) {
            EXPECT_GE(rows[k].rect.y, rows[k - 1].rect.y + rows[k - 1].rect.height);
        }
    }
    ASSERT_TRUE(marker && shrink);
    EXPECT_EQ(plat::Utf8FromCp932(marker->text), "＊");
    EXPECT_EQ(marker->rect.y, rows[TUSceDebugWindow::kOwnRow].rect.y);
    EXPECT_LE(marker->rect.x + marker->rect.width, rows[0].rect.x);
    EXPECT_TRUE(shrink->multiline);
    EXPECT_GT(shrink->rect.height, 5 * shrink->rect.width);  // a tall, narrow button
}

// ---- running-scenario window ---------------------------------------------

TEST(SceDebugWindowTest, RowsShowTheSourceAroundTheLineEvenPastSixtyThousand) {
    // Source entry i reads "i + 1 line", so a shown text gives away the index it came from. The
    // table is longer than 65,536 entries to catch line numbers cut to 16 bits.
    std::vector<std::string> source;
    for (int i = 0; i < 70000; ++i) source.push_back(std::to_string(i + 1) + " line");
    plat::FakeDebugWindow view;
    TUSceDebugWindow window;
    // The reader returns null past the end but does not check for negative indexes. The window
    // itself has to blank the rows that fall before the source, as in the first case.
    window.Init(&view, [&](int i) { return i < static_cast<int>(source.size()) ? source[static_cast<size_t>(i)].c_str() : nullptr; });
    const int own = TUSceDebugWindow::kFirstRowId + TUSceDebugWindow::kOwnRow;
    struct Case { int line; std::string first; std::string own; std::string last; };
    // The own row shows entry line + 1: for 65000 that is entry 65001, with the text "65002 line".
    // Twelve rows lie above it and thirteen below, giving 64990 and 65015.
    for (const Case& c : std::vector<Case>{{-1, "", "1 line", "14 line"},
                                           {65000, "64990 line", "65002 line", "65015 line"},
                                           {69998, "69988 line", "70000 line", ""}}) {
        window.ShowLine(c.line);
        EXPECT_EQ(view.GetText(TUSceDebugWindow::kFirstRowId), c.first) << c.line;
        EXPECT_EQ(view.GetText(own), c.own) << c.line;
        EXPECT_EQ(view.GetText(TUSceDebugWindow::kFirstRowId + TUSceDebugWindow::kRowCount - 1), c.last) << c.line;
    }
    // Adding one to this line number would overflow an int, and the own row is expected to come
    // out blank.
    window.ShowLine(INT32_MAX);
    EXPECT_EQ(view.GetText(own), "");
}

// Each press keeps two thirds of both sides, rounded down from the current size, so the width goes
// 900, 600, 400. The position does not move.
TEST(SceDebugWindowTest, ShrinkTruncatesEachPressAndNoViewIsSafe) {
    plat::FakeDebugWindow view;
    view.SetRect({5, 6, 900, 652});
    TUSceDebugWindow window;
    window.Init(&view, nullptr);
    window.OnCommand(TUSceDebugWindow::kShrinkId);
    window.OnCommand(TUSceDebugWindow::kShrinkId);
    EXPECT_EQ(view.GetRect().width, 400);
    EXPECT_EQ(view.GetRect().height, 289);  // 652 -> 434 -> 289
    EXPECT_EQ(view.GetRect().x, 5);
    window.ShowLine(3);  // no source table
    EXPECT_EQ(view.GetText(TUSceDebugWindow::kFirstRowId), "");

    TUSceDebugWindow none;
    none.Init(nullptr, nullptr);
    none.Open("x");
    none.ShowLine(5);
    none.OnCommand(TUSceDebugWindow::kShrinkId);
    none.Close();
    EXPECT_FALSE(none.Exists());
}

// ---- position files ---------------------------------------------------------

TEST(DebugWindowPositionTest, OpenAtStoredPositionOrTheDefaultAndSaveOnClose) {
    struct Case { const char* bytes; int x, y; };
    // A valid file holds x and y as whole numbers separated by CR LF, with an optional line end
    // after y. Any defect rejects both numbers: "120" without a second line does not keep its x. A
    // bare LF does not separate, and a number too large for 32 bits counts as unreadable.
    const std::vector<Case> cases{
        {nullptr, 800, 10},             // no file
        {"120\r\n-40", 800, 10},  // off the screen: default
        {"-5\r\n40", 800, 10},
        {"120\r\n40", 120, 40},
        {"120\r\n40\r\n", 120, 40},
        {"abc\r\n40", 800, 10},
        {"120\n40", 800, 10},
        {"120\r\n", 800, 10},
        {"99999999999\r\n4", 800, 10},
        {"", 800, 10},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's file from being read by the next, which matters
        // most for the case with no file.
        TempFolder folder;
        const std::string path = folder.Engine("SceDebugWindowSetting.ini");
        if (c.bytes) folder.Put("SceDebugWindowSetting.ini", c.bytes);
        plat::FakeDebugWindow view;
        TUSceDebugWindow window;
        window.Init(&view, nullptr);
        window.Open(path);
        EXPECT_EQ(view.GetRect().x, c.x) << (c.bytes ? c.bytes : "none");
        EXPECT_EQ(view.GetRect().y, c.y) << (c.bytes ? c.bytes : "none");
        EXPECT_EQ(view.GetRect().height, 480);
    }
}

TEST(DebugWindowPositionTest, SavedPositionsReadBackIncludingNegativeOnes) {
    plat::UseFakes();
    TempFolder folder;
    const std::string path = folder.Engine("FlagDebugWindowSetting.ini");
    plat::FakeDebugWindow view;
    view.SetRect({-300, 25, 600, 400});
    EXPECT_TRUE(dbgwin::SaveWindowPosition(view, path));
    EXPECT_EQ(folder.Get("FlagDebugWindowSetting.ini"), "-300\r\n25");
    // ReadPosition returns the stored numbers without judging them. Whether they lie on a screen
    // is decided in Open by asking the view, which is why -300 is read back here although the
    // plain fake would refuse it.
    auto at = dbgwin::ReadPosition(path);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->x, -300);
    EXPECT_EQ(at->y, 25);

    // A screen left of the primary one holds it: the window opens there.
    struct WideFake : plat::FakeDebugWindow {
        bool IsOnScreen(int x, int) const override { return x >= -1920; }
    } wide;
    std::vector<int32_t> flags(kFlags);
    TUSysFlagWindow window;
    window.Init(&wide, flags, flags);
    window.Open(path);
    EXPECT_EQ(wide.GetRect().x, -300);
    // Close must save where the view is now, not where it was opened, and replace the earlier file
    // content.
    wide.SetRect({7, 8, 600, 400});
    window.Close();
    EXPECT_EQ(folder.Get("FlagDebugWindowSetting.ini"), "7\r\n8");
    EXPECT_FALSE(window.Exists());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
