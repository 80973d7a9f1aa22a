#include "views/class/merged/MergedPlacement.h"

#include "views/process/ViewState.h"

#include <gtest/gtest.h>

using namespace zor::view::merged;

// The beams of a frame take the share of the index pixels that their exits span of the whole index extent.
TEST(MergedPlacementTest, theBeamsOfAFrameTakeTheExitSpansShareOfTheIndexPixels)
{
    const struct
    {
        const char* what;
        Extent extent;
        int pixels;
        int buckets;
    } cases[] = {
        {"half the extent of 400 pixels", {0.0, 10.0, 0.0, 10.0, false}, 400, 200},
        {"a third, cut towards zero", {-5.0, 5.0, 0.0, 20.0, false}, 400, 133},
        {"a single pass: every pixel", {2.0, 3.0, 0.0, 0.0, false}, 396, 396},
        {"no extent at all: every pixel", {0.0, 0.0, 0.0, 0.0, false}, 50, 50},
        {"a conventional scan: one bucket", {0.0, 10.0, 0.0, 10.0, true}, 400, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spanBuckets(c.extent, c.pixels), c.buckets) << c.what;
}

TEST(MergedPlacementTest, theIndexRunsDownTheHeightUprightAndAlongTheWidthTurned)
{
    ViewState state;
    state.imageWidth = 300;
    state.imageHeight = 400;
    for (int orientation : {0, 1}) {
        state.orientation = orientation;
        EXPECT_EQ(indexPixels(state), 400) << orientation;
    }
    for (int orientation : {2, 3}) {
        state.orientation = orientation;
        EXPECT_EQ(indexPixels(state), 300) << orientation;
    }
}
