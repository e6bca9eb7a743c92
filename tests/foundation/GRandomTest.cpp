/*
 * Pins the five numbers drawn after seed 1, Microsoft's rand sequence.
 */
#include "foundation/GRandom.h"

#include <gtest/gtest.h>

TEST(GRandom, FollowsTheCLibrarySequence) {
    GRandom::Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(GRandom::Next(), value);
}
