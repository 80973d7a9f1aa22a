/*
 * Casts rays through small sets of surfaces and compares the returned points with hand-computed
 * values or with the law of reflection. A caster takes a surface list and a thickness, gets its
 * ray through setRay, and cast then fills a vector of points and writes their number back into the
 * limit it was given. plateFaces and pipeFaces supply the usual scenes, and expectPhysicalPath
 * judges a path without knowing its points beforehand. The last two tests count live planes to pin
 * down ownership: dropped surfaces are deleted, copies get their own, and surfaces handed back
 * survive.
 */
#include "i3d/geometry/H3DRayCaster.h"

#include "i3d/geometry/Cylinder.h"
#include "i3d/geometry/Plane.h"
#include "i3d/geometry/ReboundRay.h"
#include "i3d/geometry/Sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace zor::i3d;
using zor::math::Point3f;

namespace {

// The length of one leg at 45 degrees through a plate 10 thick: from (0, 0, 0) to (10, -10, 0) is
// sqrt(100 + 100), about 14.142.
const float Root200 = std::sqrt(200.0f);

// A failure is reported at the lines in here, not at the caller's, so loops add SCOPED_TRACE to
// tell which point was meant.
void expectNear(const Point3f& actual, const Point3f& expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), eps);
    EXPECT_NEAR(actual.y(), expected.y(), eps);
    EXPECT_NEAR(actual.z(), expected.z(), eps);
}

// The faces at y = 0 and y = -thickness, with normals pointing at each other. The planes are raw
// allocations that the caster receiving them has to delete, so each call's result belongs to one
// caster.
QVector<Surface*> plateFaces(float thickness)
{
    return {new Plane(Point3f(0, 0, 0), Point3f(0, -1, 0)), new Plane(Point3f(0, -thickness, 0), Point3f(0, 1, 0))};
}

// The pipe of diameter 200 and wall 10, its axis along z, the outer wall through y = 0.
QVector<Surface*> pipeFaces()
{
    // The first point is the middle of the cylinder, not its end: with an axis vector of 1000 it
    // reaches from z = -500 to z = 500.
    auto* outer = new Cylinder(Point3f(0, -100, 0), Point3f(0, -100, 1000), 100);
    // When both crossings lie ahead, the outer wall reports the far one. The inner wall keeps the
    // default, so a ray coming through the wall thickness stops at its near side.
    outer->setFarIntersection(true);
    return {outer, new Cylinder(Point3f(0, -100, 0), Point3f(0, -100, 1000), 90)};
}

// Runs the caster with a limit of the caller's choice and checks that the count written back
// equals the number of points delivered. That count is also passed on through `count` when a
// pointer is given.
QVector<ReboundPoint> cast(const H3DRayCaster& caster, int limit, int* count = nullptr)
{
    QVector<ReboundPoint> out;
    int maxPoints = limit;
    caster.cast(maxPoints, out);
    EXPECT_EQ(maxPoints, out.size());
    if (count)
        *count = maxPoints;
    return out;
}

// A plane that counts the live instances of itself, to see what the caster deletes.
class CountedPlane : public Plane
{
public:
    CountedPlane(const Point3f& anchor, const Point3f& normal)
        : Plane(anchor, normal)
    {
        ++live;
    }
    // Copies must count as well: the destructor decrements for them too, so an uncounted copy
    // would hide a leaked plane.
    CountedPlane(const CountedPlane& other)
        : Plane(other)
    {
        ++live;
    }
    ~CountedPlane() override { --live; }
    // Without this override, a copy made through a Surface pointer would be a plain Plane and
    // escape the count.
    CountedPlane* clone() const override { return new CountedPlane(*this); }
    static int live;
};
int CountedPlane::live = 0;

class CountedPlaneTest : public ::testing::Test
{
protected:
    // The counter is static and outlives a test, so it is reset here to keep one test's leak from
    // failing the next.
    void SetUp() override { CountedPlane::live = 0; }
    // Runs after the test body has returned, when the casters local to it are already destroyed,
    // so a plane still counted here was leaked.
    void TearDown() override { EXPECT_EQ(CountedPlane::live, 0); }
    static CountedPlane* plane(float y) { return new CountedPlane(Point3f(0, y, 0), Point3f(0, 1, 0)); }
};

// Checks the physics of a path: the path is the running sum of the legs, every rebound lies on a face and keeps
// the tangential part of the direction while mirroring the normal part.
void expectPhysicalPath(const QVector<ReboundPoint>& path, const H3DRayCaster& caster, float onFace)
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_GE(path.size(), 2);
    EXPECT_EQ(path.first().path, 0);
    EXPECT_EQ(path.first().length, 0);
    for (int i = 1; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path[i].length, (path[i].point - path[i - 1].point).norm(), 1e-4);
        EXPECT_NEAR(path[i].path, path[i - 1].path + path[i].length, 1e-9);
    }
    // The first and last points are left out: they need not lie on a face, and each lacks a leg on
    // one side.
    for (int i = 1; i + 1 < path.size(); ++i) {
        SCOPED_TRACE(i);
        const Point3f& p = path[i].point;
        const Surface* face = nullptr;
        for (int s = 0; s < caster.surfaceCount(); ++s) {
            // A point lies on a face when projecting it there barely moves it. If several faces
            // qualify, the last one supplies the normal.
            if ((caster.surface(s)->project(p) - p).norm() < onFace)
                face = caster.surface(s);
        }
        ASSERT_NE(face, nullptr) << "rebound off every face";
        if (path[i + 1].length < 1)
            continue; // too short a leg to give a direction
        const Point3f n = face->normal(p);
        const Point3f in = (p - path[i - 1].point).normalized();
        const Point3f out = (path[i + 1].point - p).normalized();
        // Either orientation of the normal will do, since flipping n changes the sign on both
        // sides. For a plate ray at 45 degrees, in.n = -0.707 against the upward normal and out.n
        // = 0.707.
        EXPECT_NEAR(out.dot(n), -in.dot(n), 1e-5f);
        expectNear(out - out.dot(n) * n, in - in.dot(n) * n, 1e-5f);
    }
}

} // namespace

TEST(H3DRayCasterTest, plateRayRebouncesBetweenTheFacesUntilItsLengthIsUsed)
{
    H3DRayCaster caster(plateFaces(10), 10);
    caster.setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 100);
    int count = 0;
    const QVector<ReboundPoint> path = cast(caster, 31, &count);
    // Seven full legs use 7 * 14.142 = 98.995 of the 100, so the path has the start, seven
    // rebounds and an end point inside the plate: nine points.
    ASSERT_EQ(count, 9);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Even points lie on the face y = 0 and odd ones on y = -10, each 10 further along x.
        expectNear(path[i].point, Point3f(10.0f * i, i % 2 ? -10.0f : 0.0f, 0));
        EXPECT_NEAR(path[i].length, i == 0 ? 0 : Root200, 1e-4);
        EXPECT_NEAR(path[i].path, i * Root200, 1e-4);
    }
    // About 1.005 is left after the seventh rebound at (70, -10, 0). It goes upwards at 45
    // degrees, adding about 0.711 to both x and y.
    const float rest = 100 - 7 * Root200;
    expectNear(path[8].point, Point3f(70 + rest / std::sqrt(2.0f), -10 + rest / std::sqrt(2.0f), 0));
    EXPECT_NEAR(path[8].path, 100, 1e-4);
    expectPhysicalPath(path, caster, 1e-4f);
}

TEST(H3DRayCasterTest, pointLimitEndsThePathAtTheLastAllowedRebound)
{
    H3DRayCaster caster(plateFaces(10), 10);
    caster.setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 100);
    // A limit below 2 counts as 2.
    const struct
    {
        int limit;
        // Limits of 10 and 31 still give 9, because the length of 100 runs out first.
        int count;
    } cases[] = {{2, 2}, {1, 2}, {0, 2}, {-5, 2}, {5, 5}, {9, 9}, {10, 9}, {31, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        int count = 0;
        const QVector<ReboundPoint> path = cast(caster, c.limit, &count);
        ASSERT_EQ(count, c.count);
        expectNear(path[1].point, Point3f(10, -10, 0));
        // The last index is count - 1, so an odd count ends on the upper face: 5 points end at
        // (40, 0, 0), 2 points at (10, -10, 0). Nine points are excluded because that path ends
        // between the faces.
        if (c.count < 9)
            expectNear(path.last().point, Point3f(10.0f * (c.count - 1), c.count % 2 ? 0.0f : -10.0f, 0));
    }
}

TEST(H3DRayCasterTest, rayThatMeetsNothingEndsAtItsTargetOrItsLength)
{
    H3DRayCaster bare;
    // A plane the ray runs along, and one behind it.
    H3DRayCaster missed({new Plane(Point3f(0, 5, 0), Point3f(0, 1, 0)), new Plane(Point3f(-1, 0, 0), Point3f(1, 0, 0))},
                        0);
    for (H3DRayCaster* caster : {&bare, &missed}) {
        // The target lies 30 away, within the length of 100, so without a hit the path stops there
        // and 70 of the length goes unused.
        caster->setRay(Point3f(0, 0, 0), Point3f(30, 0, 0), 100);
        QVector<ReboundPoint> path = cast(*caster, 31);
        ASSERT_EQ(path.size(), 2);
        EXPECT_EQ(path[0].point, Point3f(0, 0, 0));
        EXPECT_EQ(path[1].point, Point3f(30, 0, 0));
        EXPECT_EQ(path[1].path, 30);
        EXPECT_EQ(path[1].length, 30);

        // Now the target lies beyond the length, so the path is cut at 100 on the way to it.
        caster->setRay(Point3f(0, 0, 0), Point3f(300, 0, 0), 100);
        path = cast(*caster, 31);
        ASSERT_EQ(path.size(), 2);
        expectNear(path[1].point, Point3f(100, 0, 0));
        EXPECT_NEAR(path[1].path, 100, 1e-4);
    }
}

TEST(H3DRayCasterTest, hitsNearerThanOneAreIgnored)
{
    // The first plane is 0.9 below the start and is passed over, so the first rebound is at y =
    // -5. On the way back that plane is 4.1 away and counts. The limit of 3 ends the path there.
    H3DRayCaster caster(
        {new Plane(Point3f(0, -0.9f, 0), Point3f(0, 1, 0)), new Plane(Point3f(0, -5, 0), Point3f(0, 1, 0))}, 0);
    caster.setRay(Point3f(0, 0, 0), Point3f(0, -50, 0), 100);
    const QVector<ReboundPoint> path = cast(caster, 3);
    ASSERT_EQ(path.size(), 3);
    expectNear(path[1].point, Point3f(0, -5, 0));
    // Going back up, the nearer face is more than 1 away.
    expectNear(path[2].point, Point3f(0, -0.9f, 0));
}

TEST(H3DRayCasterTest, atEqualDistanceTheEarlierSurfaceWins)
{
    // Both planes pass through (0, -5, 0); the flat one sends the ray back up, the tilted one sideways.
    const auto flat = [] { return new Plane(Point3f(0, -5, 0), Point3f(0, 1, 0)); };
    // The normal (1, 1, 0) turns the direction (0, -1, 0) into (1, 0, 0).
    const auto tilted = [] { return new Plane(Point3f(0, -5, 0), Point3f(1, 1, 0)); };
    H3DRayCaster flatFirst({flat(), tilted()}, 0);
    H3DRayCaster tiltedFirst({tilted(), flat()}, 0);
    for (H3DRayCaster* c : {&flatFirst, &tiltedFirst})
        c->setRay(Point3f(0, 0, 0), Point3f(0, -50, 0), 100);
    const QVector<ReboundPoint> up = cast(flatFirst, 31);
    const QVector<ReboundPoint> sideways = cast(tiltedFirst, 31);
    ASSERT_EQ(up.size(), 3);
    ASSERT_EQ(sideways.size(), 3);
    // Reaching y = -5 uses 5 of the 100. The remaining 95 lead up to y = 90 here, or to x = 95 off
    // the tilted plane.
    expectNear(up[2].point, Point3f(0, 90, 0));
    expectNear(sideways[2].point, Point3f(95, -5, 0));
}

TEST(H3DRayCasterTest, aCopyCastsTheSamePointsOnceGivenTheSameRay)
{
    H3DRayCaster pipe(pipeFaces(), 10);
    pipe.setHalfSkipCount(3);
    pipe.setRay(Point3f(0, 0, 5), Point3f(30, -60, 25), 900);
    H3DRayCaster copy(pipe);
    EXPECT_EQ(copy.thickness(), 10);
    EXPECT_EQ(copy.halfSkipCount(), 3);
    ASSERT_EQ(copy.surfaceCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The surfaces must be separate objects, as each caster deletes its own.
        EXPECT_NE(copy.surface(i), pipe.surface(i));
        EXPECT_EQ(copy.surface(i)->farIntersection(), pipe.surface(i)->farIntersection());
        // The casts are valid because pipeFaces puts nothing but cylinders into the list.
        EXPECT_EQ(static_cast<const Cylinder*>(copy.surface(i))->radius(),
                  static_cast<const Cylinder*>(pipe.surface(i))->radius());
    }
    // The ray is not copied.
    EXPECT_EQ(copy.ray().length, 0);
    copy.setRay(pipe.ray());

    // Starts with other faces and another thickness, so the checks below show that the assignment
    // replaced them. It already holds the pipe's ray and needs no setRay afterwards.
    H3DRayCaster assigned(plateFaces(25), 25);
    assigned.setRay(pipe.ray());
    assigned = pipe;
    EXPECT_EQ(assigned.thickness(), 10);
    EXPECT_EQ(assigned.ray().length, 900);

    const QVector<ReboundPoint> expected = cast(pipe, 101);
    // Makes sure that the comparison covers several rebounds and not just a start and an end.
    ASSERT_GT(expected.size(), 5);
    for (const H3DRayCaster* c : {&copy, &assigned}) {
        const QVector<ReboundPoint> path = cast(*c, 101);
        ASSERT_EQ(path.size(), expected.size());
        for (int i = 0; i < path.size(); ++i) {
            // Exact equality is intended: the same surfaces and the same ray must go through the
            // same arithmetic.
            EXPECT_EQ(path[i].point, expected[i].point);
            EXPECT_EQ(path[i].path, expected[i].path);
            EXPECT_EQ(path[i].length, expected[i].length);
        }
    }
}

TEST(H3DRayCasterTest, castFromKeepsThePartFromTheRayStartMeasuredFromThere)
{
    H3DRayCaster caster(plateFaces(10), 10);
    caster.setRay(Point3f(5, -5, 0), Point3f(10, -10, 0), 50);
    QVector<ReboundPoint> direct;
    int directCount = 31;
    caster.cast(directCount, direct);

    QVector<ReboundPoint> path;
    int count = 31;
    // The new start lies on the ray's line, half a leg (7.07) behind its old start (5, -5, 0). The
    // cast runs from there, but the points returned begin at the old start with path 0.
    caster.castFrom(Point3f(0, 0, 0), count, path);
    EXPECT_EQ(caster.ray().start, Point3f(0, 0, 0));
    // castFrom changes the caster's own ray: it now starts at the given point and is longer by the
    // distance added, 50 + 7.07, so it still ends at the same place.
    EXPECT_NEAR(caster.ray().length, 50 + Root200 / 2, 1e-4);
    EXPECT_EQ(caster.ray().target, Point3f(10, -10, 0));

    ASSERT_EQ(count, path.size());
    ASSERT_EQ(path.size(), direct.size());
    for (int i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(path[i].point, direct[i].point);
        EXPECT_NEAR(path[i].path, direct[i].path, 1e-4);
    }
    EXPECT_EQ(path[0].path, 0);
    EXPECT_NEAR(path.last().path, 50, 1e-4);
    expectPhysicalPath(path, caster, 1e-4f);
}

TEST(H3DRayCasterTest, castFromAtTheRayStartCastsTheSamePath)
{
    H3DRayCaster caster(plateFaces(10), 10);
    caster.setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 100);
    const QVector<ReboundPoint> direct = cast(caster, 31);
    QVector<ReboundPoint> path;
    int count = 31;
    caster.castFrom(Point3f(0, 0, 0), count, path);
    ASSERT_EQ(path.size(), direct.size());
    for (int i = 0; i < path.size(); ++i)
        expectNear(path[i].point, direct[i].point);
}

TEST(H3DRayCasterTest, randomPlateRaysObeyTheLawOfReflection)
{
    H3DRayCaster caster(plateFaces(10), 10);
    std::mt19937 random(102);
    // Measured from the downward normal and at most 1.4 radians, so a leg is no longer than 10 /
    // cos(1.4), about 59. A length of 300 therefore holds at least five legs and at most about
    // thirty, well below the limit of 101 points.
    std::uniform_real_distribution<float> angle(-1.4f, 1.4f);
    std::uniform_real_distribution<float> turn(0, 6.28f);
    for (int i = 0; i < 100; ++i) {
        const float a = angle(random);
        const float b = turn(random);
        const Point3f direction(std::sin(a) * std::cos(b), -std::cos(a), std::sin(a) * std::sin(b));
        // The target lies far beyond the length of 300, so it serves as a direction and the length
        // decides where the path ends.
        caster.setRay(Point3f(1, 0, 2), Point3f(1, 0, 2) + 1000 * direction, 300);
        const QVector<ReboundPoint> path = cast(caster, 101);
        EXPECT_NEAR(path.last().path, 300, 1e-3);
        expectPhysicalPath(path, caster, 1e-4f);
    }
}

TEST(H3DRayCasterTest, pipeRaysStayBetweenTheWalls)
{
    H3DRayCaster caster(pipeFaces(), 10);
    std::mt19937 random(120);
    std::uniform_real_distribution<float> angle(0.05f, 1.5f);
    std::uniform_real_distribution<float> turn(0, 6.28f);
    std::uniform_real_distribution<float> along(-50, 50);
    int rebounds = 0;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const float a = angle(random);
        const float b = turn(random);
        const Point3f start(0, 0, along(random));
        // The z part is scaled by 0.3, so this is not a unit vector. The target is at most one
        // unit from the start, yet the path runs on for 600 because the ray meets a wall.
        const Point3f direction(std::sin(a) * std::cos(b), -std::cos(a), 0.3f * std::sin(a) * std::sin(b));
        caster.setRay(start, start + direction, 600);
        const QVector<ReboundPoint> path = cast(caster, 101);
        rebounds += path.size() - 2;
        for (const ReboundPoint& p : path) {
            // The pipe's axis runs through x = 0, y = -100, hence the offset of 100. The slack of
            // 1e-3 below allows for float rounding.
            const float fromAxis = std::hypot(p.point.x(), p.point.y() + 100);
            EXPECT_GE(fromAxis, 90 - 1e-3f);
            EXPECT_LE(fromAxis, 100 + 1e-3f);
            // The caps at z = -500 and z = 500 bound the path lengthwise.
            EXPECT_LE(std::abs(p.point.z()), 500);
        }
        expectPhysicalPath(path, caster, 1e-3f);
    }
    // Guards against a run in which the rays barely rebound and the checks above would hold
    // trivially.
    EXPECT_GT(rebounds, 500);
}

TEST(H3DRayCasterTest, degenerateRaysGiveFinitePaths)
{
    H3DRayCaster plate(plateFaces(10), 10);
    H3DRayCaster bare;
    for (H3DRayCaster* caster : {&plate, &bare}) {
        // The first ray has a direction but no length; the second has a length but no direction,
        // since its target is its start. Normalising that zero vector could give NaN, which would
        // fail the comparisons below because NaN equals nothing.
        for (const Ray& ray :
             {Ray(Point3f(1, -2, 3), Point3f(5, -5, 5), 0), Ray(Point3f(1, -2, 3), Point3f(1, -2, 3), 10)}) {
            caster->setRay(ray);
            ReboundRay path;
            path.points = cast(*caster, 31);
            ASSERT_EQ(path.points.size(), 2);
            EXPECT_EQ(path.points[0].point, Point3f(1, -2, 3));
            EXPECT_EQ(path.points[1].point, Point3f(1, -2, 3));
            EXPECT_EQ(path.points[1].path, 0);
            // Looking up a position must also work on a path whose total length is 0.
            EXPECT_EQ(path.pointAt(0), Point3f(1, -2, 3));
        }
    }
}

TEST(H3DRayCasterTest, rayAlongACylinderAxisRebouncesBetweenTheCapCentres)
{
    // The cylinder is centred on the origin and spans z = -10 to 10. The ray hits the caps at
    // their centres, where no radial direction exists, so the normal there must run along the
    // axis.
    H3DRayCaster caster({new Cylinder(Point3f(0, 0, 0), Point3f(0, 0, 20), 5)}, 0);
    caster.setRay(Point3f(0, 0, 0), Point3f(0, 0, 1), 45);
    const QVector<ReboundPoint> path = cast(caster, 31);
    ASSERT_EQ(path.size(), 4);
    // The legs are 10, 20 and the remaining 15 of the length 45, which ends at -10 + 15 = 5.
    const float z[] = {0, 10, -10, 5};
    for (int i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(path[i].point.allFinite());
        expectNear(path[i].point, Point3f(0, 0, z[i]));
    }
    EXPECT_NEAR(path.last().path, 45, 1e-4);
}

TEST(H3DRayCasterTest, sphereFacesReflectTheRayBackInside)
{
    H3DRayCaster caster({new Sphere(Point3f(0, 0, 0), 10)}, 0);
    // From the centre the legs are 10 to the wall, 20 across and the remaining 5 back from x =
    // -10, ending at x = -5.
    caster.setRay(Point3f(0, 0, 0), Point3f(1, 0, 0), 35);
    const QVector<ReboundPoint> path = cast(caster, 31);
    ASSERT_EQ(path.size(), 4);
    expectNear(path[1].point, Point3f(10, 0, 0));
    expectNear(path[2].point, Point3f(-10, 0, 0));
    expectNear(path[3].point, Point3f(-5, 0, 0));
}

TEST(H3DRayCasterTest, halfSkipCountStartsAtZeroAndIsKept)
{
    H3DRayCaster caster;
    EXPECT_EQ(caster.halfSkipCount(), 0);
    EXPECT_EQ(caster.surfaceCount(), 0);
    EXPECT_EQ(caster.thickness(), 0);
    caster.setHalfSkipCount(4);
    // Replacing the surfaces sets the thickness but must leave the half skip count alone.
    caster.setSurfaces(plateFaces(10), 10);
    EXPECT_EQ(caster.halfSkipCount(), 4);
    EXPECT_EQ(caster.thickness(), 10);
    // Valid indices are 0 and 1; one past the end and a negative index both give null.
    EXPECT_EQ(caster.surface(2), nullptr);
    EXPECT_EQ(caster.surface(-1), nullptr);
}

TEST_F(CountedPlaneTest, theCasterDeletesItsSurfacesAndReplacedOnes)
{
    {
        H3DRayCaster caster({plane(0), plane(-10)}, 10);
        EXPECT_EQ(CountedPlane::live, 2);
        // The two old planes are deleted and the three new ones taken over.
        caster.setSurfaces({plane(1), plane(2), plane(3)}, 20);
        EXPECT_EQ(CountedPlane::live, 3);
        EXPECT_EQ(caster.thickness(), 20);
        H3DRayCaster copy(caster);
        // The copy holds three planes of its own next to the original three.
        EXPECT_EQ(CountedPlane::live, 6);
        // The copy's three planes go and one takes their place, leaving 3 + 1. The temporary is
        // destroyed at the end of this statement, so nothing it held may still be counted.
        copy = H3DRayCaster({plane(4)}, 1);
        EXPECT_EQ(CountedPlane::live, 4);
        EXPECT_EQ(copy.surfaceCount(), 1);
    }
    EXPECT_EQ(CountedPlane::live, 0);
}

TEST_F(CountedPlaneTest, surfacesHandedBackAreKeptAndNullOrRepeatedOnesSkipped)
{
    // The null entry is dropped, so the surfaces have indices 0 and 1 without a gap.
    H3DRayCaster caster({plane(0), nullptr, plane(-10)}, 10);
    ASSERT_EQ(caster.surfaceCount(), 2);
    caster.setRay(Point3f(0, 0, 0), Point3f(10, -10, 0), 100);
    const QVector<ReboundPoint> before = cast(caster, 31);

    const QVector<Surface*> own = caster.surfaces();
    // The caster receives the very pointers it already owns. Deleting the old list before checking
    // it against the new one would leave them dangling.
    caster.setSurfaces(own, 10);
    EXPECT_EQ(caster.surfaces(), own);
    EXPECT_EQ(CountedPlane::live, 2);

    const H3DRayCaster& same = caster;
    // Self-assignment must keep the same objects, not replace them with clones, so the pointers in
    // `own` stay valid.
    caster = same;
    EXPECT_EQ(caster.surfaces(), own);
    const QVector<ReboundPoint> after = cast(caster, 31);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].point, before[i].point);

    // Reordered, with one repeated and one new: the dropped one goes, the repeat is held once.
    CountedPlane* added = plane(-20);
    // own[0] is missing from the new list and gets deleted, so from here on that entry of `own`
    // dangles. Holding own[1] twice would delete it twice later.
    caster.setSurfaces({own[1], own[1], nullptr, added}, 20);
    EXPECT_EQ(caster.surfaces(), (QVector<Surface*>{own[1], added}));
    EXPECT_EQ(CountedPlane::live, 2);
}
