// The script compiler: message lines, operand words, block commands with
// their failures, and the limits of its tables at their exact boundaries.
#include "SceneTestSupport.h"
#include "foundation/GFilePack.h"

using namespace scetest;

namespace {

// folder_ and host_ last for a whole test, and compile.log lies in folder_. A test whose log
// checks must see one compile alone removes that file, or uses another folder, before it compiles
// again.
class SceCompiler : public ::testing::Test {
protected:
    Compiled Compile(const std::string& utf8, int level = 2) { return CompileText(utf8, host_, folder_, level); }
    // Text i of a compiled image's text table.
    static std::string Text(const Compiled& c, uint32_t index) {
        // The word at offset 4 is where the text table starts, and the word at 0 is where the code
        // ends; the code itself starts at 8. The table has no index of its own, so text i is found
        // by stepping over i null-terminated strings. The index must be one the image really
        // holds, as nothing here stops at the end.
        size_t p = Le32(c.image, 4);
        for (uint32_t i = 0; i < index; ++i) p += std::strlen(reinterpret_cast<const char*>(&c.image[p])) + 1;
        return Utf8(reinterpret_cast<const char*>(&c.image[p]));
    }
    SceFolder folder_;
    RecordingHost host_;
};

}  // namespace

TEST_F(SceCompiler, MessageLinesSplitIntoVoiceSpeakerAndText) {
    // The opcode tells which parts a message has: 0xc8 voice and speaker, 0xc9 speaker, 0xca
    // voice, 0xcb text alone. A leading @! keeps the name in the text, and a blank or comma inside
    // the brackets becomes @nl.
    struct Case {
        const char* source;
        uint8_t opcode;
        const char* voice;
        const char* speaker;
        const char* text;
    } cases[] = {
        {"千早「こんにちは」", 0xc9, "", "千早", "「こんにちは」"},
        {"「名前のない声」", 0xcb, "", "", "「名前のない声」"},
        {"wv000001「声だけ」", 0xca, "wv000001", "", "「声だけ」"},
        {"wv000001千早「声と名前」", 0xc8, "wv000001", "千早", "「声と名前」"},
        {"@!千早「名前ごと本文」", 0xcb, "", "", "千早「名前ごと本文」"},
        {"千早「一 二,三」", 0xc9, "", "千早", "「一@nl二@nl三」"},
        {"閉じ括弧」だけ", 0xcb, "", "", "閉じ括弧」だけ"},
        {"つぐみ【考え事】", 0xc9, "", "つぐみ", "【考え事】"},
        // メ is 83 81: with u, i or y after it the bytes 81 75/69/79 are no bracket.
        {"メuyiの話", 0xcb, "", "", "メuyiの話"},
        {"メu話者「本文」", 0xc9, "", "メu話者", "「本文」"},
    };
    for (const Case& c : cases) {
        Compiled out = Compile(c.source);
        ASSERT_TRUE(out.ok) << c.source << out.log;
        EXPECT_EQ(out.image[8], c.opcode) << c.source;
        int k = 0;
        // Absent parts take no room, so k counts just the operands present. With voice and speaker
        // the indices lie at 9, 13 and 17; with a speaker alone they lie at 9 and 13; a plain text
        // has its index at 9.
        if (*c.voice) {
            EXPECT_EQ(Text(out, Le32(out.image, 9 + 4 * k++)), c.voice) << c.source;
        }
        if (*c.speaker) {
            EXPECT_EQ(Text(out, Le32(out.image, 9 + 4 * k++)), c.speaker) << c.source;
        }
        EXPECT_EQ(Text(out, Le32(out.image, 9 + 4 * k)), c.text) << c.source;
        EXPECT_EQ(out.messages, 1) << c.source;
    }
}

// メ followed by u holds the bytes 81 75, which are 「 when read from the wrong boundary. Taken as
// an open bracket, they would make the message run on into the second line and leave one message
// instead of two.
TEST_F(SceCompiler, MeTrapDoesNotJoinTheNextLine) {
    Compiled c = Compile("メuの文\n次の文\n");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.messages, 2);
}

TEST_F(SceCompiler, SpeakerNamesAreSharedAndSerialsCountLines) {
    Compiled c = Compile("千早「一」\nFlagSet f1 1\nCgFull bg\n千早「二」\n");
    ASSERT_TRUE(c.ok);
    // texts: 千早, 「一」, bg, 「二」
    EXPECT_EQ(Text(c, 0), "千早");
    EXPECT_EQ(Text(c, 3), "「二」");
    // The end instruction is one byte and a speaker message eleven: the opcode, two 4-byte text
    // indices and a 2-byte serial.
    uint32_t second = Le32(c.image, 0) - 1 - 11;  // the last instruction before the end
    EXPECT_EQ(c.image[second], 0xc9);
    // Index 0 is the 千早 stored for the first message, so the name was not entered a second time.
    EXPECT_EQ(Le32(c.image, second + 1), 0u);
    // The serial follows the two indices, at 1 + 4 + 4 = 9. It starts from 0 and the FlagSet and
    // CgFull between the messages do not raise it, so the second message has 1.
    EXPECT_EQ(c.image[second + 9] | c.image[second + 10] << 8, 1);
}

TEST_F(SceCompiler, OperandWords) {
    struct Case {
        const char* word;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"g12", {0x3e, 12, 0}},      {"g[12]", {0x3e, 12, 0}},   {"global[12]", {0x3e, 12, 0}},
        {"f12", {0x3d, 12, 0}},      {"f[12]", {0x3d, 12, 0}},   {"flag[12]", {0x3d, 12, 0}},
        {"g799", {0x3e, 0x1f, 3}},   {"12", {0x40, 12, 0, 0, 0}}, {"-5", {0x40, 0xfb, 0xff, 0xff, 0xff}},
        {"G12", {0x40, 0, 0, 0, 0}}, {"7x", {0x40, 7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Compiled out = Compile(std::string("FlagSet f1 ") + c.word);
        ASSERT_TRUE(out.ok) << c.word << out.log;
        // FlagSet has its opcode at 8 and f1 in 9 to 11, so the value starts at 12. A flag is a
        // kind byte and a 16-bit number (799 is 0x31f, written 1f 03); a plain number is 0x40 and
        // 32 bits, low byte first. The letter's case counts: G12 is no flag here but the number 0,
        // and nothing is logged for it.
        std::vector<uint8_t> got(out.image.begin() + 12, out.image.begin() + 12 + c.bytes.size());
        EXPECT_EQ(got, c.bytes) << c.word;
        EXPECT_EQ(out.log, "") << c.word;
    }
}

TEST_F(SceCompiler, RefusedFlagNumbersAreLoggedWithTheirLine) {
    // The words after a refused flag are still checked, and the compile fails.
    Compiled c = Compile("\nFlagAdd f1 g800\n");
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.log.find("フラグ番号 800 は範囲外です（0～799）。(Line:2)"), std::string::npos) << c.log;
    EXPECT_NE(c.log.find("「g800」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:2)"), std::string::npos);
    EXPECT_EQ(c.image[12], 0x3e);
    EXPECT_EQ(c.image[13] | c.image[14] << 8, 0xffff);  // refused again when it runs

    // An unclosed bracket, a number too long for 64 bits, a bracket with nothing in it and a bare
    // letter are all refused as flags, not read as the number 0 the way G12 is.
    for (const char* bad : {"g[12", "g[123456789012345678901]", "flag[", "g"}) {
        Compiled b = Compile(std::string("FlagSet f1 ") + bad);
        EXPECT_FALSE(b.ok) << bad;
        EXPECT_NE(b.log.find("フラグの指定に誤りがあります"), std::string::npos) << bad;
    }
}

TEST_F(SceCompiler, LogHasHeaderFooterAndLineNumbers) {
    Compiled c = Compile("Goto missing", 2);
    EXPECT_FALSE(c.ok);
    // The whole log is compared: a failed compile has the header but no footer. A missing jump
    // target is reported without a line number.
    EXPECT_EQ(c.log,
              "\r\n*** スクリプトコンパイル　エラー記録 開始 ***\r\n\r\n"
              "飛び先ラベル「missing」が発見できませんでした\r\n");
    EXPECT_EQ(host_.reports.size(), 1u);

    // A second folder gives this compile a log of its own, so the exact comparison below holds
    // nothing of the first. The missing picture is logged with its line, but the compile still
    // succeeds and writes the footer.
    SceFolder other;
    Compiled ok = CompileText("CgFull nowhere", host_, other, 3);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.log,
              "\r\n*** スクリプトコンパイル　エラー記録 開始 ***\r\n\r\n"
              "画像ファイル「nowhere」は存在しません。(Line:1)\r\n"
              "\r\n\r\n*** スクリプトコンパイル　エラー記録 終了 ***\r\n");
}

TEST_F(SceCompiler, LabelsResolveToTheFirstOfTheirExactName) {
    Compiled c = Compile("Goto a Label a Label a Goto a");
    ASSERT_TRUE(c.ok);
    // Goto fills 8 to 12, so the first Label stands at 13. The two Label commands take the bytes
    // 13 to 18, which puts the second Goto's operand at 20; it too must hold 13 and not the place
    // of the later label.
    EXPECT_EQ(Le32(c.image, 9), 13u);
    EXPECT_EQ(Le32(c.image, 20), 13u);
    // Start and start are different names, so this jump has no target.
    EXPECT_FALSE(Compile("Label Start Goto start").ok);
    // G alone is Goto; "end" outside SelectPrint is a message.
    Compiled g = Compile("G x Label x end");
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.image[8], 0x0b);
    // Eight back from the code's end is the 7-byte message in front of the 1-byte end instruction.
    EXPECT_EQ(g.image[Le32(g.image, 0) - 8], 0xcb);
}

TEST_F(SceCompiler, IfElseEndifWriteTheOppositeJump) {
    Compiled c = Compile("if f1 == 0\n一。\nendif\n");
    ASSERT_TRUE(c.ok) << c.log;
    // The body follows directly, so the jump is taken when the condition does not hold. The opcode
    // is at 8, the operands at 9 and 12, and the target at 17.
    EXPECT_EQ(c.image[8], 0x25);
    EXPECT_EQ(std::vector<uint8_t>(c.image.begin() + 9, c.image.begin() + 17),
              (std::vector<uint8_t>{0x3d, 1, 0, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(Le32(c.image, 17), 28u);  // past the message (21..27)

    Compiled e = Compile("if f1 < g2\n一。\nelse\n二。\nendif\n");
    ASSERT_TRUE(e.ok) << e.log;
    // Two flags take three bytes each, not three and five, so the target moves up to 15. The first
    // message fills 19 to 25, the jump over the else branch 26 to 30 and the second message 31 to
    // 37, which puts endif at 38.
    EXPECT_EQ(e.image[8], 0x3c);
    EXPECT_EQ(e.image[26], 0x0b);  // then-branch ends with a jump to endif
    EXPECT_EQ(Le32(e.image, 15), 31u);  // else label after that jump
    EXPECT_EQ(Le32(e.image, 27), 38u);

    // The outer look-ahead skips the inner else and endif.
    Compiled n = Compile("if f1 == 1\nif f2 == 2\n一。\nelse\n二。\nendif\nendif\n");
    ASSERT_TRUE(n.ok) << n.log;
    // The outer if must jump to its own endif, which is the end instruction here. Stopping at the
    // inner else or endif would give a smaller offset.
    EXPECT_EQ(Le32(n.image, 17), Le32(n.image, 0) - 1);

    Compiled labels = Compile("if f1 == 1\nendif\nSelect\ncase a\nendselect\nLabel _SYSLABEL_00003\n");
    ASSERT_TRUE(labels.ok);
}

TEST_F(SceCompiler, BrokenSourcesFailWithALine) {
    // Twenty levels are one more than allowed; TableLimits compiles nineteen.
    std::string nested;
    for (int i = 0; i < 20; ++i) nested += "if f1 == 1\n";
    for (int i = 0; i < 20; ++i) nested += "endif\n";
    const std::pair<std::string, const char*> cases[] = {
        {"一。\nelse\n", "「else」に対応する「if」がありません。(Line:2)"},
        {"endif", "「endif」に対応する「if」がありません。"},
        {"break", "「break」が選択肢の外にあります。"},
        {"continue", "「continue」が選択肢の外にあります。"},
        {"case a", "「case」が選択肢の外にあります。"},
        {"endselect", "選択肢の終わりに対応する始まりがありません。"},
        {"Select\ncase a\nendcardselect\nendselect", "選択肢の終わりに対応する始まりがありません。"},
        {"FlagSet 5 1", "「5」はフラグを指す語ではありません。"},
        {"FlagRand x 1 6", "「x」はフラグを指す語ではありません。"},
        {"FlagSet f1 c5", "「c5」は値として使えません"},
        {"FlagAdd f1 v2", "「v2」は値として使えません"},
        {"FlagCheck f1 <> 0 L", "「<>」は比較演算子ではありません。"},
        {"if f1 =< 0\nendif", "「=<」は比較演算子ではありません。"},
        {"FlagCheck x1 == 0 L", "「x1」はフラグを指す語ではありません。"},
        {"FlagCheck g800 == 1 L", "フラグ番号 800 は範囲外です"},
        {nested, "「if」の入れ子が深すぎます（19 段まで）。"},
        {"\n\n\n\n\n\n\n\n\n\n\nif f1 == 0\n一。\n", "「endif」が存在しないため、「if」の終了が判別できません。(Line:12)"},
        {"Select\ncase a\n", "「endselect」が存在しないため、「select」の終了が判別できません。"},
        {"CS\ncase a\n", "「endcardselect」が存在しないため、「cardselect」の終了が判別できません。"},
        {"Select\ncase a\nSelect\ncase b\nendselect\nendselect", "選択肢の中に選択肢は置けません。"},
        {"Select\ncase 1\ncase 2\ncase 3\ncase 4\ncase 5\ncase 6\nendselect", "選択肢が多すぎます"},
        {"CardSelect\ncase 1\ncase 2\ncase 3\nendcardselect", "選択肢が多すぎます"},
        {"SelectPrint 1 2 3 4 5 6 end", "選択肢が多すぎます"},
        {"SelectPrint 1 2 3 4 5 6 7 8 end", "選択肢(SP命令)で end を入れ忘れている可能性があります"},
        {"SelectPrint 1 2", "選択肢(SP命令)で end を入れ忘れている可能性があります"},
        {"千早「終わらない\n文が\n続く", "閉じ括弧がないままファイルが終わりました。(Line:3)"},
        {"wab", "ボイス名が 8 バイトに足りません。"},
        {"@!", "空のテキストは登録できません。"},
        {"wv000001", "空のテキストは登録できません。"},
        {"SaveStatus \"\"", "空のテキストは登録できません。"},
        {"Label", "空のテキストは登録できません。"},
        {std::string(1000, 'a'), "語が長すぎます。"},
        {"FlagSet f1 " + std::string(52, '1'), "語が長すぎます。"},
        {"千早「" + std::string(600, 'a') + " " + std::string(600, 'b') + "」", "メッセージが長すぎます（999 バイトまで）。"},
        {std::string(200, 'a') + "「話」", "話者名が長すぎます（199 バイトまで）。"},
        {"Goto nowhere", "飛び先ラベル「nowhere」が発見できませんでした"},
        {"Label " + std::string(1000, 'a'), "語が長すぎます。(Line:1)"},
        {"Select\nendselect", "選択肢がひとつもありません。"},
        {"CS\nendcardselect", "選択肢がひとつもありません。"},
        {"SP end", "選択肢がひとつもありません。"},
        {"FlagSet g 1", "「g」を検索してください。"},
        {"\nif G5 == 1\nendif", "「G5」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:2)"},
        {"FlowOn x", "「gx」を検索してください。"},
    };
    for (const auto& [source, line] : cases) {
        Compiled c = Compile(source);
        EXPECT_FALSE(c.ok) << source;
        EXPECT_NE(c.log.find(line), std::string::npos) << source << "\n" << c.log;
        // The closing line is written for a compile that succeeds, so its absence marks a broken
        // one.
        EXPECT_EQ(c.log.find("終了 ***"), std::string::npos) << source;
        // Without this, a message left by an earlier case could satisfy the search of a later one.
        std::filesystem::remove(folder_.File("compile.log"));
    }
}

TEST_F(SceCompiler, TheLongestLabelNameTheLoaderTakesCompiles) {
    const std::string name(sce::kStringLimit, 'a');
    Compiled c = Compile("Label " + name + "\nGoto " + name);
    ASSERT_TRUE(c.ok) << c.log;
    // The compiler and the loader must agree on the limit: a name of exactly kStringLimit bytes
    // has to pass both, or a script would compile into an image that cannot be loaded.
    TUSceMain loader;
    EXPECT_TRUE(loader.LoadImage(c.image.data(), uint32_t(c.image.size())));
}

TEST_F(SceCompiler, ChoiceBlocksWriteTheirListAndCases) {
    Compiled c = Compile("Select\ncase 右\nbreak\ncase 左\ncontinue\ncase 上\nendselect\n");
    ASSERT_TRUE(c.ok) << c.log;
    // The list is the opcode, a count byte and one text index for each case, here at 10, 14 and
    // 18, so the first case starts at 22.
    EXPECT_EQ(c.image[8], 0xbe);
    EXPECT_EQ(c.image[9], 3);
    EXPECT_EQ(Text(c, Le32(c.image, 10)), "右");
    EXPECT_EQ(Text(c, Le32(c.image, 18)), "上");
    // case 1, break to the end, case 2, continue to the start (8), case 3.
    EXPECT_EQ(std::vector<uint8_t>(c.image.begin() + 22, c.image.begin() + 24), (std::vector<uint8_t>{0xbf, 1}));
    EXPECT_EQ(c.image[24], 0x0b);
    // A case takes two bytes and a jump five: case 1 at 22, its break at 24, case 2 at 29, its
    // continue at 31 and case 3 at 36. The block therefore ends at 38, and 8 is the list itself,
    // so continue shows the choices again.
    EXPECT_EQ(Le32(c.image, 25), 38u);
    EXPECT_EQ(c.image[29], 0xbf);
    EXPECT_EQ(c.image[30], 2);
    EXPECT_EQ(Le32(c.image, 32), 8u);
    EXPECT_EQ(c.image[36], 0xbf);
    EXPECT_EQ(c.image[37], 3);

    // These are the largest blocks allowed, five choices or two cards; BrokenSources has the same
    // commands with one more.
    for (const char* ok : {"SelectPrint 1 2 3 4 5 end", "CardSelect\ncase 1\ncase 2\nendcardselect",
                           "Select\ncase 1\ncase 2\ncase 3\ncase 4\ncase 5\nendselect"}) {
        EXPECT_TRUE(Compile(ok).ok) << ok;
    }
    // SD writes the same two bytes as a case, but needs no block around it.
    Compiled sd = Compile("SD 4");
    EXPECT_EQ(std::vector<uint8_t>(sd.image.begin() + 8, sd.image.begin() + 10), (std::vector<uint8_t>{0xbf, 4}));
}

TEST_F(SceCompiler, FlowOnWritesItsThreeInstructions) {
    Compiled c = Compile("FlowOn 5");
    ASSERT_TRUE(c.ok);
    // The number goes into both 0x1e instructions: the first sets g5 to 1, the second f90 to 5.
    // The last is 0x15 with a 16-bit 4. As the operand is turned into a g flag, FlowOn x is
    // refused as gx.
    EXPECT_EQ(std::vector<uint8_t>(c.image.begin() + 8, c.image.begin() + 29),
              (std::vector<uint8_t>{0x1e, 0x3e, 5, 0, 0x40, 1, 0, 0, 0, 0x1e, 0x3d, 90, 0, 0x40, 5, 0, 0, 0, 0x15, 4, 0}));
}

TEST_F(SceCompiler, CheckLevelsDecideWhatIsChecked) {
    host_.pictures = {"bg01"};
    std::string source = "CgFull bg01\nCgFull bg02\nSEP se01\nwvoice001「声」\n";
    // CompileLevel in the script takes the place of the level passed in, so the missing bg02 goes
    // unmentioned although 3 was asked for.
    Compiled two = Compile("CompileLevel 2\n" + source, 3);
    EXPECT_EQ(two.log, "");
    Compiled three = Compile(source, 3);
    EXPECT_NE(three.log.find("画像ファイル「bg02」は存在しません。(Line:2)"), std::string::npos);
    // Level 3 checks pictures but not sounds; level 4 adds the sounds.
    EXPECT_EQ(three.log.find("音ファイル"), std::string::npos);
    std::filesystem::remove(folder_.File("compile.log"));
    Compiled four = Compile(source, 4);
    EXPECT_NE(four.log.find("音ファイル「se01」は存在しません。(Line:3)"), std::string::npos);
    // A voice name is exactly eight bytes, so wvoice001 is looked up as wvoice00 and its last
    // digit is no longer part of the name.
    EXPECT_NE(four.log.find("音ファイル「wvoice00」は存在しません。(Line:4)"), std::string::npos);
}

TEST_F(SceCompiler, ClosingTheWindowEndsTheCompile) {
    // The host lets two progress steps through and then reports the window closed. The third
    // message is never compiled, and the result counts as failed, not as a shorter script.
    host_.progressLeft = 2;
    Compiled c = Compile("一。\n二。\n三。\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.messages, 2);
}

// Limits at their exact boundaries: one below passes, the limit fails.
TEST_F(SceCompiler, TableLimits) {
    // The number makes every name different, so the entries cannot be merged and n lines fill n
    // places.
    auto repeat = [](const std::string& head, int n, const std::string& prefix) {
        std::string s = head;
        for (int i = 0; i < n; ++i) s += prefix + std::to_string(i) + "\n";
        return s;
    };
    EXPECT_TRUE(Compile(repeat("", 5999, "Label a")).ok);
    Compiled labels = Compile(repeat("", 6000, "Label a"));
    EXPECT_FALSE(labels.ok);
    EXPECT_NE(labels.log.find("登録できるラベル数に限界がきてしまいました……"), std::string::npos);

    // All jumps go to one label, so the jump table fills up while the label table holds a single
    // entry.
    std::string jumps5999 = "Label x\n";
    for (int i = 0; i < 5999; ++i) jumps5999 += "Goto x\n";
    EXPECT_TRUE(Compile(jumps5999).ok);
    Compiled jumps = Compile(jumps5999 + "Goto x\n");
    EXPECT_FALSE(jumps.ok);
    EXPECT_NE(jumps.log.find("登録できるジャンプラベル数に限界がきてしまいました……"), std::string::npos);

    EXPECT_TRUE(Compile(repeat("", 69999, "SS t")).ok);
    Compiled texts = Compile(repeat("", 70000, "SS t"));
    EXPECT_FALSE(texts.ok);
    EXPECT_NE(texts.log.find("登録できるテキスト数に限界がきてしまいました……"), std::string::npos);

    std::string deep;
    for (int i = 0; i < 19; ++i) deep += "if f1 == 1\n";
    for (int i = 0; i < 19; ++i) deep += "endif\n";
    EXPECT_TRUE(Compile(deep).ok);
}

TEST_F(SceCompiler, ImageLimitStopsTheCompile) {
    std::string source;
    for (int i = 0; i < 140000; ++i) source += "EF 71 1 1 1 1 1\n";
    Compiled c = CompileBytes(source, host_, folder_, 2);
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.log.find("スクリプトが大きすぎます"), std::string::npos);
    // The limit has to be checked before bytes are added: even the image left by the failed
    // compile may not be larger than kImageLimit.
    EXPECT_LE(c.image.size(), sce::kImageLimit);
}

// The end of a compile lists the pictures and sounds the script never
// names: pictures without extension, sounds with it, from the voice folder
// or from the voice archive when there is one.
TEST_F(SceCompiler, UnusedFilesAreListed) {
    // The directory sub is there to show that folders inside cg are not listed as pictures.
    std::filesystem::create_directories(folder_.File("cg/sub"));
    std::filesystem::create_directories(folder_.File("voice"));
    for (const char* f : {"cg/bg01.png", "cg/bg02.gax", "voice/wv000001.eog", "voice/se01.wav", "voice/se02.wav"}) {
        folder_.Write(f, "x");
    }
    host_.folder = folder_.Folder();
    host_.pictures = {"bg01"};
    host_.voices = {"se01", "wv000001"};
    // The level is raised only on the last line. The commands before it run at the level 2 given
    // to Load, but the lists at the end are made at level 4.
    const std::string source = "CgFull bg01\nwv000001「声」\nSEP se01\nCompileLevel 4\n";
    // This goes through Load and a script file, as the lists need the host's folders. The old log
    // is removed so that each call returns its own lines alone.
    auto compileIn = [&](const std::string& text) {
        folder_.Write("brw_sce.txt", Sjis(text));
        std::filesystem::remove(folder_.File("compile.log"));
        TUSceMain sce;
        sce.SetHost(&host_);
        sce.Log().SetPath(folder_.File("compile.log"));
        // Load returns false even though the compile went well, so the outcome has to be read from
        // LastCompile.
        EXPECT_FALSE(sce.Load("brw_sce", 2));
        EXPECT_EQ(sce.LastCompile(), TUSceMain::CompileResult::Ok);
        return Utf8(folder_.Read("compile.log"));
    };
    std::string log = compileIn(source);
    EXPECT_NE(log.find("画像ファイル「bg02」は、スクリプト内で使用されていません。"), std::string::npos) << log;
    EXPECT_EQ(log.find("「bg01」は、"), std::string::npos);
    EXPECT_EQ(log.find("sub"), std::string::npos);
    // The voice came before level 4: not recorded, so listed with its extension.
    EXPECT_NE(log.find("音ファイル「wv000001.eog」は、スクリプト内で使用されていません。"), std::string::npos);
    EXPECT_NE(log.find("音ファイル「se02.wav」は、"), std::string::npos);
    // SEP se01 also came before level 4, but unlike the voice line its use is recorded at the
    // lower level.
    EXPECT_EQ(log.find("「se01.wav」"), std::string::npos);
    EXPECT_NE(log.find("*** スクリプトコンパイル　エラー記録 終了 ***"), std::string::npos);

    // With the archive its entry names are listed instead of the loose files.
    GFilePack pack;
    // Only the entry names matter to the list; the four bytes are just something to store. The
    // count given to BeginBuild matches the two entries added.
    GFileMem data;
    data.Alloc(4);
    pack.BeginBuild(2);
    pack.AddMemory("wv000001.eog", &data);
    pack.AddMemory("ambient.eog", &data);
    ASSERT_EQ(pack.SaveAll(folder_.File("voice/brw_wave.pck").c_str()), 0u);
    host_.archive = true;
    // With level 4 set on the first line the voice is recorded as used, so wv000001 is no longer
    // listed. The loose se02.wav is still in the folder but is passed over because the archive is
    // used.
    log = compileIn("CompileLevel 4\n" + source);
    EXPECT_NE(log.find("音ファイル「ambient.eog」は、"), std::string::npos) << log;
    EXPECT_EQ(log.find("wv000001"), std::string::npos);
    EXPECT_EQ(log.find("se02.wav"), std::string::npos);

    std::filesystem::remove_all(folder_.File("cg"));
    // A missing cg folder brings up a message box but does not fail the compile: compileIn still
    // expects Ok.
    compileIn(source);
    EXPECT_EQ(host_.boxes.back(), "CGフォルダが存在しない");
}
