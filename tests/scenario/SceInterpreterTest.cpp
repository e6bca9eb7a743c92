// The interpreter, through compile-then-run round trips with a recording
// host standing in for the play stage and the screen objects.
#include <climits>

#include "SceneTestSupport.h"

using namespace scetest;

namespace {

// Tests hand a small source to Start, run it through sce_ and read the outcome from the recording
// host, the save record and the read marks. Tables of cases call SetUp again for each row so that
// no flag or request of the previous row is left over.
class SceRun : public SceneFixture {
protected:
    // Clicks through messages until the script offers a choice, returns to
    // the title or ends; each click is one run, as the play stage does.
    void Play(int runs = 200) {
        // An open choice (sub-state 4), an ended script or a return to the title stops the loop
        // early. The cap keeps a script that loops through messages from hanging the test; Play(1)
        // and Play(2) use it to stop after that many runs.
        for (int i = 0; i < runs && host_.subState != 4 && !host_.ended && !host_.titles; ++i) {
            // Stands for the click: the last run left its waiting state here, and in some states
            // Step refuses to go on.
            host_.subState = 0;
            sce_->Run(0);
        }
    }
    void Choose(int n) {
        // Sub-state 4 has to go first, or Play would return at once. RunToCase then scans to just
        // behind the marker of case n, and Play carries on from there.
        host_.subState = 0;
        sce_->RunToCase(n);
        Play();
    }
    // The marks live in the system record of g_Config, not in the save record, and are indexed by
    // message serial, which counts from 0 in source order.
    uint8_t ReadMark(int serial) { return g_Config.GetData()->readMarks[serial]; }
};

}  // namespace

// Results wrap at 32 bits: INT_MAX + 1 gives INT_MIN, and 65536 x 65536 = 2^32 gives 0. Division
// truncates toward zero, so 7 / -2 is -3 with remainder 1. A divisor of 0 leaves the flag as it
// was, and INT_MIN / -1, whose quotient does not fit, yields INT_MIN with remainder 0.
TEST_F(SceRun, FlagArithmetic) {
    struct Case {
        const char* op;
        int32_t start;
        const char* operand;
        int32_t expected;
    } cases[] = {
        {"FlagAdd", 5, "7", 12},
        {"FlagSub", 5, "7", -2},
        {"FlagMul", -3, "7", -21},
        {"FlagAdd", INT_MAX, "1", INT_MIN},
        {"FlagMul", 65536, "65536", 0},
        {"FlagDiv", 7, "-2", -3},
        {"FlagExc", 7, "-2", 1},
        {"FlagDiv", -7, "-2", 3},
        {"FlagExc", -7, "-2", -1},
        {"FlagDiv", 9, "0", 9},
        {"FlagExc", 9, "0", 9},
        {"FlagDiv", INT_MIN, "-1", INT_MIN},
        {"FlagExc", INT_MIN, "-1", 0},
        {"FlagSet", 1, "-2147483648", INT_MIN},
        {"FlagAdd", 1, "g7", 41},
        {"FlagSub", 1, "f[2]", -99},
    };
    for (const Case& c : cases) {
        SetUp();
        Start(std::string(c.op) + " f1 " + c.operand + "\nKeyWait\n");
        Local(1) = c.start;
        Local(2) = 100;
        Global(7) = 40;
        sce_->Run(0);
        EXPECT_EQ(Local(1), c.expected) << c.op << " " << c.start << " " << c.operand;
        // f1 is a local flag, so writing it must not save the system file, even when the operand
        // is read from the global g7.
        EXPECT_EQ(host_.systemSaves, 0);
    }
}

// The sign matters: taken as unsigned, -1 would be above 10 and the first two rows would swap. In
// the last row the bare 3 on the left names flag f3, which holds 6; as a number it would make the
// comparison false.
TEST_F(SceRun, SignedComparisonsJumpAndCall) {
    struct Case {
        const char* source;
        int32_t f3;
        int expected;  // f9 afterwards
    } cases[] = {
        {"FlagCheck f3 < 10 yes", -1, 2},
        {"FlagCheck f3 > 10 yes", -1, 1},
        {"FlagCheck F3 == -1 yes", -1, 2},
        {"FlagCheck f3 != -1 yes", -1, 1},
        {"FlagCheck f3 <= -1 yes", -1, 2},
        {"FlagCheck f3 >= 0 yes", -1, 1},
        {"FlagCheck f3 = g4 yes", 6, 2},
        {"if f3 < 10\nFlagSet f9 2\nKeyWait\nendif", -5, 2},
        {"if f3 >= g4\nFlagSet f9 2\nKeyWait\nelse\nFlagSet f9 3\nKeyWait\nendif", 5, 3},
        {"if 3 == 6\nFlagSet f9 2\nKeyWait\nendif", 6, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        // f9 tells which path ran: 1 when the check falls through, 2 at the label or in the if
        // body, 3 in the else. The KeyWait behind each assignment stops the run before a later one
        // can overwrite f9.
        Start(std::string(c.source) + "\nFlagSet f9 1\nKeyWait\nLabel yes\nFlagSet f9 2\nKeyWait\n");
        Local(3) = c.f3;
        Global(4) = 6;
        sce_->Run(0);
        EXPECT_EQ(Local(9), c.expected) << c.source;
    }
    // A call happens only when the comparison holds, and returns to the
    // instruction after it.
    for (int32_t f3 : {6, 5}) {
        SetUp();
        // f8 shows the order: calling first gives 0 x 3 + 7 = 7, while calling after the add would
        // give 7 x 3 = 21. f10 counts the calls.
        Start("FlagCheckGosub f3 == 6 sub\nFlagAdd f8 7\nKeyWait\nLabel sub\nFlagAdd f10 1\nFlagMul f8 3\nReturn\n");
        Local(3) = f3;
        sce_->Run(0);
        EXPECT_EQ(Local(10), f3 == 6 ? 1 : 0) << f3;
        EXPECT_EQ(Local(8), 7) << f3;  // called first (0 x 3), then on to the add
    }
}

TEST_F(SceRun, IfTakesItsBodyForEveryComparisonOnValuesAndFlags) {
    // Each of the six comparisons against a number and against a flag is an
    // instruction of its own: every one of the twelve decides as it reads.
    struct Op {
        const char* word;
        bool (*holds)(int32_t, int32_t);
    };
    const Op ops[] = {
        {"=", [](int32_t a, int32_t b) { return a == b; }},  {"==", [](int32_t a, int32_t b) { return a == b; }},
        {"!=", [](int32_t a, int32_t b) { return a != b; }}, {"<", [](int32_t a, int32_t b) { return a < b; }},
        {">", [](int32_t a, int32_t b) { return a > b; }},   {"<=", [](int32_t a, int32_t b) { return a <= b; }},
        {">=", [](int32_t a, int32_t b) { return a >= b; }},
    };
    for (const Op& op : ops) {
        for (const char* operand : {"5", "g4"}) {
            // Values just below, at and above 5 tell the operators apart: < holds for 4 alone, <=
            // for 4 and 5, != for 4 and 6.
            for (int32_t f3 : {4, 5, 6}) {
                SetUp();
                Start(std::string("if f3 ") + op.word + " " + operand +
                      "\nFlagSet f9 2\nKeyWait\nelse\nFlagSet f9 3\nKeyWait\nendif\n");
                Local(3) = f3;
                // g4 holds the same 5 as the literal operand, so both forms share one expected
                // result.
                Global(4) = 5;
                sce_->Run(0);
                EXPECT_EQ(Local(9), op.holds(f3, 5) ? 2 : 3) << "f3 " << op.word << " " << operand << " with f3 " << f3;
            }
        }
    }
}

TEST_F(SceRun, GlobalFlagsAreWrittenThrough) {
    Start("FlagSet g210 3\nKeyWait\nFlagAdd f5 g7\nTimeGet g5\nSkipGet f6\nCtrlGet f7\nMemoryGet f8\nKeyWait\nFlagSub g1 1\nKeyWait\n");
    sce_->Run(0);
    EXPECT_EQ(Global(210), 3);
    // Writing g210 also leaves its number in f51, which the later write to g1 does not touch.
    EXPECT_EQ(Local(51), 210);
    EXPECT_EQ(host_.systemSaves, 1);

    Global(7) = 4;
    // Sub-state 12 is skipping, which SkipGet reports as 1. CtrlGet and MemoryGet take their
    // values from the two lines below.
    host_.subState = 12;
    host_.ctrl = true;
    g_Save.GetData()->replay = 9;
    sce_->Run(0);
    EXPECT_EQ(Local(5), 4);
    // TimeGet stores into a global flag, yet unlike FlagSet and FlagSub on globals it does not
    // save the system file.
    EXPECT_NE(Global(5), 0);
    EXPECT_EQ(Local(6), 1);
    EXPECT_EQ(Local(7), 1);
    EXPECT_EQ(Local(8), 9);
    EXPECT_EQ(host_.systemSaves, 1);  // none of these writes the file

    sce_->Run(0);
    EXPECT_EQ(Global(1), -1);
    EXPECT_EQ(Local(51), 210);  // g1 is no scene flag
    EXPECT_EQ(host_.systemSaves, 2);
}

TEST_F(SceRun, FlagRandStaysInItsRange) {
    // From the second run on, execution resumes behind KeyWait and loops back for three new draws.
    // The last range is 4000000000 wide, more than a signed 32-bit integer holds, so a width
    // computed in int32_t would overflow.
    Start("Label a\nFlagRand f1 5 5\nFlagRand f2 1 6\nFlagRand f3 -2000000000 2000000000\nKeyWait\nGoto a\n");
    std::set<int> small, die;
    for (int i = 0; i < 400; ++i) {
        sce_->Run(0);
        small.insert(Local(1));
        die.insert(Local(2));
        EXPECT_GE(Local(3), -2000000000);
        EXPECT_LE(Local(3), 2000000000);
    }
    // Equal bounds yield two values, the bound and the one above it, whereas 1 6 yields both ends
    // and nothing beyond them.
    EXPECT_EQ(small, (std::set<int>{5, 6}));
    EXPECT_EQ(die, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SceRun, GosubStackHoldsTenCalls) {
    std::string source = "Gosub s1\nKeyWait\n";
    for (int i = 1; i <= 11; ++i) {
        // Builds a chain in which s1 calls s2 and so on up to s11. With the call from the top that
        // makes eleven nested calls before the KeyWait in s11 stops the run.
        source += "Label s" + std::to_string(i) + "\nFlagAdd f1 1\n" +
                  (i < 11 ? "Gosub s" + std::to_string(i + 1) + "\n" : "KeyWait\n") + "FlagAdd f2 1\nReturn\n";
    }
    Start(source);
    sce_->Run(0);
    EXPECT_EQ(Local(1), 11);  // the eleventh call still jumps
    // The depth stays at the size of the stack, so the eleventh call adds no level; the box below
    // reports it once.
    EXPECT_EQ(g_Save.GetData()->gosubDepth, 10);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0], "GOSUBで飛べる限界を超えました");
    // Ten returns unwind the stack; the eleventh Return of s1 goes on at depth 0.
    sce_->Run(0);
    EXPECT_EQ(g_Save.GetData()->gosubDepth, 0);
    EXPECT_GE(Local(2), 10);
}

TEST_F(SceRun, ChoicesBranchesGosubAndAutoSave) {
    Start(
        "Label top\nFlagSet g200 1\nAutoSave 100\n最初の文。\n"
        "Select\ncase 右へ\n右の文。\nbreak\ncase 左へ\n左の文。\nbreak\nendselect\n"
        "Gosub sub\n最後の文。\nAutoSave 80\nProgram 0 0\n"
        "Label sub\nサブの文。\nReturn\n");
    Play();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"最初の文。"}));
    EXPECT_EQ(host_.slots, (std::vector<int>{100}));
    // The save to slot 100 takes no thumbnail, while the later one to slot 80 does.
    EXPECT_TRUE(host_.thumbnails.empty());
    ASSERT_EQ(host_.subState, 4);
    RecordedCall choice = host_.Calls(0xbe).at(0);
    // The first recorded text is not one of the choices, so the comparison starts at the second.
    EXPECT_EQ(std::vector<std::string>(choice.texts.begin() + 1, choice.texts.end()),
              (std::vector<std::string>{Sjis("右へ"), Sjis("左へ")}));

    Choose(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"最初の文。", "左の文。", "サブの文。", "最後の文。"}));
    EXPECT_EQ(host_.titles, 1);
    EXPECT_EQ(host_.slots, (std::vector<int>{100, 80}));
    EXPECT_EQ(host_.thumbnails, (std::vector<int>{80}));
    // The branch the choice passed over was never shown: no read mark.
    EXPECT_EQ(ReadMark(0), 1);
    // Serials follow the source: 最初の文。 is 0, 右の文。 is 1 and 左の文。 is 2, so 1 belongs to the branch
    // not chosen.
    EXPECT_EQ(ReadMark(1), 0);
    EXPECT_EQ(ReadMark(2), 1);
}

TEST_F(SceRun, ResumeFromSavedRecords) {
    const std::string source =
        "FlagSet g200 1\nAutoSave 100\n最初の文。\nGosub sub\n最後の文。\nProgram 0 0\n"
        "Label sub\nFlagAdd f1 1\nサブの文。\n次の文。\nReturn\n";
    Start(source);
    // The first run ends at 最初の文。 and the second inside sub, so the record copied below carries a
    // pending return.
    Play(2);
    EXPECT_EQ(Shown().back(), "サブの文。");
    PlayStateRecord saved = *g_Save.GetData();

    // A fresh engine on the same image, the record restored as the load
    // screen does: the message runs again and the Return finds its caller.
    SetUp();
    ASSERT_TRUE(sce_->LoadImage(image_.data(), static_cast<uint32_t>(image_.size())));
    *g_Save.GetData() = saved;
    // Jump checks the offset against the loaded image, so the image comes first. The record must
    // be back before Play, because Return takes its target from there.
    ASSERT_TRUE(sce_->Jump(saved.resumeOffset));
    Play();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"サブの文。", "次の文。", "最後の文。"}));
    // The add lies before the resumed message and is not run a second time, so f1 keeps the
    // restored 1.
    EXPECT_EQ(Local(1), 1);

    // The scene start saved by AutoSave resumes on the slot's high byte.
    SetUp();
    ASSERT_TRUE(sce_->LoadImage(image_.data(), static_cast<uint32_t>(image_.size())));
    sce_->Run(0);
    PlayStateRecord scene = g_Save.GetRecords()[100];
    // Slot 100 is 0x0064, stored low byte first, so its high byte is 0x00.
    EXPECT_EQ(image_[scene.resumeOffset], 0x00);
    SetUp();
    ASSERT_TRUE(sce_->LoadImage(image_.data(), static_cast<uint32_t>(image_.size())));
    *g_Save.GetData() = scene;
    sce_->Jump(scene.resumeOffset);
    sce_->Run(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"最初の文。"}));
    // Resuming behind the AutoSave opcode must not save the slot again.
    EXPECT_TRUE(host_.slots.empty());
}

TEST_F(SceRun, AHighSlotByteOfOneIsNoEnd) {
    // 300 is 0x012c, so the slot's high byte is 0x01, the same value as the end opcode. A resume
    // on that byte has to step over it instead of ending the script.
    Start("AutoSave 300\n文。\n");
    sce_->Run(0);
    PlayStateRecord scene = g_Save.GetRecords()[300];
    EXPECT_EQ(image_[scene.resumeOffset], 0x01);
    sce_->Jump(scene.resumeOffset);
    sce_->Run(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"文。", "文。"}));
    EXPECT_EQ(host_.ended, 0);
}

TEST_F(SceRun, StepIsRefusedDuringDrawWaits) {
    Start("FlagSet f1 1\nKeyWait\n");
    // In these states Step returns 0x93, stays on the first instruction at 8 and changes no flag,
    // so the same instruction can run once the sub-state is back at 0.
    for (int wait : {7, 8, 10}) {
        host_.subState = wait;
        EXPECT_EQ(sce_->Step(0), 0x93);
        EXPECT_EQ(sce_->GetPosition(), 8u);
        EXPECT_EQ(Local(1), 0);
    }
    host_.subState = 0;
    EXPECT_EQ(sce_->Step(0), 0x1e);
    EXPECT_EQ(Local(1), 1);
}

TEST_F(SceRun, RunsEndAtShowingInstructionsAndWait) {
    Start("AnimeStage\nFlagSet f1 1\nWait 300\nFlagSet f2 1\nKeyWait\nFlagSet f3 1\n");
    EXPECT_FALSE(sce_->Run(0));  // stopped at Wait
    EXPECT_EQ(Local(1), 1);      // AnimeStage did not stop the run
    // AnimeStage asks for 16 and Wait for 11 within one run, so a request by itself does not end a
    // run.
    EXPECT_EQ(host_.requests, (std::vector<int>{16, 11}));
    EXPECT_EQ(host_.Calls(0x82).at(0).values, (std::vector<int32_t>{300}));
    EXPECT_TRUE(sce_->Run(0));
    EXPECT_EQ(Local(2), 1);
    EXPECT_EQ(Local(3), 0);
    // This is the opcode of the KeyWait that stopped the run, counted back from the code end: 1
    // byte of end marker, 9 of FlagSet f3 1 and 1 of KeyWait.
    EXPECT_EQ(g_Save.GetData()->resumeOffset, Le32(image_, 0) - 1 - 9 - 1);
}

TEST_F(SceRun, PlainMessageTextIsClearedByTheNextMessage) {
    Start("地の文。\nCgFull bg\n千早「次」\n");
    sce_->Run(0);
    EXPECT_TRUE(host_.clears.empty());
    sce_->Run(0);
    // The second run passes both CgFull and the named message but clears once.
    EXPECT_EQ(host_.clears, (std::vector<int>{7}));
    EXPECT_EQ(host_.Calls(0x46).size(), 1u);
}

TEST_F(SceRun, ScanModeConsumesOperandsWithoutEffect) {
    Start("FlagSet f1 5\nFlagCheck f1 == 0 far\nFlagCheckGosub f1 == 0 far\nKeyWait\nLabel far\n");
    EXPECT_EQ(sce_->Step(1), 0x1e);
    // FlagSet takes 9 bytes: opcode, kind byte and 2-byte number of f1, kind byte and 4-byte
    // value. 8 + 9 = 17.
    EXPECT_EQ(sce_->GetPosition(), 17u);
    EXPECT_EQ(Local(1), 0);
    EXPECT_EQ(sce_->Step(1), 0x24);
    // f1 is still 0, so the comparison would hold, yet the scan goes straight on. A 4-byte target
    // on top of the 9 bytes makes 13: 17 + 13 = 30, and the gosub form ends at 43.
    EXPECT_EQ(sce_->GetPosition(), 30u);
    EXPECT_EQ(sce_->Step(1), 0x2a);
    EXPECT_EQ(sce_->GetPosition(), 43u);
    EXPECT_EQ(g_Save.GetData()->gosubDepth, 0);
    EXPECT_EQ(sce_->Step(1), 0xc1);  // KeyWait acts in scan mode too
    EXPECT_EQ(host_.requests, (std::vector<int>{2}));
}

TEST_F(SceRun, RunToCaseStopsAfterItsMarker) {
    Start("Select\ncase 一\n一の文。\nGoto out\ncase 二\nFlagSet f1 1\nendselect\nLabel out\n");
    sce_->Run(0);
    ASSERT_EQ(host_.subState, 4);
    host_.subState = 0;
    sce_->RunToCase(2);
    // 0x1e is the FlagSet of the second case: the scan stops in front of it. On the way it passed
    // 一の文。 without showing it or marking it read.
    EXPECT_EQ(image_[sce_->GetPosition()], 0x1e);
    EXPECT_EQ(ReadMark(0), 0);
    EXPECT_TRUE(Shown().empty());
    // A case that does not exist ends the scan at the end marker.
    sce_->Jump(8);
    sce_->RunToCase(7);
    EXPECT_EQ(sce_->GetPosition(), sce_->CodeEnd() - 1);
}

TEST_F(SceRun, ReadMarksAndSkipping) {
    Start("一。\n二。\n");
    g_Config.GetData()->skipUnread = 0;
    sce_->Run(0);
    // An unread message first asks for 13, which ends skipping, and then for its own waiting state
    // 1.
    EXPECT_EQ(host_.requests, (std::vector<int>{13, 1}));
    sce_->MarkMessageRead(0);  // already read: nothing
    EXPECT_EQ(host_.requests.size(), 2u);
    // Serials outside the marks have none to keep: always unread, so
    // skipping stops at them unless unread text may be skipped.
    sce_->MarkMessageRead(50000);
    sce_->MarkMessageRead(50000);
    sce_->MarkMessageRead(-1);
    EXPECT_EQ(host_.requests, (std::vector<int>{13, 1, 13, 13, 13}));
    g_Config.GetData()->skipUnread = 1;
    // Once unread text may be skipped, a serial without a mark asks for nothing. 65535 is the
    // largest value the 2-byte serial in the image can hold.
    sce_->MarkMessageRead(65535);
    EXPECT_EQ(host_.requests.size(), 5u);
}

TEST_F(SceRun, FlagNumbersOutsideTheTablesAreRefusedAtRunTime) {
    Start("FlagSet f1 7\nKeyWait\n");
    uint16_t ok = 799;
    uint16_t bad = 800;
    EXPECT_TRUE(sce_->CheckFlagNumber(&ok));
    EXPECT_EQ(folder_.Read("compile.log"), "");
    EXPECT_FALSE(sce_->CheckFlagNumber(&bad));
    std::string log = Utf8(folder_.Read("compile.log"));
    EXPECT_NE(log.find("フラグ番号 800 は範囲外です"), std::string::npos);
    // Searching on behind the first hit shows that 800 left a single line.
    EXPECT_EQ(log.find("フラグ番号", log.find("フラグ番号") + 1), std::string::npos);
    // An image naming f800 as destination and as value: no effect, a log line.
    std::vector<uint8_t> image = image_;
    // Bytes 10 and 11 hold the flag number of the FlagSet at 8, low byte first: 0x0320 = 800. The
    // image still loads, because the number is checked when the instruction runs.
    image[10] = 0x20;
    image[11] = 0x03;
    ASSERT_TRUE(sce_->LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    sce_->Run(0);
    EXPECT_EQ(Local(1), 0);
    EXPECT_EQ(host_.requests, (std::vector<int>{2}));
}

TEST_F(SceRun, ProgramOneRestartsWithoutRecursion) {
    Start("FlagAdd f1 1\n一。\nProgram 1 0\n");
    // The first run shows the message. The second meets Program 1, which sets the position back to
    // 8 and ends the run, so f1 is still 1 and reaches 2 with the next run.
    Play(2);
    EXPECT_EQ(sce_->GetPosition(), 8u);
    EXPECT_EQ(Local(1), 1);
    Play(1);
    EXPECT_EQ(Local(1), 2);
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(SceRun, ProgramZeroLeavesForTheTitleAndEndsSkipping) {
    Start("Program 0 0\n");
    // The script starts out skipping, so the request for 13 shows that leaving for the title ends
    // it.
    host_.subState = 12;
    sce_->Run(0);
    EXPECT_EQ(host_.titles, 1);
    EXPECT_EQ(host_.requests, (std::vector<int>{13}));
}

TEST_F(SceRun, EndlessLoopsAndTheEndStopTheRun) {
    Start("Label a\nGoto a\n");
    // Nothing in this loop waits, so Run has to give up by itself; it returns true and logs the
    // reason.
    EXPECT_TRUE(sce_->Run(0));
    EXPECT_NE(Utf8(folder_.Read("compile.log")).find("シナリオが先へ進まないため実行を止めました。"), std::string::npos);

    SetUp();
    Start("FlagSet f1 1\n");
    sce_->Run(0);
    EXPECT_EQ(host_.ended, 1);
    EXPECT_EQ(sce_->GetPosition(), sce_->CodeEnd() - 1);
    // A further run stays on the end marker instead of reading on into the label table behind it.
    sce_->Run(0);
    EXPECT_EQ(sce_->GetPosition(), sce_->CodeEnd() - 1);
}

TEST_F(SceRun, MessageBlocksWalkInstructionByInstruction) {
    Start("TextSet\nwv000001千早「一」\nCgFull bg\nTST 500\nwv000002千早「二」\nTextEnd\n次。\n");
    sce_->Run(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"「一」", "「二」"}));
    // The picture command inside the block does not reach the host, although both messages around
    // it are shown in the same run.
    EXPECT_TRUE(host_.Calls(0x46).empty());
    EXPECT_EQ(image_[g_Save.GetData()->resumeOffset], 0xc8);
    // An offset past 20 shows that the resume point moved along with the block instead of staying
    // on TextSet at 8.
    EXPECT_GT(g_Save.GetData()->resumeOffset, 20u);
    sce_->Run(0);
    EXPECT_EQ(Shown().back(), "次。");
}

TEST_F(SceRun, BadOperandsAndRecordsStopTheRun) {
    // Ambient channel 22, animation slot 100: refused before the host sees them.
    Start("SEPLAD 22 rain\nFlagSet f1 1\nAnimeStart eyes 100 0 0 0 0\nFlagSet f2 1\nSEPLAD 3 rain\n");
    // The refused instruction ends the run before FlagSet, but the position is already behind it,
    // so the next Run carries on from there. AnimeStart behaves the same way.
    sce_->Run(0);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(Local(1), 0);
    sce_->Run(0);
    EXPECT_EQ(Local(1), 1);
    EXPECT_TRUE(host_.calls.empty());
    sce_->Run(0);
    EXPECT_EQ(host_.Calls(0x73).size(), 1u);
    EXPECT_NE(Utf8(folder_.Read("compile.log")).find("シナリオの命令が壊れている"), std::string::npos);

    // A damaged save record: depth beyond the stack, return offset outside the code.
    SetUp();
    Start("Return\nFlagSet f1 1\nKeyWait\n");
    // The stack has ten levels, so Return must reset the depth instead of indexing gosubReturn
    // with it.
    g_Save.GetData()->gosubDepth = 200;
    sce_->Run(0);
    EXPECT_EQ(g_Save.GetData()->gosubDepth, 0);
    sce_->Run(0);
    EXPECT_EQ(Local(1), 1);
    g_Save.GetData()->gosubDepth = 1;
    g_Save.GetData()->gosubReturn[0] = 5000000;
    sce_->Jump(8);
    sce_->Run(0);
    // 3 lies in the 8-byte header and CodeEnd is the first offset behind the code, so both are
    // refused.
    EXPECT_FALSE(sce_->Jump(3));
    EXPECT_FALSE(sce_->Jump(sce_->CodeEnd()));
}

TEST_F(SceRun, DamagedImagesDoNotLoad) {
    Start("Label a\n千早「文」\nSelect\ncase 一\nendselect\nGoto a\n");
    // Yields true when the changed copy is refused. image_ stays intact for the last load.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> image = image_;
        change(image);
        return !sce_->LoadImage(image.data(), static_cast<uint32_t>(image.size()));
    };
    const uint32_t labels = Le32(image_, 0);
    EXPECT_TRUE(damaged([](auto& i) { i.resize(10); }));
    EXPECT_TRUE(damaged([](auto& i) { i.pop_back(); }));
    EXPECT_TRUE(damaged([](auto& i) { i.push_back(0); }));
    EXPECT_TRUE(damaged([](auto& i) { i[0] = 0xff; }));
    EXPECT_TRUE(damaged([](auto& i) { i[4] = 9; }));
    EXPECT_TRUE(damaged([&](auto& i) { i[labels - 1] = 0x02; }));      // no end marker
    // Label a fills 8 to 10 and the message starts at 11. Its second text index takes bytes 16 to
    // 19, so this sets the highest byte and points far beyond the text table.
    EXPECT_TRUE(damaged([](auto& i) { i[19] = 0x7f; }));                // message text index
    // The target is the four bytes before the end marker, low byte first. It was 8, the Label; 9
    // is the name inside it.
    EXPECT_TRUE(damaged([&](auto& i) { i[labels - 5] = 9; }));          // Goto into an instruction
    EXPECT_TRUE(damaged([&](auto& i) { i[labels - 5] = 0xff; }));       // Goto outside the code
    EXPECT_TRUE(damaged([](auto& i) { i[23] = 9; }));                   // choice count past its texts
    EXPECT_TRUE(damaged([](auto& i) { i[i.size() - 2] = 'x'; }));       // text table without its end
    // A refused image leaves nothing loaded, so Step returns 0x93.
    EXPECT_FALSE(sce_->IsLoaded());
    EXPECT_EQ(sce_->Step(0), 0x93);
    EXPECT_TRUE(sce_->LoadImage(image_.data(), static_cast<uint32_t>(image_.size())));
    EXPECT_EQ(sce_->GetLabelName(0), "a");
    EXPECT_EQ(Utf8(sce_->GetText(1)), "「文」");
}

TEST_F(SceRun, LabelsSetTheSaveStatusFromTheDefinitions) {
    GFileAnalyzeCpp& source = defs_.SourceScanner();
    LoadScanner(source, Sjis("SaveComment Start 始まり\nSaveComment start 二番目\nFCGNS bg01\n"));
    ASSERT_TRUE(defs_.CompileDefine());
    ASSERT_TRUE(defs_.ParseDefine());
    Start("Label start\nKeyWait\nSaveStatus 任意の文\nCgFull bg01\nFlagCg BG01\nKeyWait\n");
    sce_->Run(0);
    // Both definitions match the label because case is ignored, and the first one wins.
    EXPECT_EQ(Utf8(g_Save.GetData()->statusText), "始まり");
    sce_->Run(0);
    EXPECT_EQ(Utf8(g_Save.GetData()->statusText), "任意の文");
    // BG01 finds bg01, the first defined picture, at index 0. CgFull and FlagCg together cost one
    // system save.
    EXPECT_EQ(g_Config.GetData()->cgSeen[0], 1);
    EXPECT_EQ(host_.systemSaves, 1);
}

TEST_F(SceRun, LoadCompilesAndReadsTheScrambledFiles) {
    folder_.Write("brw_sce.txt", Sjis("Label a\r\nFlagSet f1 1\r\n一。\r\nGoto a\r\n"));
    EXPECT_FALSE(sce_->Load("brw_sce", 2));  // compiles, then ends
    EXPECT_EQ(sce_->LastCompile(), TUSceMain::CompileResult::Ok);
    EXPECT_EQ(host_.boxes, (std::vector<std::string>{"CGフォルダが存在しない"}));
    EXPECT_TRUE(std::filesystem::exists(folder_.File("tudebug.bin")));
    EXPECT_TRUE(sce_->Load("brw_sce", 0));
    sce_->Run(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"一。"}));

    // Debug modes read the line records and the source and report each line.
    ASSERT_TRUE(sce_->Load("brw_sce", 5));
    EXPECT_TRUE(sce_->IsDebugMode());
    // Index 2 is the third line; the stored text has its number, counted from 1, in front and
    // keeps the carriage return.
    EXPECT_EQ(Utf8(sce_->GetSourceLine(2)), "3 一。\r");
    sce_->Run(0);
    EXPECT_EQ(host_.sourceLines, (std::vector<int>{-1, 0, 1}));  // line index - 1, as the records hold it

    folder_.Write("brw_sce.txt", Sjis("Goto nowhere\r\n"));
    EXPECT_FALSE(sce_->Load("brw_sce", 3));
    EXPECT_EQ(sce_->LastCompile(), TUSceMain::CompileResult::Failed);
    folder_.Write("brw_sce.dat", "garbage that is no scrambled image");
    // A damaged file is reported in a box. The missing file and the null name below are refused as
    // well.
    EXPECT_FALSE(sce_->Load("brw_sce", 0));
    EXPECT_EQ(host_.boxes.back(), "シナリオファイルが壊れています。");
    std::filesystem::remove(folder_.File("brw_sce.dat"));
    EXPECT_FALSE(sce_->Load("brw_sce", 0));
    EXPECT_FALSE(sce_->Load(nullptr, 0));
}

TEST_F(SceRun, DebugModeKeepsSixtyThousandSourceLinesAndEveryDebugRecord) {
    std::string source;
    // Return is a one-byte instruction, so source line i, counted from 0, has its debug record at
    // 9 + i, holding i - 1.
    for (int i = 0; i < 60005; ++i) source += "Return\r\n";
    folder_.Write("brw_sce.txt", source);
    ASSERT_FALSE(sce_->Load("brw_sce", 2));
    ASSERT_TRUE(sce_->Load("brw_sce", 1));
    EXPECT_EQ(host_.boxes.back(), "デバッグ用のシナリオを保持する領域の限界を超えました。\r\nプログラマに連絡ください。");
    EXPECT_STREQ(sce_->GetSourceLine(59999), "60000 Return\r");
    EXPECT_EQ(sce_->GetSourceLine(60000), nullptr);
    EXPECT_EQ(sce_->DebugLineAt(9), -1);
    EXPECT_EQ(sce_->DebugLineAt(10), 0);
    // One record per Return: the ones past the sixty thousandth still count.
    EXPECT_EQ(sce_->DebugLineAt(9 + 60003), 60002);
    EXPECT_EQ(sce_->DebugLineAt(9 + 60005), 60004);  // the end opcode's
    // The 60005 Returns and the end opcode have records at 9 to 60014; one further there is none,
    // which reads as -2.
    EXPECT_EQ(sce_->DebugLineAt(9 + 60006), -2);
}
