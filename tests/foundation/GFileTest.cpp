/*
 * Covers the thin layer over disk files: open modes, position and end mark, removal and renaming,
 * and block access at an offset. GFile keeps one open file and its position, and its calls answer
 * with a status and not an exception. GFileRW differs in how it opens files, and GFileCuter holds
 * only a name and opens the file for the length of one call. Names are matched without regard to
 * case, as the mixed spellings here show.
 */
#include "foundation/GFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/GFileCuter.h"
#include "foundation/GFileRW.h"
#include "TempFolder.h"

TEST(GFile, EveryOperationWithoutAFileIsStatus12) {
    GFile f;
    uint8_t b[4] = {};
    EXPECT_EQ(f.Read(b, 4), GFileStatus::kNotOpen);
    EXPECT_EQ(f.Write(b, 4), GFileStatus::kNotOpen);
    EXPECT_EQ(f.Seek(0), GFileStatus::kNotOpen);
    EXPECT_EQ(f.SeekEnd(), GFileStatus::kNotOpen);
    EXPECT_EQ(f.Flush(), GFileStatus::kNotOpen);
    EXPECT_EQ(f.GetSize(), 0u);  // a size, never a status
    // Closing is harmless when nothing is open, so cleanup code need not ask first.
    EXPECT_EQ(f.Close(), GFileStatus::kOk);
    EXPECT_EQ(f.Close(), GFileStatus::kOk);
}

TEST(GFile, ReadsWritesAndTracksPositionAndEnd) {
    TempFolder tmp;
    GFile f;
    ASSERT_EQ(f.OpenCreateRW(tmp.Engine("a.bin").c_str()), 0u);
    EXPECT_EQ(f.Write("hello", 5), 0u);
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(f.GetSize(), 5u);
    uint8_t b[8] = {};
    // Bad arguments are turned away before the file is touched, so the position stays at 5.
    EXPECT_EQ(f.Read(b, 0), GFileStatus::kZeroCount);
    EXPECT_EQ(f.Read(nullptr, 1), GFileStatus::kNullArgument);
    EXPECT_EQ(f.GetPosition(), 5u);
    // At the end: nothing moves, the mark is set; a seek clears it.
    uint32_t done = 9;
    EXPECT_EQ(f.Read(b, 4, &done), 0u);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(f.IsEof(), 1u);
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(f.Seek(1), 0u);
    EXPECT_EQ(f.IsEof(), 0u);
    // A short read is an error unless the caller takes the count.
    EXPECT_EQ(f.Read(b, 8), GFileStatus::kIoFailed);
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "ello");
    EXPECT_EQ(f.Seek(0), 0u);
    EXPECT_EQ(f.Read(b, 8, &done), 0u);
    EXPECT_EQ(done, 5u);
    // Here the end is the position behind the last byte, 5 of 5, where the memory buffer's SeekEnd
    // stops on the last byte.
    EXPECT_EQ(f.SeekEnd(), 0u);
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(f.Flush(), 0u);
    EXPECT_EQ(f.Close(), 0u);
    EXPECT_EQ(f.GetPosition(), 0u);
}

TEST(GFile, OpenModes) {
    TempFolder tmp;
    tmp.Put("old.bin", "12345");
    GFile f;
    std::string missing = tmp.Engine("missing.bin");
    EXPECT_EQ(f.OpenRead(missing.c_str()), GFileStatus::kOpenFailed);
    EXPECT_FALSE(tmp.Exists("missing.bin"));  // reading never creates
    GFileRW shared;
    EXPECT_EQ(shared.OpenShared(missing.c_str()), GFileStatus::kOpenFailed);
    // OpenAlwaysRW depends on the class: through GFileRW a missing file is an error, while GFile
    // creates it, as the end of this test shows.
    EXPECT_EQ(shared.OpenAlwaysRW(missing.c_str()), GFileStatus::kOpenFailed);
    EXPECT_FALSE(tmp.Exists("missing.bin"));
    EXPECT_EQ(f.OpenRead(nullptr), GFileStatus::kOpenFailed);
    EXPECT_EQ(f.OpenRead(tmp.Path().c_str()), GFileStatus::kOpenFailed);  // a folder

    ASSERT_EQ(shared.OpenShared(tmp.Engine("OLD.BIN").c_str()), 0u);  // any case
    EXPECT_EQ(shared.GetSize(), 5u);
    // The file is still open through the shared object, which must not keep others from opening
    // it. The later opens on f also work without a Close in between.
    EXPECT_EQ(f.OpenAlwaysRW(tmp.Engine("old.bin").c_str()), 0u);
    EXPECT_EQ(f.GetSize(), 5u);  // kept
    EXPECT_EQ(f.OpenWrite(tmp.Engine("old.bin").c_str()), 0u);
    EXPECT_EQ(f.GetSize(), 0u);  // truncated
    EXPECT_EQ(f.OpenAlwaysRW(missing.c_str()), 0u);
    EXPECT_TRUE(tmp.Exists("missing.bin"));
}

TEST(GFile, RemoveAndRename) {
    TempFolder tmp;
    tmp.Put("a", "x");
    EXPECT_EQ(GFile::Rename(tmp.Engine("A").c_str(), tmp.Engine("b").c_str()), 0u);
    EXPECT_EQ(tmp.Get("b"), "x");
    EXPECT_EQ(GFile::Remove(tmp.Engine("B").c_str()), 0u);
    EXPECT_FALSE(tmp.Exists("b"));
    EXPECT_EQ(GFile::Remove(tmp.Engine("b").c_str()), GFileStatus::kOpenFailed);
    EXPECT_EQ(GFile::Rename(nullptr, "x"), GFileStatus::kNullArgument);
}

TEST(GFileCuter, BlockAccessAtAnOffset) {
    TempFolder tmp;
    GFileCuter c;
    uint8_t b[4] = {};
    EXPECT_EQ(c.ReadAt(b, 0, 4), GFileStatus::kOpenFailed);  // no name
    EXPECT_EQ(c.WriteAt(b, 0, 4), GFileStatus::kOpenFailed);
    tmp.Put("blk", "old contents");
    ASSERT_EQ(c.SetFileName(tmp.Engine("blk").c_str()), 0u);
    EXPECT_EQ(c.WriteAt(nullptr, 0, 1), GFileStatus::kNullArgument);
    // WriteAt makes the file anew: the old contents are gone, and the three bytes before the
    // offset read as zeros.
    EXPECT_EQ(c.WriteAt("AB", 3, 2), 0u);
    EXPECT_EQ(tmp.Get("blk"), std::string("\0\0\0AB", 5));  // only the new block
    EXPECT_EQ(c.ReadAt(b, 3, 2), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 2), "AB");
    // The file has 5 bytes, so only one is left at offset 4. A block must be there in full, and no
    // count is offered for a short one.
    EXPECT_EQ(c.ReadAt(b, 4, 2), GFileStatus::kIoFailed);  // past the end
    EXPECT_FALSE(c.IsOpen());
    // Setting a name does not look for the file, so a missing one shows only at the first read.
    EXPECT_EQ(c.SetFileName(tmp.Engine("none").c_str()), 0u);
    EXPECT_EQ(c.ReadAt(b, 0, 1), GFileStatus::kOpenFailed);
    EXPECT_FALSE(tmp.Exists("none"));
}
