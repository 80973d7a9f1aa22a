/*
 * Checks where ProbePlacement puts the elements, normals and wedge outline of a probe, and when it
 * refuses a setup. Each test fills a ProbeSetup, lets place() write a ProbeWedge3D and compares
 * that with coordinates derived independently; place() reports a refusal by throwing a Result. The
 * second argument of place() is the placement of another probe, which has to be placed first, or
 * null for a probe that stands alone. The frame has x along the wedge's length, y across its width
 * and z downwards, with the contact surface at z = 0.
 */
#include "flc/ProbePlacement.h"

#include "flc/FlcTestSetups.h"
#include "flc/FocalLaw.h"
#include "flc/ProbeWedge3D.h"
#include "flc/Result.h"
#include "math/GeometryUtilities.h"

#include <gtest/gtest.h>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;

namespace {

// Pitch 1 along x without gaps and size 2 along y put the centre of column c, row r at (c + 0.5,
// 2r + 1). gridOrder inverts exactly these numbers, so the two must change together.
ProbeSetup gridProbe(quint32 d1, quint32 d2, qint32 layout)
{
    ProbeSetup p = linearProbe(d1 * d2, 1.0, 0.0);
    p.nbElementsDim1 = d1;
    p.nbElementsDim2 = d2;
    p.elementSizeDim2 = 2.0;
    p.elementLayout = layout;
    return p;
}

// Grid index (column + row * d1) of each stored element, read back from its centre.
QVector<int> gridOrder(const ProbeWedge3D& g, quint32 d1)
{
    QVector<int> order;
    for (const ElementGeometry& e : g.elements) {
        // With d1 = 4, a centre at (2.5, 3) gives column 2 and row 1, hence grid index 6. Rounding
        // absorbs the floating-point error that a plain cast would turn into the column or row
        // below.
        const int column = int(std::lround(e.centre.x() - 0.5));
        const int row = int(std::lround((e.centre.y() - 1.0) / 2.0));
        order << column + row * int(d1);
    }
    return order;
}

// Turns the thrown Result into a returned one, so that a test can compare codes; a placement that
// succeeds gives a default Result, whose code is OK.
Result placementFailure(const ProbeSetup& p)
{
    ProbeWedge3D g;
    ProbePlacement placement;
    try {
        placement.place(&p, nullptr, true, &g);
    } catch (const Result& r) {
        return r;
    }
    return Result();
}

} // namespace

TEST(ProbePlacementTest, layoutsOrderTheGrid)
{
    struct Case
    {
        quint32 d1, d2;
        qint32 layout;
        QVector<int> order;
    };
    // The layout number acts as three bits: 1 reverses the columns, 2 reverses the rows, and 4
    // runs through the rows of a column before going to the next column. Layout 5 on a 3 x 2 grid
    // therefore starts at the last column and gives 2, 5, then 1, 4, then 0, 3.
    const Case cases[] = {
        {4, 2, 0, {0, 1, 2, 3, 4, 5, 6, 7}}, {4, 2, 1, {3, 2, 1, 0, 7, 6, 5, 4}}, {4, 2, 2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {4, 2, 3, {7, 6, 5, 4, 3, 2, 1, 0}}, {4, 2, 4, {0, 4, 1, 5, 2, 6, 3, 7}}, {3, 2, 5, {2, 5, 1, 4, 0, 3}},
        {3, 2, 6, {3, 0, 4, 1, 5, 2}},       {3, 2, 7, {5, 2, 4, 1, 3, 0}},
    };
    for (const Case& c : cases) {
        const ProbeSetup p = gridProbe(c.d1, c.d2, c.layout);
        ProbeWedge3D g;
        ProbePlacement placement;
        placement.place(&p, nullptr, true, &g);
        EXPECT_EQ(gridOrder(g, c.d1), c.order) << "layout " << c.layout;
        // The index counts along the layout's order, whatever grid cell the element sits in.
        for (int k = 0; k < g.elements.size(); ++k)
            EXPECT_EQ(g.elements[k].index, k);
    }
}

TEST(ProbePlacementTest, elementsWithoutWedgeLieOnThePartSurface)
{
    ProbeSetup p = linearProbe(16, 0.6);
    p.elementOffsetDim1 = 1.0;
    ProbeWedge3D g;
    ProbePlacement placement;
    placement.place(&p, nullptr, true, &g);
    ASSERT_EQ(g.elements.size(), 16);
    // Half an element width, 0.25, separates the offset edge of the probe from the first centre;
    // each further element adds the pitch of 0.6.
    EXPECT_NEAR(g.elements[0].centre.x(), 1.0 + 0.25, 1e-12);
    EXPECT_NEAR(g.elements[15].centre.x(), 1.0 + 15 * 0.6 + 0.25, 1e-12);
    // The tip lies one unit from the centre along the normal, which without a wedge points
    // straight into the part.
    EXPECT_EQ(g.elements[3].normalTip, Point3d(g.elements[3].centre.x(), 5, 1));
    // The middle of 16 elements falls between indices 7 and 8: 1.0 + 4.5 + 0.25 = 5.75.
    EXPECT_NEAR(g.centre.x(), 1.0 + 7.5 * 0.6 + 0.25, 1e-12);
    EXPECT_EQ(g.elementOriginX, 1.0);
    EXPECT_EQ(g.curvatureReference, Point3d::Zero());
}

TEST(ProbePlacementTest, mountingOnTheWedgeAppliesPositionInsetRoofAndCut)
{
    ProbeSetup p = linearProbe(1, 1.0, 0.0);
    p.wedge.hasWedge = true;
    p.wedge.probeBackDistance = 4.0;
    p.wedge.probeSideDistance = 3.0;
    p.wedge.probeInset = 0.5;
    p.wedge.roofAngle = 10 * Deg;
    p.wedge.cutAngle = 30 * Deg;
    p.wedge.height = 20;
    p.wedge.backHeight = 8;
    p.wedge.length = 40;
    p.wedge.width = 20;
    ProbeWedge3D g;
    ProbePlacement placement;
    placement.place(&p, nullptr, true, &g);

    // Distances and inset apply in the probe's own frame, before the turns. Then come the roof
    // about x, the cut about y and last the lift to the back height; rotations do not commute, so
    // another order gives another point.
    Point3d expected(0.5 + 4.0, 5.0 + 3.0, 0.5);
    zor::math::rotateX(expected, -10 * Deg);
    zor::math::rotateY(expected, 30 * Deg);
    expected.z() -= 8;
    EXPECT_NEAR((g.elements[0].centre - expected).norm(), 0, 1e-12);
    // The element normal turns with the probe and keeps unit length.
    EXPECT_NEAR(g.elementNormal.norm(), 1, 1e-12);
    EXPECT_NEAR((g.elements[0].normalTip - g.elements[0].centre - g.elementNormal).norm(), 0, 1e-12);
    // The centre is the middle of the wedge's length and width, at half its back height: 40 / 2,
    // 20 / 2 and -8 / 2.
    EXPECT_EQ(g.centre, Point3d(20, 10, -4));
    EXPECT_EQ(g.elementOriginX, 4.0);
    EXPECT_EQ(g.elementOriginY, 3.0);
    EXPECT_EQ(g.probeInset, 0.5);
}

TEST(ProbePlacementTest, outlineOfAnAngledWedge)
{
    ProbeSetup p = linearProbe(16, 0.6);
    mountOnAngledWedge(p);
    ProbeWedge3D g;
    ProbePlacement placement;
    placement.place(&p, nullptr, true, &g);
    // The roof climbs from the back height of 5 to the front height of 30, which at 36° takes 34.4
    // of the 60 long wedge; from there to the front the top is level.
    const double run = 25.0 / std::tan(36 * Deg);
    EXPECT_EQ(g.outline[0], Point3d(60, 0, 0));
    EXPECT_EQ(g.outline[5], Point3d(60, 0, -30));
    EXPECT_EQ(g.outline[9], Point3d(0, 0, -5));
    EXPECT_NEAR((g.outline[6] - Point3d(run, 0, -30)).norm(), 0, 1e-12);
    EXPECT_NEAR((g.outline[7] - Point3d(run, 20, -30)).norm(), 0, 1e-12);
    EXPECT_EQ(g.outline[8], Point3d(0, 20, -5));
    // The elements lie on the slope between back and front.
    for (const ElementGeometry& e : g.elements) {
        const double slopeZ = -5.0 - e.centre.x() * std::tan(36 * Deg);
        EXPECT_NEAR(e.centre.z(), slopeZ, 1e-9);
    }
    EXPECT_FALSE(placement.elementsOutsideWedge());
}

// Whatever heights the user gives a cut wedge, its outline stays within its length and its roof runs through the
// elements, which rise from the back height at the cut angle: a front lower than the back (a roof that would meet the
// front height behind the wedge) or a slope too gentle to reach it over the length slopes over the whole length.
TEST(ProbePlacementTest, outlineOfACutWedgeStaysWithinItsLength)
{
    struct Case
    {
        const char* what;
        double height, backHeight, cutDeg;
        double roofDeg;
    };
    // At these cuts the roof would meet the front height at x = 34.4 in the first case, at 124.8
    // in the second, beyond the length of 52.3, and at -124.8 in the last two, behind the wedge.
    const Case cases[] = {
        {"front higher, reached within the length", 30, 5, 36, 0},
        {"front higher, slope too gentle for the length", 26, 4, 10, 0},
        {"front lower than the back", 4, 26, 10, 0},
        {"front lower than the back, with a roof angle", 4, 26, 10, 5},
    };
    for (const Case& c : cases) {
        ProbeSetup p = linearProbe(8, 0.6);
        mountOnAngledWedge(p, c.cutDeg);
        p.wedge.height = c.height;
        p.wedge.backHeight = c.backHeight;
        p.wedge.length = 52.3;
        p.wedge.roofAngle = c.roofDeg * Deg;
        ProbeWedge3D g;
        ProbePlacement placement;
        placement.place(&p, nullptr, true, &g);
        for (std::size_t i = 0; i < g.outline.size(); ++i) {
            EXPECT_GE(g.outline[i].x(), -1e-9) << c.what << ", point " << i;
            EXPECT_LE(g.outline[i].x(), 52.3 + 1e-9) << c.what << ", point " << i;
        }
        // The near side's roof: from the back height at the cut angle up to where it meets the front's top.
        const double rise = std::tan(c.cutDeg * Deg);
        // In the second case a roof running over the whole length ends 4 + 52.3 * tan 10° = 13.2
        // high, well short of the given 26, so the height is taken from the outline's own x and
        // not from the setup.
        EXPECT_NEAR(g.outline[6].z(), -(c.backHeight + g.outline[6].x() * rise), 1e-9) << c.what;
        EXPECT_NEAR(g.outline[5].z(), g.outline[6].z(), 1e-9) << c.what;
        // A roof angle also tilts the elements sideways, so only the cases without one make a
        // claim about them.
        if (c.roofDeg == 0)
            EXPECT_FALSE(placement.elementsOutsideWedge()) << c.what;
    }
}

TEST(ProbePlacementTest, refusesBadGridsAndUncutWedgesOfTwoHeights)
{
    ProbeSetup p = linearProbe(8, 0.6);
    // The grid no longer multiplies out to the eight elements the probe declares.
    p.nbElementsDim1 = 4;
    EXPECT_EQ(placementFailure(p).code, Error::InvalidArguments);
    p = linearProbe(8, 0.6);
    // Here count and grid agree, both being zero, and the empty probe must be refused all the
    // same.
    p.nbElements = 0;
    p.nbElementsDim1 = 0;
    EXPECT_EQ(placementFailure(p).code, Error::InvalidArguments);

    p = linearProbe(8, 0.6);
    mountOnFlatWedge(p);
    // Without a cut angle the top is level, so a back height that differs from the front height
    // contradicts it; making the two equal again is enough for the setup to pass.
    p.wedge.backHeight = p.wedge.height + 2;
    EXPECT_EQ(placementFailure(p).code, Error::InvalidArguments);
    p.wedge.backHeight = p.wedge.height;
    EXPECT_EQ(placementFailure(p).code, Error::OK);
}

TEST(ProbePlacementTest, elementsBeyondTheWedgeAreDetected)
{
    ProbeSetup p = linearProbe(16, 0.6);
    mountOnFlatWedge(p);
    p.wedge.probeSideDistance = 15.0; // element centres at y = 20: still on the edge
    ProbeWedge3D g;
    ProbePlacement placement;
    placement.place(&p, nullptr, true, &g);
    EXPECT_FALSE(placement.elementsOutsideWedge());
    // The centres move to y = 20.5, past the width of 20. The centre decides, not the element's
    // rim: at 15.0 half of each element already hung over the side. Placing again with the same
    // object must also replace its earlier answer.
    p.wedge.probeSideDistance = 15.5;
    placement.place(&p, nullptr, true, &g);
    EXPECT_TRUE(placement.elementsOutsideWedge());
}

TEST(ProbePlacementTest, secondProbeIsMovedByThePositionDifferenceTurnedBack)
{
    ProbeSetup rx = linearProbe(8, 0.6);
    mountOnFlatWedge(rx);
    ProbeSetup tx = rx;
    const double angle = 30 * Deg;
    rx.orientation = Point3d(0, 0, angle);
    tx.orientation = Point3d(0, 0, angle);
    rx.position = Point3d(10, 0, 0);
    tx.position = Point3d(50, 20, 0);

    // The same transmitter is placed once alone and once relative to the receiver, so that the
    // difference between the two geometries is just the move under test.
    ProbeWedge3D unplaced, rxGeometry, txGeometry;
    ProbePlacement reference, rxPlacement, txPlacement;
    reference.place(&tx, nullptr, true, &unplaced);
    rxPlacement.place(&rx, nullptr, true, &rxGeometry);
    txPlacement.place(&tx, &rxPlacement, true, &txGeometry);

    Point3d shift = tx.position - rx.position;
    // Positions are given in the outer frame, while the geometry is in the receiver's own, which
    // is turned by the angle; the difference has to be turned back before it can be compared. Both
    // probes share one orientation, so the normals stay equal.
    zor::math::rotateZ(shift, -angle);
    for (int k = 0; k < unplaced.elements.size(); ++k)
        EXPECT_NEAR((txGeometry.elements[k].centre - unplaced.elements[k].centre - shift).norm(), 0, 1e-9);
    EXPECT_NEAR((txGeometry.elementNormal - unplaced.elementNormal).norm(), 0, 1e-12);
    // The move is already contained in the elements, and the placement's own rotation and
    // translation read zero afterwards.
    EXPECT_EQ(txPlacement.rotation, Point3d::Zero());
    EXPECT_EQ(txPlacement.translation, Point3d::Zero());
}

TEST(ProbePlacementTest, curvatureReferenceOfEachContactSurface)
{
    ProbeSetup p = linearProbe(8, 0.6);
    mountOnFlatWedge(p);
    p.wedge.radius = 50;
    struct Case
    {
        qint32 surface;
        Point3d expected;
    };
    // The axis of a radius 50 cylinder through both edges of the footprint lies at the root of the
    // radius squared less half the chord squared: 48.99 for the half width of 10, and 30 for the
    // half length of 40.
    const double rootWidth = std::sqrt(2500.0 - 100.0);
    const double rootLength = std::sqrt(2500.0 - 1600.0);
    // Surface 0 is flat and gives the middle of the footprint. 1 and 2 put the axis below the
    // contact plane, 3 and 4 the same distance above it; 1 and 3 curve across the width, 2 and 4
    // along the length.
    for (const Case& c :
         {Case{0, Point3d(40, 10, 0)}, Case{1, Point3d(0, 10, rootWidth)}, Case{2, Point3d(40, 0, rootLength)},
          Case{3, Point3d(0, 10, -rootWidth)}, Case{4, Point3d(40, 0, -rootLength)}}) {
        p.wedge.contactSurface = c.surface;
        EXPECT_NEAR((curvatureReference(p) - c.expected).norm(), 0, 1e-12) << c.surface;
    }
}

TEST(ProbePlacementTest, apertureCentreOfTheActiveElements)
{
    const ProbeSetup p = linearProbe(8, 1.0, 0.0);
    ProbeWedge3D g;
    ProbePlacement placement;
    placement.place(&p, nullptr, true, &g);
    FocalLaw half;
    half.elements.resize(8);
    // Elements exist but none is active, so there is no centre to give; callers have to test the
    // optional before using it.
    EXPECT_FALSE(activeApertureCentre(placement, half).has_value());
    half.elements[2].active = true;
    half.elements[5].active = true;
    // The active centres lie at 2.5 and 5.5, which puts the middle at 4.0; the inactive elements
    // between them do not count.
    EXPECT_NEAR(activeApertureCentre(placement, half)->x(), 4.0, 1e-12);
}
