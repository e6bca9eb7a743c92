// The gallery's groups, pages and slots, and the music player's next track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GRandom.h"
#include "screens/ArtCatalog.h"

namespace {

// The names run ev100a, ev101a and so on: they share the last letter and differ before it, so each
// one opens its own group and n names make n groups.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("ev" + std::to_string(100 + i) + "a");
    return names;
}

}  // namespace

TEST(ArtCatalog, GroupsVariantsCaseAndEmptyNames) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        std::vector<int32_t> groupOf;
    };
    // groupOf holds one expected group per name, -1 for an empty one. In the "between groups" row,
    // ev02a after the empty name still joins group 0 although its digits differ, and ev03a opens
    // group 1.
    const Row rows[] = {
        {"variants by last letter", {"ev01a", "ev01b", "ev01c", "ev02a"}, {0, 0, 0, 1}},
        {"earlier character differs", {"ev01a", "ev11a"}, {0, 1}},
        {"case is ignored", {"EV01a", "ev01B"}, {0, 0}},
        {"empty first name", {"", "ev01a", "ev01b"}, {-1, 0, 0}},
        {"empty name between groups", {"ev01a", "", "ev02a", "ev03a"}, {0, -1, 0, 1}},
        {"only empty names", {"", ""}, {-1, -1}},
        {"longer name", {"ev01", "ev01ab"}, {0, 1}},
    };
    for (const Row& row : rows) {
        ArtCatalog c(row.names, {});
        std::vector<int32_t> got;
        for (int32_t i = 0; i < static_cast<int32_t>(row.names.size()); ++i)
            got.push_back(c.GroupOf(i));
        EXPECT_EQ(got, row.groupOf) << row.what;
    }
}

TEST(ArtCatalog, PagesAndSlotsByGroupCount) {
    struct Row {
        int groups;
        int pages;
        int lastGroupOfPage0;  // -1 when page 0 is empty
    };
    // The page count is groups / 15 + 1, so an exact multiple ends in an empty page: 29 groups
    // give 2 pages, 30 give 3.
    const Row rows[] = {{0, 1, -1}, {14, 1, 13}, {15, 2, 14}, {30, 3, 14}, {29, 2, 14}};
    for (const Row& row : rows) {
        ArtCatalog c(Numbered(row.groups), {});
        EXPECT_EQ(c.GroupCount(), row.groups);
        EXPECT_EQ(c.PageCount(), row.pages) << row.groups;
        int last = -1;
        for (int slot = 0; slot < kArtSlotsPerPage; ++slot)
            if (c.GroupAt(0, slot) >= 0)
                last = c.GroupAt(0, slot);
        EXPECT_EQ(last, row.lastGroupOfPage0) << row.groups;
        // The last page starts at its first group, 15 for 29 groups, or is empty after an exact
        // multiple.
        EXPECT_EQ(c.GroupAt(row.pages - 1, 0), row.groups % 15 == 0 ? -1 : (row.pages - 1) * 15)
            << row.groups;
    }
    // Past the page limit 180 groups can be reached, so 200 leave 20 hidden. Page numbers start at
    // 0, which puts kArtPageLimit one past the end.
    EXPECT_EQ(ArtCatalog(Numbered(200), {}).PageCount(), kArtPageLimit);
    EXPECT_EQ(ArtCatalog(Numbered(200), {}).HiddenGroups(), 200 - 180);
    EXPECT_EQ(ArtCatalog(Numbered(180), {}).HiddenGroups(), 0);
    EXPECT_EQ(ArtCatalog(Numbered(200), {}).GroupAt(kArtPageLimit, 0), -1);

    // 22 = 15 + 7: second sheet, slot 7, in column 2.
    const ArtCell cell = ArtCatalog::CellOf(22);
    EXPECT_EQ(cell.sheet, "p_cgtn02");
    EXPECT_EQ(cell.slot, 7);
    EXPECT_EQ(cell.sourceX, 162 * 2);
    EXPECT_EQ(cell.sourceY, 244);
}

TEST(ArtCatalog, SeenPicturesUnlockAndStepAcrossGroups) {
    //             0        1        2   3        4        5
    ArtCatalog c({"ev01a", "ev01b", "", "ev01c", "ev03a", "ev05a"}, {0, 1, 1, 0, 0, 1});
    EXPECT_EQ(c.Members(0), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_TRUE(c.IsUnlocked(0));
    // Picture 0 is unseen, so the group's first seen member is 1.
    EXPECT_EQ(c.FirstSeen(0), 1);
    EXPECT_FALSE(c.IsUnlocked(1));
    EXPECT_EQ(c.FirstSeen(1), -1);
    // The empty entry's mark never makes it a picture to show.
    EXPECT_EQ(c.NextSeen(1), 5);
    // The search wraps past the end: 0 is unseen, so 1 is next.
    EXPECT_EQ(c.NextSeen(5), 1);
    EXPECT_EQ(ArtCatalog({"ev01a"}, {0}).NextSeen(0), -1);
}

TEST(ArtCatalog, NextTrackInEachMode) {
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Single, 3, 0), -1);
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Sequential, 3, 0), 4);
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Sequential, 7, 0), 0);
    // 13 mod 8 is 5, the current track, so the result falls back to 1.
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Random, 5, 13), 1);  // a draw equal to the track
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Random, 1, 9), 1);   // only track 2 follows itself
    EXPECT_EQ(ArtNextTrack(ArtPlayMode::Random, 0, 10), 2);

    // A fixed seed makes the walk repeatable.
    GRandom::Seed(7);
    int32_t track = 0;
    for (int i = 0; i < 200; ++i) {
        const int32_t next = ArtNextTrack(ArtPlayMode::Random, track,
                                          static_cast<uint32_t>(GRandom::Next()));
        ASSERT_GE(next, 0);
        ASSERT_LT(next, kArtTrackCount);
        // A draw equal to the track gives 1, so a repeat can happen at 1 alone.
        if (next == track) {
            ASSERT_EQ(track, 1);
        }
        track = next;
    }
}
