/*
 * Exercises the memory buffer under the other file classes: allocation, cursor moves, clamped
 * copies, and plain, atomic and size-limited file transfer. The cursor ties these together,
 * because a copy moves it and a save with a count of 0 takes the bytes before it. Hence a buffer
 * that was just filled can be saved at once, while one that was rewound needs an explicit count.
 * The atomic save differs from the plain one in that a failure leaves the old file as it was.
 */
#include "foundation/GFileMem.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/RecordFile.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro and Clang through __has_feature. That test
// stands in an inner #if because a compiler without __has_feature could not parse it. If neither
// applies the name stays undefined, which #if reads as 0.
#define BW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_ADDRESS_SANITIZER 1
#endif
#endif

#include "TempFolder.h"

TEST(GFileMem, AllocKeepsASameSizedBufferAndZeroLeavesNone) {
    GFileMem m;
    ASSERT_EQ(m.Alloc(8), 0u);
    m.GetMemBuffer()[0] = 7;
    m.Seek(3);
    // Asking for the present size again is no reset: contents and cursor both stay. Code that
    // needs a fresh buffer of the same size must clear and rewind it itself.
    m.Alloc(8);
    EXPECT_EQ(m.GetMemBuffer()[0], 7);
    EXPECT_EQ(m.GetCursor(), 3u);
    m.Alloc(9);
    EXPECT_EQ(m.GetCursor(), 0u);
    EXPECT_EQ(m.GetMemSize(), 9u);
    m.Alloc(0);
    EXPECT_EQ(m.GetMemBuffer(), nullptr);
    uint8_t b = 0;
    EXPECT_EQ(m.Seek(0), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.SeekEnd(), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.Skip(1), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.Fill(1), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.ReadMem(&b, 1), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.WriteMem(&b, 1), GFileStatus::kNoBuffer);
    EXPECT_EQ(m.SaveToFile("x", 0), GFileStatus::kNoBuffer);
}

TEST(GFileMem, CursorMovesStopAtTheEnds) {
    GFileMem m;
    m.Alloc(10);
    // Seeking to the size is reported as kEnd, but the cursor still goes there. SeekEnd stops one
    // earlier, on the last byte.
    EXPECT_EQ(m.Seek(10), GFileStatus::kEnd);
    EXPECT_EQ(m.GetCursor(), 10u);
    EXPECT_EQ(m.Seek(9), 0u);
    EXPECT_EQ(m.SeekEnd(), 0u);
    EXPECT_EQ(m.GetCursor(), 9u);
    // A move that lands on a byte inside returns 0; one that reaches or passes an end is clamped
    // and returns 16. From 5, a step of -5 lands on 0 and is fine, while -6 also ends on 0 but is
    // reported. The INT32 limits check that cursor plus delta does not wrap.
    struct Case { uint32_t from; int32_t delta; uint32_t status, to; } cases[] = {
        {9, 1, 16, 10}, {8, 1, 0, 9}, {5, 0, 0, 5}, {5, -5, 0, 0}, {5, -6, 16, 0},
        {5, INT32_MAX, 16, 10}, {5, INT32_MIN, 16, 0}, {0, -1, 16, 0},
    };
    for (auto c : cases) {
        m.Seek(c.from);
        EXPECT_EQ(m.Skip(c.delta), c.status) << c.from << " " << c.delta;
        EXPECT_EQ(m.GetCursor(), c.to) << c.from << " " << c.delta;
    }
}

TEST(GFileMem, CopiesClampAtTheEnd) {
    GFileMem m;
    m.Alloc(10);
    uint8_t src[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    uint8_t dst[12] = {};
    EXPECT_EQ(m.WriteMem(src, 0), GFileStatus::kZeroCount);
    EXPECT_EQ(m.WriteMem(nullptr, 1), GFileStatus::kNullArgument);
    EXPECT_EQ(m.WriteMem(src, 12), GFileStatus::kEnd);  // a short write is an error...
    EXPECT_EQ(m.GetCursor(), 10u);
    m.Seek(6);
    uint32_t n = 0;
    EXPECT_EQ(m.ReadMem(dst, 10, &n), 0u);  // ...unless the caller takes the count
    // From 6 in a buffer of 10 only four bytes remain, so bytes 7 to 10 are copied and the rest of
    // dst stays 0.
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(m.GetCursor(), 10u);
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[3], 10);
    EXPECT_EQ(dst[4], 0);
    EXPECT_EQ(m.ReadMem(dst, 0xFFFFFFFF, &n), 0u);  // no overflow in the clamp
    EXPECT_EQ(n, 0u);
    m.Seek(6);
    EXPECT_EQ(m.ReadMem(dst, 5), GFileStatus::kEnd);
}

TEST(GFileMem, SaveAndLoadWholeFiles) {
    TempFolder tmp;
    GFileMem m;
    m.Alloc(8);
    m.WriteMem("abcde", 5);
    std::string name = tmp.Engine("m.bin");
    EXPECT_EQ(m.SaveToFile(name.c_str(), 0), 0u);
    EXPECT_EQ(tmp.Get("m.bin"), "abcde");  // the bytes before the cursor
    EXPECT_EQ(m.SaveToFile(name.c_str(), 8), 0u);
    EXPECT_EQ(tmp.Get("m.bin").size(), 8u);
    EXPECT_EQ(m.SaveToFile(name.c_str(), 9), GFileStatus::kEnd);  // past the buffer
    // At cursor 0 there is nothing to save. The plain save reports that but leaves the file empty,
    // where the atomic save below keeps the old contents.
    m.Seek(0);
    EXPECT_EQ(m.SaveToFile(name.c_str(), 0), GFileStatus::kZeroCount);
    EXPECT_EQ(tmp.Get("m.bin"), "");

    tmp.Put("in.bin", "0123456789");
    GFileMem in;
    EXPECT_EQ(in.LoadFromFile(tmp.Engine("IN.bin").c_str(), 0), 0u);
    EXPECT_EQ(in.GetMemSize(), 10u);
    EXPECT_EQ(in.GetCursor(), 0u);
    EXPECT_EQ(in.GetMemBuffer()[9], '9');
    EXPECT_EQ(in.LoadFromFile(tmp.Engine("in.bin").c_str(), 4), 0u);
    EXPECT_EQ(in.GetMemSize(), 4u);
    EXPECT_EQ(in.LoadFromFile(tmp.Engine("in.bin").c_str(), 11), GFileStatus::kIoFailed);
    EXPECT_EQ(in.LoadFromFile(tmp.Engine("none").c_str(), 0), GFileStatus::kOpenFailed);
    EXPECT_FALSE(tmp.Exists("none"));
    tmp.Put("empty", "");
    // An empty file gives no buffer to read into, so the load fails and the object ends up without
    // one.
    EXPECT_EQ(in.LoadFromFile(tmp.Engine("empty").c_str(), 0), GFileStatus::kNullArgument);
    EXPECT_EQ(in.GetMemBuffer(), nullptr);
}

TEST(GFileMem, AtomicSaveReplacesOrKeepsTheOldFile) {
    TempFolder tmp;
    std::string name = tmp.Engine("brw_save.dat");
    tmp.Put("brw_save.dat", "previous");
    GFileMem m;
    m.Alloc(4);
    m.WriteMem("new!", 4);
    ASSERT_EQ(m.SaveToFileAtomic(name.c_str(), 0), 0u);
    EXPECT_EQ(tmp.Get("brw_save.dat"), "new!");
    // One entry in the folder means that no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);

    // Failures before and during the write leave the old file alone.
    EXPECT_EQ(m.SaveToFileAtomic(name.c_str(), 5), GFileStatus::kEnd);
    m.Seek(0);
    EXPECT_EQ(m.SaveToFileAtomic(name.c_str(), 0), GFileStatus::kZeroCount);
    // On POSIX a rename over a read-only file needs write access to the folder only, so the
    // refusal must come from looking at the old file itself.
    std::filesystem::permissions(tmp.Host("brw_save.dat"), std::filesystem::perms(0444));
    EXPECT_EQ(m.SaveToFileAtomic(name.c_str(), 4), GFileStatus::kIoFailed);
    EXPECT_EQ(tmp.Get("brw_save.dat"), "new!");
    EXPECT_EQ(m.SaveToFileAtomic(nullptr, 4), GFileStatus::kNullArgument);
    EXPECT_EQ(m.SaveToFileAtomic(tmp.Engine("no\\such\\folder.dat").c_str(), 4), GFileStatus::kIoFailed);
}

TEST(GFileMem, HugeFilesAreRefusedBeforeTheyAreRead) {
#if BW_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address space limit below does not work under the address sanitizer";
#else
    // Sparse files of 2 GB and of more than 4 GB in place of saved data and a
    // picture; the loads run in a child that may not take 1 GB of memory.
    TempFolder tmp;
    for (const char* name : {"brw_system.dat", "brw_save.dat", "bgb.gax"}) tmp.Put(name, "");
    std::filesystem::resize_file(tmp.Host("brw_system.dat"), 2ull << 30);
    // 5 GB does not fit in 32 bits: cut to them it would look like 1 GB, so the size has to be
    // judged in full width.
    std::filesystem::resize_file(tmp.Host("brw_save.dat"), 5ull << 30);
    std::filesystem::resize_file(tmp.Host("bgb.gax"), 2ull << 30);
    // The limit on address space holds for the whole process, so it is set in a child and the
    // other tests keep their memory.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit = {1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &limit);
        GFileMem m;
        char record[64700 - 20];
        bool refused = m.LoadWholeFile(tmp.Engine("bgb.gax").c_str(), 64u << 20) == GFileStatus::kNoMemory &&
                       !ReadRecordFile(tmp.Engine("brw_system.dat"), record, sizeof record) &&
                       !ReadRecordFile(tmp.Engine("brw_save.dat"), record, sizeof record);
        // _exit skips destructors and exit handlers, which the child shares as copies with the
        // test process and must not run a second time.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was ended by a signal, for instance after a failed allocation, fails the
    // WIFEXITED part.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
}
