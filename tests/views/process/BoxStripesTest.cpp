#include "views/process/BoxStripes.h"

#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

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
