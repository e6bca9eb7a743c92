// A real Shift-JIS text (Debian's Japanese vim tutor) through the text file
// and the scanner, checked line by line against its UTF-8 twin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GFileAnalyze.h"
#include "foundation/GFileText.h"
#include "platform/TextCodec.h"
#include "TempFolder.h"

namespace {

const char* kSjis = "/usr/share/vim/vim90/tutor/tutor.ja.sjis";
const char* kUtf8 = "/usr/share/vim/vim90/tutor/tutor.ja.utf-8";

std::vector<std::string> Utf8Lines() {
    std::ifstream in(kUtf8, std::ios::binary);
    std::vector<std::string> lines;
    // Splits at LF only; a final LF does not add an empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Loads the UTF-8 lines before each test and skips the test when either text is missing. The fixed
// count of 977 also guards the sizes the tests calculate from it.
class TutorText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSjis) || !std::filesystem::exists(kUtf8)) {
            GTEST_SKIP() << "vim-runtime's tutor.ja.sjis is not installed";
        }
        expected_ = Utf8Lines();
        ASSERT_EQ(expected_.size(), 977u);
    }

    // Reads every line of a loaded text and checks it against the twin.
    void ExpectLines(GFileText& text) {
        // Reading starts at the cursor, so the text must be freshly loaded or rewound.
        std::vector<char> out(4096);
        size_t i = 0;
        while (text.GetCursor() < text.GetMemSize()) {
            // Stops before indexing past the expected lines if the reader yields too many.
            ASSERT_LT(i, expected_.size());
            std::string utf8;
            ASSERT_TRUE(plat::Cp932ToUtf8(text.ReadLine(out.data(), 4096), &utf8)) << "line " << i + 1;
            ASSERT_EQ(utf8, expected_[i]) << "line " << i + 1;
            ++i;
        }
        EXPECT_EQ(i, expected_.size());
        // The count covers the text before the cursor, so it is only complete after the loop.
        EXPECT_EQ(text.GetLineCount(), expected_.size());
    }

    std::vector<std::string> expected_;
};

}  // namespace

TEST_F(TutorText, ReadsEveryLineAndRoundTripsAsCrLf) {
    GFileText text;
    ASSERT_EQ(text.Load(kSjis), 0u);
    ExpectLines(text);

    // Write it again as the program writes text (CR LF), then read it back.
    TempFolder tmp;
    GFileText copy;
    // Each of the 977 bare LFs becomes CR LF and adds a byte; the last 1 is the byte that writes
    // keep free.
    ASSERT_EQ(copy.Create(text.GetMemSize() + 977 + 1), 0u);
    // ExpectLines left the cursor at the end.
    text.SetCursor(0);
    std::vector<char> out(4096);
    while (text.GetCursor() < text.GetMemSize()) ASSERT_EQ(copy.WriteLine(text.ReadLine(out.data(), 4096)), 0u);
    EXPECT_EQ(copy.GetLineCount(), 977u);
    ASSERT_EQ(copy.Save(tmp.Engine("tutor.txt").c_str()), 0u);
    GFileText back;
    ASSERT_EQ(back.Load(tmp.Engine("tutor.txt").c_str()), 0u);
    // The spare byte is not saved, so only the added CRs remain.
    EXPECT_EQ(back.GetMemSize(), text.GetMemSize() + 977);
    ExpectLines(back);
}

TEST_F(TutorText, ScannerReadsLinesAsWordsAndCountsEveryLine) {
    GFileAnalyze scanner;
    ASSERT_EQ(scanner.Load(kSjis), 0u);
    ASSERT_EQ(scanner.SetSeparators("\r\n"), 0u);
    // Neighbouring separators are skipped together, so an empty line yields no word.
    std::vector<std::string> nonEmpty;
    for (const auto& line : expected_) {
        if (!line.empty()) nonEmpty.push_back(line);
    }
    std::vector<char> word(4096);
    size_t i = 0;
    while (scanner.NextToken(word.data(), 4096) == 0) {
        ASSERT_LT(i, nonEmpty.size());
        ASSERT_EQ(plat::Utf8FromCp932(word.data()), nonEmpty[i]) << "word " << i;
        ++i;
    }
    EXPECT_EQ(i, nonEmpty.size());
    // Empty lines give no word but still count as lines.
    EXPECT_EQ(scanner.GetLine(), 977u);  // each bare LF once
}
