#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "platform/TextCodec.h"
#include "platform/posix/PosixFileSystem.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

TEST(TextCodec, Cp932RoundTripsBackslashTrailAndNecRows) {
    // ソ (83 5C), ～ (81 60 -> U+FF5E), NEC row ① (87 40), a plain backslash.
    const std::string cp932 = "\x83\x5C\x81\x60\x87\x40\\";
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(cp932, &utf8));
    EXPECT_EQ(utf8, "\u30BD\uFF5E\u2460\\");
    std::string back;
    ASSERT_TRUE(plat::Utf8ToCp932(utf8, &back));
    EXPECT_EQ(back, cp932);
}

TEST(TextCodec, InvalidBytesAreReplacedAndReported) {
    std::string out;
    EXPECT_FALSE(plat::Cp932ToUtf8("a\x82", &out));  // lone lead byte
    EXPECT_EQ(out, "a?");
}

TEST(TextCodec, WholeTextsOfTheLargestGrowthConvertInOnePiece) {
    // Half-width katakana (one byte, three in UTF-8) fill the most room;
    // bad bytes deep inside a long text are replaced where they stand.
    const std::string kana(100000, '\xB1');  // ｱ
    std::string utf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(kana, &utf8));
    ASSERT_EQ(utf8.size(), 300000u);
    EXPECT_EQ(utf8.substr(299997), "\uFF71");
    std::string back;
    ASSERT_TRUE(plat::Utf8ToCp932(utf8, &back));
    EXPECT_EQ(back, kana);

    const std::string bad = std::string(70000, 'a') + "\x82 " + std::string(70000, 'b');
    EXPECT_FALSE(plat::Cp932ToUtf8(bad, &utf8));
    EXPECT_TRUE(utf8 == std::string(70000, 'a') + "? " + std::string(70000, 'b'));
    // A character CP932 lacks: each of its bytes becomes one replacement.
    EXPECT_FALSE(plat::Utf8ToCp932(std::string(5000, 'x') + "\U0001F3AE!", &back));
    EXPECT_TRUE(back == std::string(5000, 'x') + "??" "??" "!");
}

TEST(PosixFileSystem, ResolvesComponentsWithoutCaseAndKeepsTrailBackslash) {
    TempFolder tmp;
    fs::create_directories(tmp.Path() + "/CG/\u30BD\u30D5\u30C8");  // ソフト
    std::ofstream(tmp.Path() + "/CG/\u30BD\u30D5\u30C8/Bgb.PNG") << "x";
    // cg\ソフト\bgb.png with ソ = 83 5C and フ = 83 74, ト = 83 67
    std::string path = tmp.Path() + "\\cg\\\x83\x5C\x83\x74\x83\x67\\bgb.png";
    EXPECT_EQ(plat::ResolveHostPath(path), tmp.Path() + "/CG/\u30BD\u30D5\u30C8/Bgb.PNG");
    EXPECT_TRUE(plat::Files().IsFile(path));
    EXPECT_FALSE(plat::Files().IsFile(tmp.Path() + "\\cg\\none.png"));
}

TEST(PosixFileSystem, RelativePathsJoinTheBaseFolderAsItsOwnBytes) {
    // A folder name CP932 cannot hold, with a backslash in it: the base is
    // never converted or split.
    TempFolder tmp;
    const std::string base = tmp.Path() + "/jos\u00e9-\U0001F3AE\\x";
    fs::create_directories(base + "/CG");
    std::ofstream(base + "/CG/Bgb.PNG") << "x";
    EXPECT_EQ(plat::ResolveHostPath("cg\\bgb.png", base), base + "/CG/Bgb.PNG");
    EXPECT_EQ(plat::ResolveHostPath("brw_save.dat", base), base + "/brw_save.dat");
    EXPECT_EQ(plat::ResolveHostPath(tmp.Path() + "\\a", base), tmp.Path() + "/a");
}

TEST(PosixFileSystem, ReadOnlyOpenNeverCreates) {
    TempFolder tmp;
    std::string path = tmp.Path() + "\\missing.dat";
    EXPECT_EQ(plat::Files().Open(path, plat::FileOpen::ReadOnly), nullptr);
    EXPECT_FALSE(fs::exists(tmp.Path() + "/missing.dat"));
    EXPECT_NE(plat::Files().Open(path, plat::FileOpen::ReadShared), nullptr);
    EXPECT_TRUE(fs::exists(tmp.Path() + "/missing.dat"));
}
