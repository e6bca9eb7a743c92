/*
 * Checks that each data kind maps to its own folder under the root and is joined to the file name
 * by a backslash, and that voices also have a single archive path.
 */
#include <gtest/gtest.h>

#include "foundation/DataPaths.h"

// The folder names are those the game's data is shipped in.
TEST(DataPaths, EachKindLiesInItsOwnFolder) {
    struct Case {
        DataKind kind;
        const char* path;
    };
    const Case cases[] = {
        {DataKind::Picture, "/g/cg\\bg01"},
        {DataKind::Voice, "/g/voice\\bg01"},
        {DataKind::Music, "/g/bgm\\bg01"},
        {DataKind::Movie, "/g/movie\\bg01"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataPath("/g/", c.kind, "bg01"), c.path);
    EXPECT_EQ(DataFolderPath("/g/", DataKind::Voice), "/g/voice");
    EXPECT_EQ(VoiceArchivePath("/g/"), "/g/voice\\brw_wave.pck");
}
