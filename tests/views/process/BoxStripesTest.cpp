#include "views/process/BoxStripes.h"

#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using zor::datasource::BucketStripe;

namespace {

// A vertical beam at x of ten buckets, its bucket centres at z = 0.5, 1.5, ... 9.5.
BoxStripeBeam boxStripesVertical(double x)
{
    return {x, 0.0, x, 10.0};
}

// A horizontal beam at depth z of ten buckets over x from 0 to 10: centres at x = 0.5 ... 9.5.
BoxStripeBeam boxStripesHorizontal(double z)
{
    return {0.0, z, 10.0, z};
}

} // namespace

TEST(BoxStripesTest, aBeamContributesTheBucketsWhoseCentresLieInsideTheBox)
{
    // The clip enters at bucket-centre ratio 2.3 and leaves at 7.8: buckets 3 to 6, not 7.
    BoxStripeBox box{0.0, 10.0, 2.8, 8.3};
    const QList<BucketStripe> stripes =
        computeBoxStripes({boxStripesVertical(5.0)}, 10, box, 1, 2, box.x0, box.x2 - box.x0);
    ASSERT_EQ(stripes.size(), 1);
    EXPECT_EQ(stripes.first(), BucketStripe({3, 4, 5, 6}));
}

TEST(BoxStripesTest, aPositionGoesToItsStripeAndTheFarEdgeToTheLastOne)
{
    // S = 4 over 0..8: centre 2.0 in stripe 1, 8.0 (stripe 4) limited to stripe 3.
    const BoxStripeBox box{0.0, 8.0, 0.0, 10.0};
    const QVector<BoxStripeBeam> beams = {{2.0, 0.0, 2.0, 10.0}, {8.0, 0.0, 8.0, 10.0}, {8.5, 0.0, 8.5, 10.0}};
    const QList<BucketStripe> stripes = computeBoxStripes(beams, 10, box, 4, 0, 0.0, 8.0);
    ASSERT_EQ(stripes.size(), 4);
    EXPECT_EQ(stripes.at(0), BucketStripe());
    EXPECT_EQ(stripes.at(1).size(), 9);
    EXPECT_TRUE(stripes.at(1).contains(1u));
    EXPECT_EQ(stripes.at(3).size(), 9);
    EXPECT_TRUE(stripes.at(3).contains(11u));
    // The beam outside the box adds nothing.
    EXPECT_FALSE(stripes.at(3).contains(21u));
}

TEST(BoxStripesTest, emptyStripesBetweenFilledOnesCopyTheNearerNeighbourAndTiesTheEarlier)
{
    struct Case
    {
        double firstX;
        double lastX;
        int copied;
    };
    // Three stripes of width 2 over 0..6 (centres 1, 3, 5); one beam in stripe 0 and one in stripe 2.
    for (const Case& c : {Case{1.0, 5.0, 0}, Case{1.0, 4.5, 2}, Case{1.8, 5.5, 0}}) {
        const BoxStripeBox box{0.0, 6.0, 0.0, 10.0};
        const QList<BucketStripe> stripes =
            computeBoxStripes({boxStripesVertical(c.firstX), boxStripesVertical(c.lastX)}, 10, box, 3, 0, 0.0, 6.0);
        ASSERT_EQ(stripes.size(), 3);
        EXPECT_FALSE(stripes.at(1).isEmpty());
        EXPECT_EQ(stripes.at(1), stripes.at(c.copied)) << c.firstX << " " << c.lastX;
    }
    // A run of two: each of its stripes chooses for itself.
    const BoxStripeBox box{0.0, 8.0, 0.0, 10.0};
    const QList<BucketStripe> stripes =
        computeBoxStripes({boxStripesVertical(1.0), boxStripesVertical(7.0)}, 10, box, 4, 0, 0.0, 8.0);
    EXPECT_EQ(stripes.at(1), stripes.at(0));
    EXPECT_EQ(stripes.at(2), stripes.at(3));
    EXPECT_NE(stripes.at(0), stripes.at(3));
}

TEST(BoxStripesTest, stripesBeforeTheFirstAndAfterTheLastFilledOneStayEmpty)
{
    const BoxStripeBox box{0.0, 8.0, 0.0, 10.0};
    const QList<BucketStripe> stripes = computeBoxStripes({boxStripesVertical(3.0)}, 10, box, 4, 0, 0.0, 8.0);
    EXPECT_TRUE(stripes.at(0).isEmpty());
    EXPECT_FALSE(stripes.at(1).isEmpty());
    EXPECT_TRUE(stripes.at(2).isEmpty());
    EXPECT_TRUE(stripes.at(3).isEmpty());
}

// A stripe before the first or after the last that holds buckets: where the beams reach into its part of the box
// (between a beam inside the box and one outside it) it lies between buckets and shows the nearest filled stripe,
// as a gap between filled stripes does; beyond the beams' reach, or outside the box, it stays empty (nothing was
// recorded there).
TEST(BoxStripesTest, anEdgeStripeBetweenBeamsShowsTheNearestFilledOneAndOneNoBeamReachesStaysEmpty)
{
    // Ten buckets a beam. Vertical beams at X -1, 1 and 3 over Z 0..10; slanted beams from the origin to (10, 10),
    // (5, 10) and (2, 10), which cross X 4 at Z 4 (bucket 4), Z 8 (bucket 18) and never.
    const QVector<BoxStripeBeam> vertical = {boxStripesVertical(-1.0), boxStripesVertical(1.0),
                                             boxStripesVertical(3.0)};
    const QVector<BoxStripeBeam> slanted = {{0.0, 0.0, 10.0, 10.0}, {0.0, 0.0, 5.0, 10.0}, {0.0, 0.0, 2.0, 10.0}};
    // A box of full depth holds nine of a vertical beam's ten buckets (as the count rule gives).
    const BucketStripe one{10, 11, 12, 13, 14, 15, 16, 17, 18};
    const BucketStripe two{20, 21, 22, 23, 24, 25, 26, 27, 28};
    struct Case
    {
        const char* what;
        QVector<BoxStripeBeam> beams;
        BoxStripeBox box;
        int stripes;
        int axis;
        double origin;
        double extent;
        QList<BucketStripe> expected;
    };
    const Case cases[] = {
        {"a top view: the box's left edge between beams -1 and 1, its right beyond beam 3",
         vertical,
         {0.0, 6.0, 0.0, 10.0},
         6,
         0,
         0.0,
         6.0,
         {one, one, two, two, {}, {}}},
        {"a merged top view: stripes over the beams' span, the box over X 0.5..2.5",
         vertical,
         {0.5, 2.5, 0.0, 10.0},
         5,
         0,
         -1.0,
         5.0,
         {{}, one, one, one, {}}},
        {"an end view of a column flat at X 4: above Z 4 no beam reaches it, down to the beams' ends at Z 10 they do",
         slanted,
         {4.0, 4.0, 0.0, 10.0},
         10,
         2,
         4.0,
         0.0,
         {{}, {}, {}, {}, {4}, {4}, {4}, {18}, {18}, {18}}},
        {"an end view of a box beside the beams' ends",
         slanted,
         {6.0, 8.0, 0.0, 4.0},
         4,
         2,
         6.0,
         2.0,
         {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<BucketStripe> stripes =
            computeBoxStripes(c.beams, 10, c.box, c.stripes, c.axis, c.origin, c.extent);
        ASSERT_EQ(stripes.size(), c.expected.size());
        for (int s = 0; s < stripes.size(); ++s) {
            BucketStripe sorted = stripes.at(s);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, c.expected.at(s)) << "stripe " << s;
        }
    }
}

// A box whose area holds no bucket centre (narrower than the beams' spacing) holds what a line there would: where the
// beams reach it, the nearest buckets, as the view of the scan shows the nearer beam there. A line or point beyond
// every beam's reach holds none: no beam recorded anything there, and the nearest buckets lie at another place.
TEST(BoxStripesTest, aBoxBetweenBeamsHoldsTheNearestBucketsAndOneBeyondThemNone)
{
    const QVector<BoxStripeBeam> vertical = {boxStripesVertical(2.0), boxStripesVertical(5.0), boxStripesVertical(8.0)};
    const BucketStripe nearest{12, 13, 14, 15, 16};
    struct Case
    {
        const char* what;
        BoxStripeBox box;
        int stripes;
        int axis;
        double origin;
        double extent;
        QList<BucketStripe> expected;
    };
    const Case cases[] = {
        {"an area between the beams at X 2 and 5, a top view",
         {4.2, 4.6, 2.2, 6.8},
         2,
         0,
         4.2,
         0.4,
         {nearest, nearest}},
        {"an area between the beams, an end view", {4.2, 4.6, 2.2, 6.8}, 1, 2, 4.2, 0.4, {nearest}},
        {"a point beyond the last beam", {20.0, 20.0, 5.0, 5.0}, 1, 0, 20.0, 0.0, {{}}},
        {"a column beyond the last beam, an end view", {9.0, 9.0, 2.0, 6.0}, 2, 2, 9.0, 0.0, {{}, {}}},
        {"an area beyond the last beam", {9.0, 9.5, 2.0, 6.0}, 2, 0, 9.0, 0.5, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<BucketStripe> stripes =
            computeBoxStripes(vertical, 10, c.box, c.stripes, c.axis, c.origin, c.extent);
        ASSERT_EQ(stripes.size(), c.expected.size());
        for (int s = 0; s < stripes.size(); ++s) {
            BucketStripe sorted = stripes.at(s);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, c.expected.at(s)) << "stripe " << s;
        }
    }
}

TEST(BoxStripesTest, anEndViewStripesAlongTheBoxsDepth)
{
    // Horizontal beams at depths 1 and 7 in a box of depth 0..8 cut in 4: stripes 0 and 3.
    const BoxStripeBox box{0.0, 10.0, 0.0, 8.0};
    const QList<BucketStripe> stripes =
        computeBoxStripes({boxStripesHorizontal(1.0), boxStripesHorizontal(7.0)}, 10, box, 4, 2, 0.0, 10.0);
    ASSERT_EQ(stripes.size(), 4);
    EXPECT_EQ(stripes.at(0).size(), 9);
    EXPECT_EQ(stripes.at(3).size(), 9);
    EXPECT_TRUE(stripes.at(3).contains(11u));
}

TEST(BoxStripesTest, beamsWithoutLengthOrBucketsGiveNoIndexes)
{
    const BoxStripeBox box{0.0, 8.0, 0.0, 10.0};
    // A zero-length beam would divide by a zero step.
    const QList<BucketStripe> flat = computeBoxStripes({{3.0, 5.0, 3.0, 5.0}}, 10, box, 4, 0, 0.0, 8.0);
    ASSERT_EQ(flat.size(), 4);
    for (const BucketStripe& stripe : flat)
        EXPECT_TRUE(stripe.isEmpty());
    EXPECT_TRUE(computeBoxStripes({boxStripesVertical(3.0)}, 0, box, 4, 0, 0.0, 8.0).isEmpty());
    // No beam in the box: S empty stripes.
    const QList<BucketStripe> none = computeBoxStripes({boxStripesVertical(20.0)}, 10, box, 4, 0, 0.0, 8.0);
    EXPECT_EQ(none.size(), 4);
}

// A box the user left flat (no span along X, along Z or either) is a line or a point over the beams: it holds the
// bucket of each beam its line crosses, and where no beam crosses it but the beams reach it (between two of them) the
// buckets nearest to it, so that a view reading it shows that column's or row's echoes; beyond their reach none.
TEST(BoxStripesTest, aFlatBoxHoldsTheBucketsItsLineCrossesAndAtLeastTheNearest)
{
    // Ten buckets a beam. Slanted beams from the origin: to (10, 10) crosses X 4 at t 0.4 (bucket 4, Z 4), to
    // (5, 10) at t 0.8 (bucket 8, Z 8), to (2, 10) never. Vertical beams at X 2, 5 and 8 over Z 0..10.
    const QVector<BoxStripeBeam> slanted = {{0.0, 0.0, 10.0, 10.0}, {0.0, 0.0, 5.0, 10.0}, {0.0, 0.0, 2.0, 10.0}};
    const QVector<BoxStripeBeam> vertical = {boxStripesVertical(2.0), boxStripesVertical(5.0), boxStripesVertical(8.0)};
    struct Case
    {
        const char* what;
        QVector<BoxStripeBeam> beams;
        BoxStripeBox box;
        int stripes;
        int axis;
        double origin;
        double extent;
        QList<BucketStripe> expected;
    };
    const Case cases[] = {
        {"flat along X over slanted beams, a top view", slanted, {4.0, 4.0, 0.0, 10.0}, 1, 0, 4.0, 0.0, {{4, 18}}},
        {"flat along X, the second crossing below the box", slanted, {4.0, 4.0, 0.0, 6.0}, 1, 0, 4.0, 0.0, {{4}}},
        {"flat along X, an end view striping the line's depth",
         slanted,
         {4.0, 4.0, 0.0, 10.0},
         2,
         2,
         4.0,
         0.0,
         {{4}, {18}}},
        {"flat along X, every stripe of a flat stripe axis",
         slanted,
         {4.0, 4.0, 0.0, 10.0},
         3,
         0,
         4.0,
         0.0,
         {{4, 18}, {4, 18}, {4, 18}}},
        {"flat along X, a merged top view's stripes over the beams' span",
         slanted,
         {4.0, 4.0, 0.0, 10.0},
         10,
         0,
         0.0,
         10.0,
         {{}, {}, {}, {}, {4, 18}, {}, {}, {}, {}, {}}},
        {"flat along Z over vertical beams, a top view",
         vertical,
         {0.0, 10.0, 5.2, 5.2},
         2,
         0,
         0.0,
         10.0,
         {{5}, {15, 25}}},
        {"flat along Z, an end view", vertical, {0.0, 10.0, 5.2, 5.2}, 1, 2, 0.0, 10.0, {{5, 15, 25}}},
        {"flat along X between vertical beams: the nearest beam in the box's depth",
         vertical,
         {4.4, 4.4, 2.2, 6.8},
         1,
         0,
         4.4,
         0.0,
         {{12, 13, 14, 15, 16}}},
        {"a point: the nearest bucket", vertical, {4.4, 4.4, 3.2, 3.2}, 1, 0, 4.4, 0.0, {{13}}},
        {"a point on a slanted beam: its bucket", slanted, {4.0, 4.0, 4.0, 4.0}, 1, 2, 4.0, 0.0, {{4}}},
        // Beyond the beams' reach the nearest bucket lies elsewhere: nothing was recorded there.
        {"a point past the last vertical beam: none", vertical, {9.5, 9.5, 3.0, 3.0}, 1, 0, 9.5, 0.0, {{}}},
        {"flat along X above the slanted beams: none", slanted, {8.0, 8.0, 0.0, 2.0}, 2, 2, 8.0, 0.0, {{}, {}}},
        {"flat along Z beside the vertical beams: none", vertical, {8.5, 9.5, 4.0, 4.0}, 1, 0, 8.5, 1.0, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<BucketStripe> stripes =
            computeBoxStripes(c.beams, 10, c.box, c.stripes, c.axis, c.origin, c.extent);
        ASSERT_EQ(stripes.size(), c.expected.size());
        for (int s = 0; s < stripes.size(); ++s) {
            BucketStripe sorted = stripes.at(s);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, c.expected.at(s)) << "stripe " << s;
        }
    }
}

TEST(BoxStripesTest, exitPointsThatDoNotMatchTheBeamsAreRefused)
{
    struct Case
    {
        int exits;
        int beams;
        const char* text;
    };
    for (const Case& c : {Case{63, 64, "Exit points not in sync with beamQty, can't extract box."},
                          Case{0, 64, "No exit points found, can't extract box."}, Case{64, 64, nullptr}}) {
        try {
            requireBoxExitPoints(c.exits, c.beams);
            EXPECT_EQ(c.text, nullptr) << c.exits;
        } catch (const zor::Exception& e) {
            ASSERT_NE(c.text, nullptr) << c.exits;
            EXPECT_EQ(e.message(), QString::fromLatin1(c.text));
        }
    }
}
