/*
 * Tests where a ray from an element crosses from the wedge into the part, for planar and
 * cylindrical contact surfaces. The calculators answer two questions: the crossing for a given
 * direction in the part, and the crossing of least travel time to a given target. The results are
 * held against Snell's law, against rays built forwards from a known entry point, and against a
 * brute-force search. The wedge lies at negative z and the part at positive z, and the planar
 * interface is z = 0. In the target case the entry point is both input and output: a point on the
 * plane serves as a starting guess.
 */
#include "flc/CylindricalAxialInterfacePositionCalculator.h"
#include "flc/CylindricalCircumferenceInterfacePositionCalculator.h"
#include "flc/PlanarInterfacePositionCalculator.h"

#include "flc/FlcTestSetups.h"
#include "flc/FocalisatorFactory.h"
#include "flc/WedgeSetup.h"
#include "math/GeometryUtilities.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;
using zor::math::Vector3d;

namespace {

// Sets just the velocity, surface and radius; the source position is passed to the calculators
// directly, so the wedge's dimensions stay at their defaults.
WedgeSetup wedgeOf(double velocity, qint32 surface = WedgeSetup::Planar, double radius = 0.0)
{
    WedgeSetup w;
    w.hasWedge = true;
    w.wedgeVelocity = velocity;
    w.contactSurface = surface;
    w.radius = radius;
    return w;
}

double travelTime(const Point3d& source, const Point3d& p, const Point3d& target, double vW, double vP)
{
    // Scaling both velocities alike scales the time but does not move its minimum, so m/s and
    // mm/us can both be used as long as a case does not mix them.
    return (p - source).norm() / vW + (target - p).norm() / vP;
}

// Least travel time over a parametrised surface: a fine scan, then golden-section refinement.
double bruteForceMinimum(const std::function<double(double)>& time, double lo, double hi)
{
    // Returns the position of the minimum and not the time. The scan finds the right valley first:
    // over a range of 30 its points lie 0.0015 apart.
    const int n = 20000;
    double best = lo;
    for (int i = 0; i <= n; ++i) {
        const double u = lo + (hi - lo) * i / n;
        if (time(u) < time(best))
            best = u;
    }
    // The minimum lies within one scan step of the best point; clipping keeps the bracket inside
    // the range when that point is an end.
    double a = std::max(lo, best - (hi - lo) / n), b = std::min(hi, best + (hi - lo) / n);
    // Each round keeps about 0.618 of the bracket, so 200 rounds shrink it below what a double can
    // resolve.
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (time(c) < time(d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

// sin(angle to the z axis) of the incident and refracted segments, planar interface.
void expectSnell(const Point3d& source, const Point3d& entry, const Point3d& target, double vW, double vP)
{
    // Taking sines from the components avoids any arcsine and gives 0 on both sides for a vertical
    // ray. It holds for a normal along z only, so the cylinder tests don't use it.
    const Vector3d in = entry - source;
    const Vector3d out = target - entry;
    const double sin1 = std::hypot(in.x(), in.y()) / in.norm();
    const double sin2 = std::hypot(out.x(), out.y()) / out.norm();
    EXPECT_NEAR(sin1 / vW, sin2 / vP, 1e-9) << "entry x " << entry.x();
}

} // namespace

TEST(PlanarInterfaceTest, directionCaseObeysSnell)
{
    // The arguments are the grid size and the tolerance, with the values that the factory's
    // calculators carry.
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    const WedgeSetup wedge = wedgeOf(2.33);
    const double vP = 3.24;
    const Point3d source(1, 2, -10);
    for (double angle : {0.0, 20.0, 55.0, -40.0}) {
        const Vector3d d(std::sin(angle * Deg), 0, std::cos(angle * Deg));
        // Starts at a value that is wrong for a plane, so the check shows that the calculator
        // writes the rotation.
        double rotation = 1.0;
        const Point3d entry = calc.positionFromDirection(source, wedge, vP, d, rotation, Point3d::Zero());
        EXPECT_EQ(rotation, 0.0);
        EXPECT_NEAR(entry.z(), 0.0, 1e-12);
        const Vector3d in = entry - source;
        // The direction passed in is the refracted one, and the wedge angle follows from it: for
        // 55 degrees, 0.819 * 2.33 / 3.24 = 0.589, about 36.1 degrees. The sine keeps its sign
        // here so that -40 must lean the other way.
        EXPECT_NEAR(in.x() / in.norm() / 2.33, std::sin(angle * Deg) / vP, 1e-12);
    }
}

TEST(PlanarInterfaceTest, directionWithASideComponentIsTurnedBack)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    const Point3d source(0, 0, -10);
    // The beam leans 45 degrees from z and is turned 30 degrees about it.
    const Vector3d d(std::sin(45 * Deg) * std::cos(30 * Deg), std::sin(45 * Deg) * std::sin(30 * Deg),
                     std::cos(45 * Deg));
    double rotation = 0;
    const Point3d entry = calc.positionFromDirection(source, wedgeOf(2.33), 3.24, d, rotation, Point3d::Zero());
    EXPECT_NE(entry.y(), source.y());
    // Refraction stays in the plane of incidence, so the entry point must lie at the same 30
    // degrees as seen from the source, which sits above the origin.
    EXPECT_NEAR(std::atan2(entry.y(), entry.x()), 30 * Deg, 1e-12);
}

TEST(PlanarInterfaceTest, rexoliteIntoSteelShearAt36Degrees)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    const Point3d source(0, 0, -20);
    const Vector3d incident(std::sin(36.1 * Deg), 0, std::cos(36.1 * Deg));
    // Stretching the ray by 20 / cos(36.1 degrees) lifts z from -20 to 0 and puts the entry at x =
    // 20 * tan(36.1 degrees), about 14.58.
    const Point3d entry = source + incident * (20 / incident.z());
    // A target far along the refracted beam: the least-time point is the entry of that ray.
    const double refracted = std::asin(std::sin(36.1 * Deg) * 3.24 / 2.33);
    EXPECT_NEAR(refracted / Deg, 55.0, 0.05);
    const Point3d target = entry + 80 * Vector3d(std::sin(refracted), 0, std::cos(refracted));
    Point3d found;
    ASSERT_TRUE(calc.positionFromTarget(source, wedgeOf(2.33), 3.24, found, target, Point3d::Zero()).isOk());
    EXPECT_NEAR(found.x(), entry.x(), 1e-9);
}

TEST(PlanarInterfaceTest, targetCaseFindsTheLeastTimePoint)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    struct Case
    {
        Point3d source, target;
        double vW, vP;
    };
    // Covers a target to the left of the source, nearly vertical paths, a flat path to a target
    // just under the surface, equal velocities and a part slower than the wedge.
    const Case cases[] = {
        {Point3d(0, 0, -10), Point3d(30, 0, 20), 2330, 5900},
        {Point3d(0, 0, -30), Point3d(60, 0, 5), 2330, 3230},
        {Point3d(5, 1, -12), Point3d(-40, 1, 35), 2.33, 3.24},
        {Point3d(0, 0, -10), Point3d(0.06, 0, 150), 2.33, 5.92},
        {Point3d(0, 0, -10), Point3d(0.003, 0, 20), 2.33, 5.92},
        {Point3d(0, 0, -3), Point3d(80, 0, 1), 2.7, 5.9},
        {Point3d(0, 0, -10), Point3d(25, 0, 40), 3.0, 3.0},
        {Point3d(0, 0, -10), Point3d(25, 0, 40), 5.9, 2.33},
    };
    for (const Case& c : cases) {
        // A z off the interface marks the point as no guess, so each case starts from the
        // calculator's own first estimate.
        Point3d entry(-999, -999, -999);
        const Result r = calc.positionFromTarget(c.source, wedgeOf(c.vW), c.vP, entry, c.target, Point3d::Zero());
        ASSERT_TRUE(r.isOk()) << "target x " << c.target.x();
        EXPECT_EQ(entry.z(), 0.0);
        EXPECT_EQ(entry.y(), c.source.y());
        // The least-time point lies between source and target in x; sorting the ends handles the
        // target at -40 with its source at 5.
        const double lo = std::min(c.source.x(), c.target.x()), hi = std::max(c.source.x(), c.target.x());
        const double best = bruteForceMinimum(
            [&](double x) { return travelTime(c.source, Point3d(x, c.source.y(), 0), c.target, c.vW, c.vP); }, lo, hi);
        // Travel time is flat around its minimum, so comparing times fixes the position to only
        // about half of a double's digits. The tolerance allows for that and grows with the range;
        // the Snell check after it is the sharper one.
        EXPECT_NEAR(entry.x(), best, 1e-6 * (1 + hi - lo)) << "target x " << c.target.x();
        expectSnell(c.source, entry, c.target, c.vW, c.vP);
    }
}

TEST(PlanarInterfaceTest, sourceAboveTheTargetGoesStraightDown)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    Point3d entry;
    // A sideways offset of 1e-9 counts as none, and the entry is the source's own x and y exactly.
    calc.positionFromTarget(Point3d(3, 4, -10), wedgeOf(2.33), 5.9, entry, Point3d(3 + 1e-9, 4, 20), Point3d::Zero());
    EXPECT_EQ(entry, Point3d(3, 4, 0));
}

TEST(PlanarInterfaceTest, equalVelocitiesGiveTheStraightPath)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    Point3d entry;
    ASSERT_TRUE(
        calc.positionFromTarget(Point3d(0, 0, -10), wedgeOf(3.0), 3.0, entry, Point3d(30, 0, 20), Point3d::Zero())
            .isOk());
    // With no refraction the path is straight and crosses after 10 of its 30 units of height: 30 *
    // 10 / 30 = 10.
    EXPECT_NEAR(entry.x(), 10.0, 1e-12);
}

TEST(PlanarInterfaceTest, nonFiniteInputIsRefusedAndLeavesTheEntry)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    Point3d entry(1, 2, 3);
    const Result r = calc.positionFromTarget(Point3d(0, 0, -10), wedgeOf(2.33), 5.9, entry,
                                             Point3d(std::numeric_limits<double>::infinity(), 0, 20), Point3d::Zero());
    EXPECT_EQ(r.code, Error::NoSolutionFound);
    // On failure the caller's point keeps its old value, so the returned code must be checked
    // before the point is used.
    EXPECT_EQ(entry, Point3d(1, 2, 3));
}

TEST(CylindricalInterfaceTest, axialSearchFindsTheLeastTimeOnTheCylinder)
{
    const CylindricalAxialInterfacePositionCalculator calc(5, 0.001);
    const double r = 100;
    // The cylinder's axis runs along x, and with the centre one radius down in z its surface
    // touches z = 0.
    const Point3d centre(0, 0, r); // concave: the part lies inside the cylinder below the wedge
    const Point3d source(2, -15, -10), target(8, 20, 30);
    const double vW = 2.33, vP = 5.9;
    Point3d entry;
    ASSERT_TRUE(
        calc.positionFromTarget(source, wedgeOf(vW, WedgeSetup::AxialConcave, r), vP, entry, target, centre).isOk());
    EXPECT_NEAR(std::hypot(entry.y() - centre.y(), entry.z() - centre.z()), r, 1e-9);
    // No point of the surface nearby gives a shorter time than the search's.
    const double found = travelTime(source, entry, target, vW, vP);
    const double phiEntry = std::atan2(entry.z() - centre.z(), entry.y() - centre.y());
    for (double dx : {-0.05, 0.0, 0.05}) {
        // On a radius of 100, 0.001 radians is a shift of 0.1 along the arc.
        for (double dphi : {-0.001, 0.0, 0.001}) {
            const Point3d p = zor::math::pointOnAxialCylinder(entry.x() + dx, phiEntry + dphi, centre, r);
            // The search stops at a tolerance, so a neighbour may be faster by a hair; the slack
            // of 1e-5 allows for it.
            EXPECT_GE(travelTime(source, p, target, vW, vP), found - 1e-5);
        }
    }
}

TEST(CylindricalInterfaceTest, coincidingPolarPositionsSkipTheSearch)
{
    const CylindricalCircumferenceInterfacePositionCalculator calc(5, 0.001);
    const Point3d centre(0, 0, 50);
    Point3d entry;
    calc.positionFromTarget(Point3d(0, 3, -10), wedgeOf(2.33, WedgeSetup::CircumferenceConcave, 50), 5.9, entry,
                            Point3d(0, 3, 20), centre);
    // Source and target differ in z alone and both lie in line with the centre, so the ray goes
    // straight through the surface at 50 - 50 = 0 and keeps its y of 3.
    EXPECT_NEAR((entry - Point3d(0, 3, 0)).norm(), 0, 1e-9);
}

TEST(CylindricalInterfaceTest, circumferentialDirectionReportsTheSurfaceTilt)
{
    const CylindricalCircumferenceInterfacePositionCalculator calc(5, 0.001);
    const Vector3d down(0, 0, 1);
    double rotation = 1;
    const Point3d concave =
        calc.positionFromDirection(Point3d(0, 0, -10), wedgeOf(2.33, 2, 50), 5.9, down, rotation, Point3d(0, 0, 50));
    EXPECT_NEAR(rotation, 0, 1e-12);
    EXPECT_NEAR((concave - Point3d(0, 0, 0)).norm(), 0, 1e-9);
    const Point3d convex =
        calc.positionFromDirection(Point3d(0, 0, -10), wedgeOf(2.33, 4, 50), 5.9, down, rotation, Point3d(0, 0, -55));
    EXPECT_NEAR(rotation, 0, 1e-12);
    // The centre at -55 with a radius of 50 puts the surface facing the part at -55 + 50 = -5.
    EXPECT_NEAR(convex.z(), -5, 1e-9);
    // Moving the source 5 off the centre line makes the ray meet the curve where its normal leans,
    // by roughly asin(5 / 50) or 6 degrees, so the rotation can no longer be zero.
    calc.positionFromDirection(Point3d(5, 0, -10), wedgeOf(2.33, 2, 50), 5.9, down, rotation, Point3d(0, 0, 50));
    EXPECT_NE(rotation, 0.0);
}

TEST(InterfaceFactoryTest, calculatorPerContactSurface)
{
    EXPECT_TRUE(createInterfacePositionCalculator(0).dynamicCast<PlanarInterfacePositionCalculator>());
    EXPECT_TRUE(createInterfacePositionCalculator(3).dynamicCast<CylindricalAxialInterfacePositionCalculator>());
    EXPECT_TRUE(
        createInterfacePositionCalculator(2).dynamicCast<CylindricalCircumferenceInterfacePositionCalculator>());
    // A surface number that the factory doesn't know gives a null pointer, which the caller has to
    // check for.
    EXPECT_TRUE(createInterfacePositionCalculator(5).isNull());
    EXPECT_EQ(createInterfacePositionCalculator(4)->gridSize, 5);
    EXPECT_EQ(createInterfacePositionCalculator(4)->tolerance, 0.001);
}

TEST(PlanarInterfaceTest, aStartingGuessNeverChangesTheAnswer)
{
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    const Point3d source(2, 0, -12), target(40, 0, 25);
    Point3d reference(0, 0, 1); // off the plane: no guess
    ASSERT_TRUE(calc.positionFromTarget(source, wedgeOf(2.33), 3.24, reference, target, Point3d::Zero()).isOk());
    // The guesses include the answer itself, points close to either end of the path, points far
    // outside it and NaN; a bad guess may cost work but must not shift the result.
    for (double guessX : {reference.x(), reference.x() + 1e-6, reference.x() - 0.5, 2.0 + 1e-9, 39.999, 20.0, -50.0,
                          1e9, std::numeric_limits<double>::quiet_NaN()}) {
        Point3d entry(guessX, 0, 0);
        ASSERT_TRUE(calc.positionFromTarget(source, wedgeOf(2.33), 3.24, entry, target, Point3d::Zero()).isOk());
        EXPECT_NEAR(entry.x(), reference.x(), 1e-10) << guessX;
        expectSnell(source, entry, target, 2.33, 3.24);
    }
}

TEST(PlanarInterfaceTest, shallowSourcesAndTargetsStillMeetSnell)
{
    // Elements almost on the interface, targets just below it: the refinement's stopping rule
    // depends on the smaller of the two heights.
    const PlanarInterfacePositionCalculator calc(5, 0.001);
    for (double h1 : {0.01, 0.5, 20.0}) {
        for (double h2 : {0.02, 3.0, 80.0}) {
            const Point3d source(0, 0, -h1), target(15, 0, h2);
            // NaN gives the calculator no usable guess, while 7.5 starts it halfway to the target;
            // both starts must reach the same precision at each pair of heights.
            for (double guess : {std::numeric_limits<double>::quiet_NaN(), 7.5}) {
                Point3d entry(guess, 0, 0);
                ASSERT_TRUE(calc.positionFromTarget(source, wedgeOf(2.33), 5.9, entry, target, Point3d::Zero()).isOk());
                expectSnell(source, entry, target, 2.33, 5.9);
            }
        }
    }
}
