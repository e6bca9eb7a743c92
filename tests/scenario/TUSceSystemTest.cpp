// The definition file: compile then read back, the record checks of the
// reader, and the demo's own definition file.
#include "SceneTestSupport.h"
#include "foundation/RecordFile.h"

using namespace scetest;

namespace {

// Takes definition source through the compiler and the reader, then checks the tables that come
// out. Define is the usual path: source text goes into the scanner, CompileDefine turns it into
// binary records and ParseDefine fills the tables that the getters read. Other tests enter further
// down, passing altered record bytes to ParseRecords or going through files on disk with Load. The
// log and the host's message boxes show how a failure was reported.
class SceDefine : public ::testing::Test {
protected:
    void SetUp() override {
        defs_.SetHost(&host_);
        defs_.Log().SetPath(folder_.File("compile.log"));
        host_.folder = folder_.Folder();
        g_Save.ResetState();
    }
    // Compiles UTF-8 source; true when it compiled and read back.
    bool Define(const std::string& utf8) {
        LoadScanner(defs_.SourceScanner(), Sjis(utf8));
        // A failed compile skips the parse, so after a false result the tables say nothing about
        // this source.
        return defs_.CompileDefine() && defs_.ParseDefine();
    }
    SceFolder folder_;
    RecordingHost host_;
    TUSceSystem defs_;
};

}  // namespace

TEST_F(SceDefine, PictureNamesNumberFromZero) {
    ASSERT_TRUE(Define("FlagCGNameSet A\nFCGNS B\n"));
    EXPECT_EQ(defs_.GetCgCount(), 2);
    EXPECT_STREQ(defs_.GetCgName(1), "B");
    const std::vector<uint8_t>& r = defs_.Records();
    // A picture record is a 32-bit type 2, a 32-bit number, both little-endian, and the name with
    // its ending zero. Nothing pads it, so each of these takes 10 bytes.
    EXPECT_EQ(r, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 'A', 0, 2, 0, 0, 0, 1, 0, 0, 0, 'B', 0}));
    EXPECT_STREQ(defs_.GetCgName(900), "");
    // A source without entries is valid, and it clears the two names read before.
    EXPECT_TRUE(Define("// nothing but a comment\n"));
    EXPECT_EQ(defs_.GetCgCount(), 0);
}

TEST_F(SceDefine, ColoursScenesAndComments) {
    ASSERT_TRUE(Define(
        "FukiColor 3 255 0 128\n"
        "SceneSet 1 2 5 6 0 0 0 0 0 0 0 0 0 0 最初 説明一\n"
        "SceneSet 2 0 0 0 0 1 0 0 0 0 0 0 0 0 次 説明二\n"
        "SceneSet 2 1 0 0 1 1 1 1 1 1 1 1 1 1 上書き 説明三\n"
        "SaveComment Start 一番目\nSaveComment start 二番目\n"
        "MemoryText 4 9 思い出\nFlowText 7 流れ\nFlowXYSet 1 2 3 4\n"
        "FukiMid a b 1 2 3\nFukiMidMind c d 4 5 6 7\n"
        "見出しでない語は読み飛ばす\n"));
    // The colour is packed as alpha, red, green, blue with alpha full: 255 0 128 gives FF FF 00
    // 80. Entries the source leaves out, such as 4 and 29, have default colours.
    EXPECT_EQ(defs_.GetColour(3), 0xFFFF0080u);
    EXPECT_EQ(defs_.GetColour(4), 0xFFFF00FFu);
    EXPECT_EQ(defs_.GetColour(29), 0xFFFFFFFFu);
    // This counts the records read, not the distinct numbers: scene 2 is given twice and counts
    // twice. Its later line wins, as the title and the filter bits below show.
    EXPECT_EQ(defs_.GetSceneCount(), 3);
    EXPECT_EQ(defs_.GetScene(1)->filterBits, 0u);
    EXPECT_EQ(defs_.GetScene(1)->route, 2);
    EXPECT_EQ(Utf8(defs_.GetSceneTitle(2)), "上書き");
    EXPECT_EQ(defs_.GetScene(2)->filterBits, 0x3FFu);
    EXPECT_EQ(defs_.GetScene(200), nullptr);
    EXPECT_EQ(defs_.GetMemoryText(4).value, 9u);
    EXPECT_EQ(Utf8(defs_.GetFlowText(7)), "流れ");
    EXPECT_EQ(defs_.GetFlowCount(), 1);
    EXPECT_EQ(defs_.GetFlowPosition(0).value[3], 4u);
    // The flag chooses between the FukiMid and FukiMidMind lists. The first takes three numbers
    // and the second four, and the last number lands in value[2] for both, here 3 and 7.
    EXPECT_EQ(defs_.GetBalloon(false, 0).value[1], 2);  // value 3 = value 2 again
    EXPECT_EQ(defs_.GetBalloon(false, 0).value[2], 3);
    EXPECT_EQ(defs_.GetBalloon(true, 0).value[2], 7);

    // Labels match without regard to case, so "Start" and "start" are duplicates. Here the first
    // one wins, unlike with scenes.
    defs_.SetSceneTitleForLabel("START");
    EXPECT_EQ(Utf8(g_Save.GetData()->statusText), "一番目");
}

TEST_F(SceDefine, FilterBitsFollowTheirTable) {
    // The bits don't follow the column order: columns 1, 2, 4, 6 and 8 take bits 0 to 4, and
    // columns 0, 3, 5, 7 and 9 take bits 5 to 9.
    const std::pair<int, uint32_t> cases[] = {{0, 0x20}, {1, 0x01}, {2, 0x02}, {3, 0x40}, {4, 0x04},
                                               {5, 0x80}, {6, 0x08}, {7, 0x100}, {8, 0x10}, {9, 0x200}};
    for (const auto& [k, bit] : cases) {
        std::string values;
        // A value of 3 sets the bit just as 1 does, and -1 leaves it clear.
        for (int i = 0; i < 10; ++i) values += i == k ? " 3" : " -1";
        ASSERT_TRUE(Define("SceneSet 5 0 0 0" + values + " t d"));
        EXPECT_EQ(defs_.GetScene(5)->filterBits, bit) << k;
    }
}

TEST_F(SceDefine, AnimationFrameLists) {
    ASSERT_TRUE(Define("SetAnime blink 1 sheet 0 0 32 32 100 20 80 -1 4 10\n"
                       "SA step 0 sheet 0 0 8 8 0 0 50 3 3 5 2 9\n"));
    // The two entries use different list forms. Kind 1 gives a count and a step, so "4 10" becomes
    // frames 0, 10, 20, 30. Kind 0 gives a count and then the frames themselves, so "3 5 2 9" has
    // 2 at index 1. Reading at the count yields the end mark 0xFFFFFFFF.
    ASSERT_EQ(defs_.GetAnimeCount(), 2);
    const TUSceSystem::Anime* a = defs_.FindAnime("BLINK");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Picture(), "sheet");
    EXPECT_EQ(a->FrameCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(a->Frame(i), 10 * i);
    EXPECT_EQ(a->Frame(4), 0xFFFFFFFFu);
    const TUSceSystem::Anime* b = defs_.FindAnime("step");
    EXPECT_EQ(b->Frame(1), 2u);
    EXPECT_EQ(b->Frame(3), 0xFFFFFFFFu);
    EXPECT_EQ(b->bytes.size(), 2812u);
    // 499 is the longest list accepted; a count of 500 is refused in the next test.
    EXPECT_TRUE(Define("SA max 2 s 0 0 1 1 0 0 1 1 499 " + [] {
        std::string f;
        for (int i = 0; i < 499; ++i) f += " 1";
        return f;
    }()));
}

TEST_F(SceDefine, RecordsOutsideTheirTablesAreRefused) {
    std::string pictures;
    // Names are numbered 0 to 799, so 800 of them fill the table exactly and the first case below
    // adds one more.
    for (int i = 0; i < 800; ++i) pictures += "FCGNS p" + std::to_string(i) + "\n";
    EXPECT_TRUE(Define(pictures));
    EXPECT_EQ(defs_.GetCgCount(), 800);
    // Many of these sit right on a limit: scene 200 follows the last valid number 199, colour 30
    // follows 29, and a 512-character animation name leaves no room for its ending zero in a
    // 512-byte field.
    const std::string cases[] = {
        pictures + "FCGNS one_too_many\n",
        "SetAnime a 0 s 0 0 1 1 0 0 1 1 0\n",
        "SetAnime a 0 s 0 0 1 1 0 0 1 1 500\n",
        "SetAnime a 4 s 0 0 1 1 0 0 1 1 1 0\n",
        "SetAnime " + std::string(512, 'n') + " 0 s 0 0 1 1 0 0 1 1 1 0\n",
        "SceneSet 200 0 0 0 0 0 0 0 0 0 0 0 0 0 t d\n",
        "SceneSet -1 0 0 0 0 0 0 0 0 0 0 0 0 0 t d\n",
        "FukiColor 30 1 2 3\n",
        "MemoryText 200 1 t\n",
        "FlowText 1000 t\n",
        "FlowText 1 " + std::string(400, 'x') + "\n",
        "FCGNS " + std::string(268, 'x') + "\n",
    };
    for (const std::string& source : cases) {
        EXPECT_FALSE(Define(source)) << source.substr(0, 60);
        EXPECT_NE(Utf8(folder_.Read("compile.log")).find("の指定が範囲外です（定義ファイル）。"), std::string::npos);
    }
}

TEST_F(SceDefine, TheReaderSkipsBadRecordsAndKeepsTheRest) {
    // A picture name (bytes 0-9), an animation (10-2825) and a scene record.
    ASSERT_TRUE(Define("FCGNS a\nSetAnime b 0 s 0 0 1 1 0 0 1 1 2 0 1\nSceneSet 1 0 0 0 0 0 0 0 0 0 0 0 0 0 t d\n"));
    const std::vector<uint8_t> good = defs_.Records();
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>&);
        int pictures, animes, scenes;
    };
    // The offsets build on the layout above. Bytes 4 and 5 are the picture number, and 0x20 and 3
    // make 0x320, or 800. The animation's data starts at 14, after its type: the name fills 512
    // bytes, the frame count is at 804 and the frames start at 808. With two frames the end mark
    // is therefore at 808 + 8.
    const Case cases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, 1, 1, 1},
        {"picture number 800", [](std::vector<uint8_t>& r) { r[4] = 0x20, r[5] = 3; }, 0, 1, 1},
        {"a text cut by the end", [](std::vector<uint8_t>& r) { r.pop_back(); }, 1, 1, 0},
        {"a scene cut short", [](std::vector<uint8_t>& r) { r.resize(r.size() - 50); }, 1, 1, 0},
        {"an animation without frames", [](std::vector<uint8_t>& r) { r[10 + 4 + 804] = 0; }, 1, 0, 1},
        {"its end mark overwritten", [](std::vector<uint8_t>& r) { r[10 + 4 + 808 + 8] = 7; }, 1, 0, 1},
        {"its name without an end",
         [](std::vector<uint8_t>& r) { std::fill(r.begin() + 14, r.begin() + 14 + 512, 'x'); }, 1, 0, 1},
        {"a picture name too long",
         [](std::vector<uint8_t>& r) {
             // The record grows to 309 bytes and moves the others along, yet they must still be
             // found, so the reader has to step over the whole overlong name.
             r.erase(r.begin() + 8);
             r.insert(r.begin() + 8, 300, 'n');
         },
         0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log must start afresh for each case, or lines from earlier cases would be counted
        // below.
        std::filesystem::remove(folder_.File("compile.log"));
        defs_.Log().Restart();
        std::vector<uint8_t> r = good;
        c.change(r);
        // Damage doesn't make the call fail; it shows only in the counts and the log.
        EXPECT_TRUE(defs_.ParseRecords(r.data(), static_cast<uint32_t>(r.size())));
        EXPECT_EQ(defs_.GetCgCount(), c.pictures);
        EXPECT_EQ(defs_.GetAnimeCount(), c.animes);
        EXPECT_EQ(defs_.GetSceneCount(), c.scenes);
        // One line for each record skipped.
        const std::string log = Utf8(folder_.Read("compile.log"));
        // The source has one record of each type, so whatever is absent from the three counts was
        // skipped.
        const int skipped = 3 - c.pictures - c.animes - c.scenes;
        int lines = 0;
        const std::string line = "定義ファイルの壊れた記録を読み飛ばしました";
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
        EXPECT_EQ(lines, skipped) << log;
    }
    // A type that is not ours is passed over a word at a time, as the next
    // type: garbage never reads past the end.
    std::vector<uint8_t> unknown = {3, 0, 0, 0, 99, 0, 0, 0};
    unknown.insert(unknown.end(), good.begin(), good.end());
    EXPECT_TRUE(defs_.ParseRecords(unknown.data(), static_cast<uint32_t>(unknown.size())));
    EXPECT_EQ(defs_.GetCgCount(), 1);
    EXPECT_EQ(defs_.GetSceneCount(), 1);
    EXPECT_TRUE(defs_.ParseRecords(nullptr, 0));
}

TEST_F(SceDefine, ADamagedFileStillStartsTheGame) {
    ASSERT_TRUE(Define("FCGNS a\nFCGNS b\n"));
    std::vector<uint8_t> r = defs_.Records();
    r[4] = 0x20, r[5] = 3;  // the first name's number 800
    // The file has to be written in the record file format, since Load refuses plain bytes.
    ASSERT_TRUE(WriteRecordFile(folder_.File("brw_define.dat"), r.data(), r.size()));
    TUSceSystem fresh;
    fresh.SetHost(&host_);
    fresh.Log().SetPath(folder_.File("compile.log"));
    EXPECT_TRUE(fresh.Load("brw_define", 0));
    // The surviving name keeps its number 1 although the count is now 1, so with skipped records
    // the count is no upper bound for the numbers.
    EXPECT_EQ(fresh.GetCgCount(), 1);
    EXPECT_STREQ(fresh.GetCgName(1), "b");
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_NE(Utf8(folder_.Read("compile.log")).find("（種類 2、位置 0）"), std::string::npos);
}

TEST_F(SceDefine, LoadCompilesInTheCompileModes) {
    folder_.Write("brw_define.txt", Sjis("FCGNS bg01\r\nFCGNS bg02\r\n"));
    // Mode 4 returns false even after a good compile, so LastCompileOk is what tells success from
    // failure.
    EXPECT_FALSE(defs_.Load("brw_define", 4));  // compiles, then ends
    EXPECT_TRUE(defs_.LastCompileOk());
    EXPECT_TRUE(std::filesystem::exists(folder_.File("brw_define.dat")));
    TUSceSystem fresh;
    fresh.SetHost(&host_);
    EXPECT_TRUE(fresh.Load("brw_define", 0));
    EXPECT_EQ(fresh.GetCgCount(), 2);
    EXPECT_TRUE(fresh.Load("brw_define", 3));
    EXPECT_EQ(fresh.GetCgCount(), 2);

    // Only the source goes; the compiled file stays, and mode 2 below succeeds without the source.
    std::filesystem::remove(folder_.File("brw_define.txt"));
    EXPECT_FALSE(fresh.Load("brw_define", 4));  // nothing to compile: the mode still ends
    EXPECT_FALSE(fresh.LastCompileOk());
    EXPECT_TRUE(fresh.Load("brw_define", 2));

    folder_.Write("brw_define.dat", "not a scrambled file at all");
    // A file that can't be unpacked as a whole fails the load and shows a message box, whereas a
    // single bad record is only logged. The count of one also proves that none of the earlier
    // loads raised a box.
    EXPECT_FALSE(fresh.Load("brw_define", 0));
    EXPECT_EQ(host_.boxes.size(), 1u);
    std::filesystem::remove(folder_.File("brw_define.dat"));
    EXPECT_TRUE(fresh.Load("brw_define", 0));  // no compiled file: empty tables
    EXPECT_FALSE(fresh.Load(nullptr, 0));
}

TEST_F(SceDefine, DemoDefinitionFile) {
    const char* root = std::getenv("BRAMBLE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::ifstream in(std::string(root) + "/demo/src/brw_define.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Define(text.str()));
    // Both cursor animations must be found under these names and have at least one frame.
    for (const char* name : {"CursorAnime", "CursorAnime1"}) {
        const TUSceSystem::Anime* a = defs_.FindAnime(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->FrameCount(), 0u);
    }
    EXPECT_GE(defs_.GetSceneCount(), 1);
    EXPECT_GE(defs_.GetCgCount(), 1);
}
