/*
 * Replaces files in a real temporary folder through ReplaceWhole and checks what is left on disk.
 * Each test puts its starting files there, calls Replace, then compares content, mode and the
 * number of folder entries. That number matters after refusals as much as after successes, since a
 * stray temporary file shows up nowhere else. The last test makes its attempt in a forked child,
 * because root is not held back by folder permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct SavedFolder : TempFolder {
    bool Replace(const std::string& name, const std::string& bytes) const {
        return plat::Files().ReplaceWhole(Engine(name), bytes.data(), bytes.size());
    }
    // symlink_status looks at the entry itself, so a link at the name would not report its
    // target's mode.
    fs::perms Mode(const std::string& name) const { return fs::symlink_status(Host(name)).permissions(); }
    size_t Entries() const { return std::distance(fs::directory_iterator(Path()), fs::directory_iterator()); }
};

}  // namespace

TEST(ReplaceWhole, NeverWritesThroughAPlantedLink) {
    SavedFolder dir;
    dir.Put("victim", "keep me");
    dir.Put("brw_system.dat", "old");
    // Where the temporary file used to be made, and the real name itself.
    fs::create_symlink(dir.Host("victim"), dir.Host("brw_system.dat.tmp"));
    fs::create_symlink(dir.Host("victim"), dir.Host("brw_save.dat"));
    ASSERT_TRUE(dir.Replace("brw_system.dat", "new"));
    ASSERT_TRUE(dir.Replace("brw_save.dat", "slots"));
    EXPECT_EQ(dir.Get("victim"), "keep me");
    EXPECT_EQ(dir.Get("brw_system.dat"), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Host("brw_save.dat"))));
    EXPECT_EQ(dir.Get("brw_save.dat"), "slots");
    // victim, brw_system.dat, the planted .tmp link and brw_save.dat make the four.
    EXPECT_EQ(dir.Entries(), 4u);  // no temporary file left behind
}

TEST(ReplaceWhole, KeepsTheModeAndRefusesWhatMustStay) {
    SavedFolder dir;
    dir.Put("shared.dat", "a");
    fs::permissions(dir.Host("shared.dat"), fs::perms(0640));
    ASSERT_TRUE(dir.Replace("shared.dat", "b"));
    EXPECT_EQ(dir.Mode("shared.dat"), fs::perms(0640));

    // A file the player made read-only, and a folder at the name.
    dir.Put("brw_save.dat", "every slot");
    fs::permissions(dir.Host("brw_save.dat"), fs::perms(0444));
    fs::create_directory(dir.Host("brw_system.dat"));
    EXPECT_FALSE(dir.Replace("brw_save.dat", "nothing"));
    EXPECT_FALSE(dir.Replace("brw_system.dat", "x"));
    EXPECT_FALSE(dir.Replace("no\\such\\folder.dat", "x"));
    EXPECT_EQ(dir.Get("brw_save.dat"), "every slot");
    EXPECT_EQ(dir.Mode("brw_save.dat"), fs::perms(0444));
    // shared.dat, brw_save.dat and the folder brw_system.dat: the three refused calls added
    // nothing.
    EXPECT_EQ(dir.Entries(), 3u);

    // A new file takes the usual permissions, not the temporary file's 0600.
    const mode_t mask = umask(022);
    ASSERT_TRUE(dir.Replace("fresh.dat", "x"));
    // The umask belongs to the whole process, so it is put back for later tests. With 022 in
    // force, 0666 loses the write bits of group and others and gives 0644.
    umask(mask);
    EXPECT_EQ(dir.Mode("fresh.dat"), fs::perms(0644));
}

TEST(ReplaceWhole, AFolderThePlayerMayNotWriteKeepsItsFile) {
    // Root may write anywhere: try as nobody, in a child process.
    SavedFolder dir;
    fs::permissions(dir.Path(), fs::perms(0755));
    dir.Put("brw_system.dat", "settings");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first: once the user is no longer root, setgid would be refused.
        // Exit code 2 keeps a failed change of user apart from 1, a write that wrongly succeeded.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(dir.Replace("brw_system.dat", "lost") ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write into an unwritable folder reported success";
    EXPECT_EQ(dir.Get("brw_system.dat"), "settings");
    EXPECT_EQ(dir.Entries(), 1u);
}
