// The compiled image: golden bytes of small sources, operand layouts, the
// text table, serials and debug records, and the one table that writer and
// reader share.
#include <map>

#include "SceneTestSupport.h"
#include "scenario/SceOpcodeTable.h"

using namespace scetest;

namespace {

class SceImage : public ::testing::Test {
protected:
    Compiled Compile(const std::string& utf8, int level = 2) { return CompileText(utf8, host_, folder_, level); }
    SceFolder folder_;
    RecordingHost host_;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Debug records as {offset after the byte, line}.
std::vector<std::pair<uint32_t, int32_t>> Records(const std::vector<uint8_t>& debug) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (size_t p = 0; p + 8 <= debug.size(); p += 8) out.emplace_back(Le32(debug, p), static_cast<int32_t>(Le32(debug, p + 4)));
    return out;
}

}  // namespace

TEST_F(SceImage, EmptySourceIsElevenBytes) {
    for (const char* source : {"", "  \r\n// only a comment\r\n/* and\r\n a block */ ,\t"}) {
        Compiled c = Compile(source);
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(c.image, Bytes({9, 0, 0, 0, 10, 0, 0, 0, 0x01, 0, 0})) << source;
        auto records = Records(c.debug);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].first, 9u);
    }
    EXPECT_EQ(Records(Compile("").debug)[0].second, -1);
}

TEST_F(SceImage, LabelAndGotoGoldenBytes) {
    Compiled c = Compile("Label start Goto start");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.image, Bytes({21, 0, 0, 0, 32, 0, 0, 0,                      // table offsets
                              0x0a, 's', 't', 'a', 'r', 't', 0,                // Label start
                              0x0b, 8, 0, 0, 0,                                // Goto 8
                              0x01,                                            // end
                              's', 't', 'a', 'r', 't', 0, 8, 0, 0, 0, 0,       // label table
                              0}));                                            // text table
    EXPECT_EQ(c.image.size(), 33u);
}

TEST_F(SceImage, EffectOperandLengths) {
    const std::pair<const char*, size_t> cases[] = {
        {"Effect 40 100 1 2 3 4 5", 1 + 1 + 4 + 5},
        {"EF 70 100 2500", 1 + 1 + 4 + 4},
        {"EffectNowait 71 100 1 2 3 4", 1 + 1 + 4 + 16},
        {"EFNW 5 1000", 6},
    };
    for (const auto& [source, length] : cases) {
        Compiled c = Compile(source);
        ASSERT_TRUE(c.ok) << source;
        EXPECT_EQ(Le32(c.image, 0) - 1 - 8, length) << source;
        EXPECT_EQ(sce::InstructionLength(c.image.data(), Le32(c.image, 0), 8), length) << source;
    }
}

TEST_F(SceImage, SharedNamesAndUnsharedMessages) {
    Compiled c = Compile("CgFull bg01\nCgFullRep bg01\n同じ文。\n同じ文。\n");
    ASSERT_TRUE(c.ok);
    // Both picture commands carry text 0; the two messages texts 1 and 2.
    EXPECT_EQ(Le32(c.image, 9), 0u);
    EXPECT_EQ(Le32(c.image, 14), 0u);
    EXPECT_EQ(c.image[18], 0xcb);
    EXPECT_EQ(Le32(c.image, 19), 1u);
    EXPECT_EQ(Le32(c.image, 26), 2u);
    // Serials count message lines only.
    EXPECT_EQ(c.image[23] | c.image[24] << 8, 0);
    EXPECT_EQ(c.image[30] | c.image[31] << 8, 1);
}

TEST_F(SceImage, DebugRecordsFollowEveryWrittenKindAndCount) {
    Compiled c = Compile("FlagSet f1 5\r\nSelect\r\ncase 甲\r\ncase 乙\r\nendselect\r\n");
    ASSERT_TRUE(c.ok);
    auto r = Records(c.debug);
    // FlagSet, its two kind bytes (line 0 -> -1), the choice opcode, the end
    // opcode... and the choice count after the choice texts.
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0], std::make_pair(9u, -1));   // 0x1e
    EXPECT_EQ(r[1], std::make_pair(10u, -1));  // '=' of f1
    EXPECT_EQ(r[2], std::make_pair(13u, -1));  // '@' of 5
    EXPECT_EQ(r[3].first, 18u);                // 0xbe
    EXPECT_EQ(r[4].first, 19u);                // its count byte, written after the texts
    EXPECT_EQ(r[3].second, 0);
    EXPECT_EQ(r[4].second, 3);  // ... while the scanner stood on endselect
}

// Every keyword and alias of the table, with operands by its layout, plus
// the block commands: the length function must land on each instruction
// the compiler wrote, and a scan must walk to the end marker.
TEST_F(SceImage, InstructionLengthLandsOnEveryInstruction) {
    std::string source = "CompileLevel 2\nLabel L1\n$ L2\n";
    const char* operands[] = {"g12", "f[3]", "global[7]", "flag[9]", "-42", "100"};
    int turn = 0;
    for (int i = 0; i < sce::KeywordCount(); ++i) {
        const sce::SceKeywordEntry& k = sce::KeywordAt(i);
        if (k.kind != sce::SceKeyword::Plain) continue;
        std::string_view names = k.names;
        while (!names.empty()) {
            size_t comma = names.find(',');
            std::string name(names.substr(0, comma));
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
            std::string line = name;
            if (k.opcode == sce::kOpEffect || k.opcode == sce::kOpEffectNowait) {
                static const char* const kEffects[] = {"40 100 1 2 3 4 5", "70 100 5", "71 100 1 2 3 4", "3 100"};
                line += std::string(" ") + kEffects[turn++ % 4];
            }
            for (char letter : sce::OpcodeLayout(k.opcode)) {
                if (k.opcode == sce::kOpEffect || k.opcode == sce::kOpEffectNowait) break;
                switch (letter) {
                case 'b': case 'w': case 'i': line += " 2"; break;
                case 't': case 'c': case 's': line += " name" + std::to_string(turn++ % 3); break;
                case 'l': line += " L1"; break;
                case 'o': line += std::string(" ") + operands[turn++ % 6]; break;
                case 'd': line += " f4"; break;
                }
            }
            source += line + "\n";
        }
    }
    source +=
        "FlagCheck g1 >= -3 L1\nFlagCheckGosub f2 != g3 L2\nFlagCheckG f2 < 0 L2\n"
        "if f1 == 0\n千早「一」\nelse\nif 5 <= g2\n二行目。\nendif\nendif\n"
        "Select\ncase 右\nbreak\ncase 左\ncontinue\nendselect\n"
        "CardSelect\ncase 甲\ncase 乙\nbreak\nendcardselect\n"
        "SelectPrint はい いいえ end\nFlowOn 3\n"
        "wv000001千早「声つき」\nwv000002（声だけ）\n@!千早「名前ごと」\n地の文。\n";
    GFileAnalyzeCpp scanner;
    LoadScanner(scanner, Sjis(source));
    SceCompileLog log;
    log.SetPath(folder_.File("compile.log"));
    TUSceCompiler compiler(scanner, log, host_);
    ASSERT_TRUE(compiler.Compile()) << Utf8(folder_.Read("compile.log"));
    const std::vector<uint8_t>& image = compiler.Image();
    const uint32_t end = Le32(image, 0);
    std::vector<uint32_t> walked;
    for (uint32_t p = 8; p < end;) {
        walked.push_back(p);
        uint32_t n = sce::InstructionLength(image.data(), end, p);
        ASSERT_GT(n, 0u) << "at " << p;
        p += n;
    }
    EXPECT_EQ(walked, compiler.InstructionStarts());
    EXPECT_EQ(walked.back(), end - 1);

    std::memset(g_Config.GetData(), 0, sizeof(SystemRecord));
    g_Save.ResetState();
    TUSceMain sce;
    sce.SetHost(&host_);
    sce.Log().SetPath(folder_.File("run.log"));
    ASSERT_TRUE(sce.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    sce.RunToCase(99);
    EXPECT_EQ(sce.GetPosition(), end - 1);
    EXPECT_TRUE(host_.Calls(0xc8).empty() || host_.Calls(0xc8)[0].scan);
}

// Every opcode a keyword writes has a row of its family; the end marker has
// none (the interpreter stops before it).
TEST(SceOpcodeRows, EveryWrittenOpcodeHasAFamily) {
    for (int i = 0; i < sce::KeywordCount(); ++i) {
        const sce::SceKeywordEntry& k = sce::KeywordAt(i);
        if (k.kind == sce::SceKeyword::Plain) {
            EXPECT_NE(sce::OpcodeRow(k.opcode).family, sce::SceFamily::None) << k.names;
        }
    }
    EXPECT_EQ(sce::OpcodeRow(sce::kOpEnd).family, sce::SceFamily::None);
}
