/*
 * Checks that a reset clears old play data and sets nonzero starting values, and that slots are
 * cleared by a range-checked index.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/TUSysSave.h"

TEST(SysSave, ResetStateGivesTheStartingValues) {
    auto s = std::make_unique<TUSysSave>();
    PlayStateRecord& r = *s->GetData();
    r.localFlags[3] = 9;
    r.fullCg[0] = 'x';
    s->ResetState();
    EXPECT_EQ(r.localFlags[3], 0);
    EXPECT_EQ(r.fullCg[0], 0);
    for (double scale : r.midCgScale) EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(r.windowMode, 2);
    EXPECT_EQ(r.fontSize, 24);
}

TEST(SysSave, ClearSlotRefusesSlotsOutsideTheTable) {
    auto s = std::make_unique<TUSysSave>();
    // 499 is the last valid index, so 500 and -1 test both borders.
    s->GetRecords()[499].used = 1;
    EXPECT_TRUE(s->ClearSlot(499));
    EXPECT_EQ(s->GetRecords()[499].used, 0);
    EXPECT_FALSE(s->ClearSlot(500));
    EXPECT_FALSE(s->ClearSlot(-1));
}
