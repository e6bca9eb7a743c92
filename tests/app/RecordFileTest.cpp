/*
 * Checks how the system file and the save file are written, read back, limited to valid values and
 * protected when something is wrong with them. The tests write through the configuration and save
 * objects, then look at the raw bytes, unscramble them with Decode, or load them into a second
 * object so that nothing left in memory can pass for file content. Damaged files are built with
 * Scramble, which gives a valid wrapper around any content. Several tests change file permissions
 * or leave copies behind, so the order of their steps matters.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "AppTestSupport.h"
#include "app/TUSysConfig.h"
#include "app/TUSysSave.h"
#include "foundation/GFileMem.h"
#include "foundation/GSecretFile.h"
#include "platform/TextCodec.h"
#include "platform/fake/RecordingMessageBox.h"

namespace {

// The plain content of a scrambled file, through the real scrambler.
std::vector<uint8_t> Decode(const std::vector<char>& file) {
    GFileMem in, out;
    in.Alloc(static_cast<uint32_t>(file.size()));
    std::memcpy(in.GetMemBuffer(), file.data(), file.size());
    // DecodeMem answers 0 on success.
    EXPECT_EQ(GSecretFile().DecodeMem(&in, &out), 0u);
    // The range is copied into the result before the local buffers are destroyed.
    return {out.GetMemBuffer(), out.GetMemBuffer() + out.GetMemSize()};
}

// The reverse of Decode. The result carries the 20-byte header, so a test can spoil either the
// header or the length of the content alone.
std::vector<char> Scramble(const std::vector<uint8_t>& plain) {
    GFileMem in, out;
    in.Alloc(static_cast<uint32_t>(plain.size()));
    std::memcpy(in.GetMemBuffer(), plain.data(), plain.size());
    GSecretFile().EncodeMem(&in, &out);
    return {out.GetMemBuffer(), out.GetMemBuffer() + out.GetMemSize()};
}

class SystemFileTest : public DataFolderTest {};
class SaveFileTest : public DataFolderTest {};

}  // namespace

TEST_F(SystemFileTest, SavedRecordReadsBackByteForByte) {
    auto config = std::make_unique<TUSysConfig>();
    SystemRecord& r = *config->GetData();
    r.screenMode = 1;
    r.globalFlags[799] = -5;
    r.readMarks[12345] = 1;
    r.cgSeen[3] = 1;
    // A 31-character face (double-byte characters) comes back unchanged.
    std::string face;
    // 31 characters of two bytes fill 62 bytes, which puts the terminator at offset 62 of the
    // field.
    for (int i = 0; i < 31; ++i) face += "\x82\x60";
    std::memset(r.fontFace, 0, sizeof(r.fontFace));
    std::memcpy(r.fontFace, face.data(), face.size());
    ASSERT_TRUE(config->Save());

    std::vector<char> file = ReadBytes("brw_system.dat");
    ASSERT_EQ(file.size(), sizeof(SystemRecord) + 20);
    // The file begins with a four-byte tag whose last byte is 1; the tests below spoil the tag by
    // changing that byte.
    EXPECT_EQ(std::string(file.data(), 4), std::string("\0\0\0\1", 4));
    std::vector<uint8_t> plain = Decode(file);
    ASSERT_EQ(plain.size(), sizeof(SystemRecord));
    EXPECT_EQ(std::memcmp(plain.data(), &r, sizeof(r)), 0);
    // 63664 is where the face name starts in the record, so this also pins the layout of the file.
    EXPECT_EQ(plain[63664 + 62], 0);  // the byte after the name

    auto loaded = std::make_unique<TUSysConfig>();
    ASSERT_TRUE(loaded->Load());
    EXPECT_EQ(std::memcmp(loaded->GetData(), &r, sizeof(r)), 0);
    EXPECT_EQ(std::string(loaded->GetData()->fontFace), face);
}

TEST_F(SystemFileTest, BadFilesLeaveDefaultsAndAreNotOverwritten) {
    std::vector<uint8_t> record(sizeof(SystemRecord), 0);
    // Zeros differ from the default text speed of 30, so values taken from a rejected file would
    // show in the checks below.
    record[0] = 2;
    std::vector<char> good = Scramble(record);
    std::vector<char> badTag = good;
    badTag[3] = 2;
    // The content must have exactly the size of the record: 1000 bytes are refused, and so is a
    // single byte too many.
    std::vector<char> shortFile = Scramble(std::vector<uint8_t>(1000, 0));
    std::vector<char> longFile = Scramble(std::vector<uint8_t>(sizeof(SystemRecord) + 1, 0));
    const std::vector<char> cases[] = {badTag, shortFile, longFile, {'x'}, {}};
    for (const auto& bytes : cases) {
        WriteBytes("brw_system.dat", bytes);
        auto config = std::make_unique<TUSysConfig>();
        EXPECT_FALSE(config->Load()) << bytes.size();
        EXPECT_EQ(config->GetData()->screenMode, 0);
        EXPECT_EQ(config->GetData()->textSpeed, 30);
        // A failed Load only reads. The unusable file is still in place until something is saved.
        EXPECT_EQ(ReadBytes("brw_system.dat"), bytes);
    }
    std::filesystem::remove(PathOf("brw_system.dat"));
    EXPECT_FALSE(TUSysConfig().Load());
}

// The first write after a read that found an unusable file keeps that file
// beside the new one, byte for byte, and tells the player once; an earlier
// kept copy stays too.
TEST_F(SystemFileTest, UnusableFilesAreKeptBesideTheFirstWrite) {
    std::vector<char> badTag = Scramble(std::vector<uint8_t>(sizeof(SystemRecord), 7));
    badTag[3] = 2;
    const std::vector<char> cases[] = {badTag, Scramble(std::vector<uint8_t>(1000, 0)), {'x'}};
    for (const auto& bytes : cases) {
        WriteBytes("brw_system.dat", bytes);
        // The first backup name is already taken, so the new copy has to move on to ".bad2" and
        // leave this one alone.
        WriteBytes("brw_system.dat.bad", {'o', 'l', 'd'});
        auto& boxes = static_cast<plat::RecordingMessageBox&>(plat::MessageBoxes()).shown;
        boxes.clear();
        auto config = std::make_unique<TUSysConfig>();
        EXPECT_FALSE(config->Load());
        ASSERT_TRUE(config->Save());
        // By the second save the file on disk is a good one, so it must neither make a ".bad3" nor
        // show a second box.
        ASSERT_TRUE(config->Save());
        EXPECT_EQ(ReadBytes("brw_system.dat.bad2"), bytes);
        EXPECT_EQ(ReadBytes("brw_system.dat.bad"), std::vector<char>({'o', 'l', 'd'}));
        EXPECT_FALSE(std::filesystem::exists(PathOf("brw_system.dat.bad3")));
        EXPECT_EQ(ReadBytes("brw_system.dat").size(), sizeof(SystemRecord) + 20);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(plat::Utf8FromCp932(boxes[0].text).find("brw_system.dat.bad2"), std::string::npos);
        // Frees the name, so that the next case ends up at ".bad2" as well.
        std::filesystem::remove(PathOf("brw_system.dat.bad2"));
    }
    // A good file is simply replaced; a missing one is simply written.
    auto config = std::make_unique<TUSysConfig>();
    // Reads the good file that the last case of the loop left behind.
    ASSERT_TRUE(config->Load());
    ASSERT_TRUE(config->Save());
    std::filesystem::remove(PathOf("brw_system.dat"));
    // A missing file also makes Load fail, but there is nothing to keep, so the save after it
    // makes no copy.
    EXPECT_FALSE(config->Load());
    ASSERT_TRUE(config->Save());
    EXPECT_FALSE(std::filesystem::exists(PathOf("brw_system.dat.bad2")));
}

TEST_F(SaveFileTest, AnUnusableSaveFileSurvivesTheNextSave) {
    // A folder at the name, and a file the player cannot read (tried as
    // nobody, since root reads everything).
    std::filesystem::create_directory(PathOf("brw_save.dat"));
    auto save = std::make_unique<TUSysSave>();
    EXPECT_FALSE(save->ReadFile());
    // The save has to move the folder out of the way before it can write a file under that name.
    ASSERT_TRUE(save->SaveSlot(0));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("brw_save.dat.bad")));

    std::filesystem::remove_all(PathOf("brw_save.dat.bad"));
    // The size is right for all slots, so the content itself would be accepted; only the
    // permission stands in the way.
    const std::vector<char> slots = Scramble(std::vector<uint8_t>(sizeof(PlayStateRecord) * kSaveSlotCount, 3));
    WriteBytes("brw_save.dat", slots);
    std::filesystem::permissions(PathOf("brw_save.dat"), std::filesystem::perms::none);
    // The child runs as another user and has to rename and create files here, so the folder is
    // opened to everyone.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    // Giving up root cannot be undone within a process, so it is done in a child and the test
    // itself keeps its rights.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status 2
        // tells a failed switch from a failed check, which gives 1.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        auto mine = std::make_unique<TUSysSave>();
        // _exit leaves at once, so the child does not run the rest of the tests or the parent's
        // exit handlers. It reports 0 only if the read failed and the save still worked.
        _exit(!mine->ReadFile() && mine->SaveSlot(5) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The kept copy still has no permissions at all, so reading is allowed again before its bytes
    // are compared.
    std::filesystem::permissions(PathOf("brw_save.dat.bad"), std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadBytes("brw_save.dat.bad"), slots);
}

TEST_F(SystemFileTest, OutOfRangeValuesAreHeldOnLoad) {
    auto config = std::make_unique<TUSysConfig>();
    SystemRecord& r = *config->GetData();
    std::memset(r.fontFace, 'A', sizeof(r.fontFace));  // no terminator
    // Save writes these values as they are, and Load is what corrects them. A slot number past the
    // table becomes -1, meaning none, while volume 250, speed -4 and wait 1000 move to the nearest
    // limit: 100, 0 and 50. The alpha keeps only its low byte, 0x78.
    r.lastSlot = 9999;
    r.volume[2] = 250;
    r.textSpeed = -4;
    r.autoWait = 1000;
    r.windowAlpha = 0x12345678;
    ASSERT_TRUE(config->Save());
    auto loaded = std::make_unique<TUSysConfig>();
    ASSERT_TRUE(loaded->Load());
    const SystemRecord& l = *loaded->GetData();
    EXPECT_EQ(std::strlen(l.fontFace), size_t(kFontFaceSize - 1));
    EXPECT_EQ(l.lastSlot, -1);
    EXPECT_EQ(l.volume[2], 100);
    EXPECT_EQ(l.textSpeed, 0);
    EXPECT_EQ(l.autoWait, 50);
    EXPECT_EQ(l.windowAlpha, 0x78u);
}

TEST_F(SystemFileTest, FailedWriteKeepsTheOldFile) {
    auto config = std::make_unique<TUSysConfig>();
    ASSERT_TRUE(config->Save());
    const std::vector<char> before = ReadBytes("brw_system.dat");
    // The player made the file read-only: it is not replaced.
    std::filesystem::permissions(PathOf("brw_system.dat"), std::filesystem::perms(0444));
    // Changes the record in memory, so that a write which went through would alter the bytes
    // compared below.
    config->GetData()->textSpeed = 99;
    EXPECT_FALSE(config->Save());
    EXPECT_EQ(ReadBytes("brw_system.dat"), before);
}

TEST_F(SaveFileTest, SaveStampsTheTimeAndLoadsBack) {
    // The fields are year, month, day, weekday, hour, minute, second and millisecond: Friday 15
    // March 2024, 9:05:07.
    Clock().SetLocalTime({2024, 3, 15, 5, 9, 5, 7, 0});
    auto save = std::make_unique<TUSysSave>();
    save->ResetState();
    PlayStateRecord& cur = *save->GetData();
    cur.localFlags[7] = 3;
    cur.resumeOffset = 1234;
    std::strcpy(cur.fullCg, "bg01");
    ASSERT_TRUE(save->SaveSlot(3));
    // Only the copy in the slot is marked as used; the running state is not.
    EXPECT_EQ(cur.used, 0);
    EXPECT_EQ(save->GetRecords()[3].used, 1);

    std::vector<char> file = ReadBytes("brw_save.dat");
    // 500 slots of 35760 bytes make 17880000, plus the header.
    ASSERT_EQ(file.size(), size_t(17880000 + 20));
    std::vector<uint8_t> plain = Decode(file);
    const uint8_t* slot = plain.data() + 35760 * 3;
    // The used mark and the year are two-byte little-endian values, so 2024 (0x07E8) is stored as
    // E8 07. Month, day, hour, minute and second take one byte each, and the weekday is left out.
    const uint8_t stamp[] = {1, 0, 0xE8, 0x07, 3, 15, 9, 5, 7};
    EXPECT_EQ(std::memcmp(slot, stamp, sizeof(stamp)), 0);
    EXPECT_EQ(std::memcmp(slot, &save->GetRecords()[3], sizeof(PlayStateRecord)), 0);

    auto other = std::make_unique<TUSysSave>();
    // This object has never read the file, so LoadSlot has to do that by itself.
    ASSERT_TRUE(other->LoadSlot(3));
    EXPECT_EQ(other->GetData()->localFlags[7], 3);
    EXPECT_EQ(other->GetData()->resumeOffset, 1234u);
    EXPECT_STREQ(other->GetData()->fullCg, "bg01");
}

TEST_F(SaveFileTest, ClearedSlotComesBackFromTheFileAndEmptySlotsDoNotLoad) {
    auto save = std::make_unique<TUSysSave>();
    save->ResetState();
    save->GetData()->localFlags[1] = 11;
    ASSERT_TRUE(save->SaveSlot(5));
    // Clearing empties the slot in memory only. The file keeps the record, and that is why the
    // load below can bring it back.
    ASSERT_TRUE(save->ClearSlot(5));
    EXPECT_EQ(save->GetRecords()[5].used, 0);
    // Wipes the running value, so that the 11 checked below must come from the file.
    save->GetData()->localFlags[1] = 0;
    ASSERT_TRUE(save->LoadSlot(5));
    EXPECT_EQ(save->GetData()->localFlags[1], 11);

    save->GetData()->localFlags[1] = 22;
    EXPECT_FALSE(save->LoadSlot(6));  // never saved
    // A refused load must leave the running state as it was.
    EXPECT_EQ(save->GetData()->localFlags[1], 22);
    EXPECT_FALSE(save->RestoreGame(6));
    // Slots run from 0 to 499, so these are the nearest numbers outside on either side.
    for (int bad : {-1, 500}) {
        EXPECT_FALSE(save->SaveSlot(bad));
        EXPECT_FALSE(save->LoadSlot(bad));
    }
}

TEST_F(SaveFileTest, MissingOrBadFileKeepsTheTable) {
    auto save = std::make_unique<TUSysSave>();
    EXPECT_FALSE(save->ReadFile());
    EXPECT_FALSE(save->LoadSlot(0));
    // A mark set only in memory shows whether the failed read touches the table.
    save->GetRecords()[2].used = 1;
    // One record short of the 500 needed. Its bytes are all 1, so a partial read would mark slot 3
    // as used.
    WriteBytes("brw_save.dat", Scramble(std::vector<uint8_t>(35760 * 499, 1)));
    EXPECT_FALSE(save->ReadFile());
    EXPECT_EQ(save->GetRecords()[2].used, 1);
    EXPECT_EQ(save->GetRecords()[3].used, 0);
}

TEST_F(SaveFileTest, FailedSaveReportsFalseAndKeepsFileAndSlot) {
    auto save = std::make_unique<TUSysSave>();
    save->GetData()->localFlags[0] = 1;
    ASSERT_TRUE(save->SaveSlot(0));
    const std::vector<char> before = ReadBytes("brw_save.dat");
    std::filesystem::permissions(PathOf("brw_save.dat"), std::filesystem::perms(0444));
    save->GetData()->localFlags[0] = 2;
    EXPECT_FALSE(save->SaveSlot(0));
    EXPECT_FALSE(save->SaveSlot(1));
    // The slot in memory must not run ahead of the file: slot 0 keeps the value 1 that was saved,
    // and slot 1 stays unused.
    EXPECT_EQ(save->GetRecords()[0].localFlags[0], 1);
    EXPECT_EQ(save->GetRecords()[1].used, 0);
    EXPECT_EQ(ReadBytes("brw_save.dat"), before);
}

TEST_F(SaveFileTest, StoredNamesAndCountsAreHeldOnLoad) {
    auto save = std::make_unique<TUSysSave>();
    PlayStateRecord& r = *save->GetData();
    std::memset(r.fullCg, 'a', sizeof(r.fullCg));  // no terminator
    std::strcpy(r.midCg[0], "..\\..\\secret");
    // A name with a drive, a separator or ".." is emptied as a whole, not cut down to its last
    // part.
    std::strcpy(r.midCg[1], "c:pic");
    std::strcpy(r.midCg[2], "sub/pic");
    std::strcpy(r.midCg[3], "\x83\x5c\x83\x74\x83\x67");  // ソフト: trail byte 0x5C is no separator
    std::strcpy(r.anime[0], "..");
    std::strcpy(r.ambient[4], "rain");
    std::strcpy(r.movie, "/elsewhere/op.mpg");
    r.gosubDepth = 200;
    r.musicTrack = 150;
    r.resumeOffset = 900;
    r.gosubReturn[0] = 10;
    r.gosubReturn[1] = 5000;
    ASSERT_TRUE(save->SaveSlot(9));
    // A movie is stored with its full path, so unlike the picture names it may hold separators, as
    // long as it lies in the movie folder.
    const std::string movie = folder_ + "/movie/op.mpg";
    std::strcpy(r.movie, movie.c_str());
    ASSERT_TRUE(save->SaveSlot(10));

    auto loaded = std::make_unique<TUSysSave>();
    // The limit has to be set before the load, which checks the stored code offsets against it.
    // With 800, the resume offset 900 and the return 5000 become 0, while the return 10 stays.
    loaded->SetCodeLimit(800);
    ASSERT_TRUE(loaded->LoadSlot(9));
    const PlayStateRecord& l = *loaded->GetData();
    EXPECT_EQ(std::strlen(l.fullCg), size_t(kNameSize - 1));
    EXPECT_STREQ(l.midCg[0], "");
    EXPECT_STREQ(l.midCg[1], "");
    EXPECT_STREQ(l.midCg[2], "");
    EXPECT_STREQ(l.midCg[3], "\x83\x5c\x83\x74\x83\x67");
    EXPECT_STREQ(l.anime[0], "");
    EXPECT_STREQ(l.ambient[4], "rain");
    EXPECT_STREQ(l.movie, "");
    // A depth of 200 is cut to the size of the return stack, whereas the track number 150 is
    // dropped to 0 instead of being moved to the highest track.
    EXPECT_EQ(l.gosubDepth, kGosubDepth);
    EXPECT_EQ(l.musicTrack, 0);
    EXPECT_EQ(l.resumeOffset, 0u);
    EXPECT_EQ(l.gosubReturn[0], 10u);
    EXPECT_EQ(l.gosubReturn[1], 0u);
    ASSERT_TRUE(loaded->LoadSlot(10));
    EXPECT_EQ(std::string(l.movie), movie);
}
