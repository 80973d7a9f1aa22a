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

// The merged C-scan's cells across the index: each beam a cell of its own over the exits' span wherever a line lies,
// whatever the picture's size; a bound on memory for a travel of thousands of spans over a long scan.
TEST(MergedPlacementTest, everyBeamOfALineHasACellOfItsOwnAtAnyPictureSize)
{
    const struct
    {
        const char* what;
        Extent extent;
        int beams;
        int positions;
    } cases[] = {
        {"three lines 10 mm apart, beams over 1.5 mm", {-38.6, -37.1, 0.0, 20.0, false}, 31, 25},
        {"a single pass", {2.0, 3.0, 0.0, 0.0, false}, 64, 20000},
        {"lines closer than the span", {0.0, 12.0, 0.0, 30.0, false}, 128, 300},
    };
    for (const auto& c : cases)
        for (const int pixels : {50, 151, 227, 777, 2000}) {
            const int cells = cellsForBeams(c.extent, c.beams, c.positions, pixels);
            EXPECT_EQ(spanBuckets(c.extent, cells), c.beams) << c.what << " at " << pixels << " pixels";
            EXPECT_EQ(cells, cellsForBeams(c.extent, c.beams, c.positions, 400)) << c.what;
        }
    // No span to share: the pixels, as before; a conventional scan likewise.
    EXPECT_EQ(cellsForBeams({0.0, 0.0, 0.0, 20.0, false}, 31, 25, 151), 151);
    EXPECT_EQ(cellsForBeams({0.0, 10.0, 0.0, 10.0, true}, 1, 25, 151), 151);
    // A travel of a thousand spans over a long scan: at most the bound, the same at any size.
    const Extent wide{0.0, 1.0, 0.0, 1000.0, false};
    for (const int positions : {100, 20000}) {
        const int cells = cellsForBeams(wide, 64, positions, 777);
        EXPECT_LE(cells, maxCellsAcross);
        EXPECT_LE(double(cells) * positions, double(maxCells));
        EXPECT_EQ(cells, cellsForBeams(wide, 64, positions, 151));
    }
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
