/*
 * Checks that ViewFrameNumbers hands out the lowest free number until its capacity is used up, and
 * fixes the exact value of tagOnColor.
 */
#include "views/class/ViewFrameNumbers.h"
#include "views/class/ViewTagColors.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ViewFrameNumbersTest, framesTakeTheLowestFreeNumberAndThe201stGetsNone)
{
    std::vector<int> taken;
    for (int i = 0; i < ViewFrameNumbers::capacity; ++i)
        taken.push_back(ViewFrameNumbers::claim());
    for (int i = 0; i < ViewFrameNumbers::capacity; ++i)
        EXPECT_EQ(taken[i], i);
    EXPECT_EQ(ViewFrameNumbers::claim(), -1);
    // A frame without a number frees nothing.
    ViewFrameNumbers::release(-1);
    EXPECT_EQ(ViewFrameNumbers::claim(), -1);
    // 57 is freed first, yet 12 comes back first: the value decides, not the order of release.
    ViewFrameNumbers::release(57);
    ViewFrameNumbers::release(12);
    EXPECT_EQ(ViewFrameNumbers::claim(), 12);
    EXPECT_EQ(ViewFrameNumbers::claim(), 57);
    // Numbers outlive the test unless released, and a later claimant would miss them.
    for (int number : taken)
        ViewFrameNumbers::release(number);
    EXPECT_EQ(ViewFrameNumbers::claim(), 0);
    ViewFrameNumbers::release(0);
}

TEST(ViewTagColorsTest, theTagOnColourIsGreen)
{
    EXPECT_EQ(tagOnColor.rgb(), 0xFF13A200u);
}
