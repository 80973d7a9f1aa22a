/*
 * Checks how Plane, Sphere and Cylinder intersect, project, give normals and clone. An
 * intersection takes a start and a target, returns the distance from the start and writes the hit
 * point to its last argument; a miss returns infinity and leaves that argument alone. The plane
 * accepts hits only up to the target, while the sphere uses the target just for the direction.
 * Tables of segments with known distances drive the intersection tests, and random points test
 * projection.
 */
#include "i3d/geometry/Cylinder.h"
#include "i3d/geometry/Plane.h"
#include "i3d/geometry/Sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace zor::i3d;
using zor::math::Point3f;

namespace {

// Put into the hit point before a call. It lies on neither the tested plane nor the tested sphere,
// so a write on a miss is noticed.
const Point3f Untouched(-7, -7, -7);

void expectSurfacePointNear(const Point3f& actual, const Point3f& expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), eps);
    EXPECT_NEAR(actual.y(), expected.y(), eps);
    EXPECT_NEAR(actual.z(), expected.z(), eps);
}

struct SegmentCase
{
    // Printed with a failure, to tell which row of the table broke.
    const char* what;
    Point3f from;
    Point3f to;
    float distance; // infinity: no hit
};

} // namespace

TEST(PlaneTest, isMetOnlyInsideTheSegmentAndNeverWhenParallel)
{
    const Plane plane(Point3f(0, 0, 0), Point3f(0, -1, 0));
    const float none = Surface::noHit;
    // Both ends of the segment count as inside: ending on the plane gives 5 (a 3-4-5 triangle) and
    // starting on it gives 0. A segment lying in the plane has no single hit point and counts as a
    // miss.
    const SegmentCase cases[] = {
        {"crossing", Point3f(1, 5, 2), Point3f(1, -5, 2), 5},
        {"ending on it", Point3f(0, 3, 0), Point3f(4, 0, 0), 5},
        {"starting on it", Point3f(2, 0, 0), Point3f(2, -3, 0), 0},
        {"stopping short", Point3f(0, 5, 0), Point3f(0, 1, 0), none},
        {"moving away", Point3f(0, -1, 0), Point3f(0, -5, 0), none},
        {"parallel", Point3f(0, 5, 0), Point3f(10, 5, 0), none},
        {"parallel inside it", Point3f(0, 0, 0), Point3f(10, 0, 0), none},
        {"no direction", Point3f(0, 3, 0), Point3f(0, 3, 0), none},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        Point3f hit = Untouched;
        const float d = plane.intersect(c.from, c.to, hit);
        if (std::isinf(c.distance)) {
            // std::isinf also accepts minus infinity, which would pass for the nearest hit when
            // distances are compared, so the sign is checked too.
            EXPECT_TRUE(std::isinf(d) && d > 0);
            EXPECT_EQ(hit, Untouched);
        } else {
            EXPECT_NEAR(d, c.distance, 1e-5f);
            // The plane is y = 0, so y alone tells whether the hit lies on it; the next check ties
            // the hit to the returned distance.
            EXPECT_NEAR(hit.y(), 0.0f, 1e-6f);
            EXPECT_NEAR((hit - c.from).norm(), d, 1e-5f);
        }
    }
}

TEST(PlaneTest, normalAndReferencePointIgnoreThePointAndTheNormalIsUnit)
{
    // The normal is passed with length 4 to show that the plane scales it to 1.
    const Plane plane(Point3f(1, 2, 3), Point3f(0, 0, 4));
    EXPECT_EQ(plane.unitNormal(), Point3f(0, 0, 1));
    for (const Point3f& p : {Point3f(0, 0, 0), Point3f(100, -5, 3), Point3f(1, 2, 3)}) {
        EXPECT_EQ(plane.normal(p), Point3f(0, 0, 1));
        EXPECT_EQ(plane.referencePoint(p), Point3f(1, 2, 3));
    }
}

TEST(SphereTest, meetsAheadOfTheStartWhereverTheTargetLies)
{
    Sphere sphere(Point3f(0, 0, 0), 5);
    const float none = Surface::noHit;
    // The first target stops 4 short of the sphere and still gives a hit at 5, as it sets only the
    // direction. From (3, 0, 0) straight up in y the wall is sqrt(25 - 9) = 4 away.
    const SegmentCase cases[] = {
        {"outside, towards it", Point3f(-10, 0, 0), Point3f(-9, 0, 0), 5},
        {"outside, away from it", Point3f(-10, 0, 0), Point3f(-11, 0, 0), none},
        {"outside, missing it", Point3f(-10, 6, 0), Point3f(0, 6, 0), none},
        {"inside", Point3f(0, 0, 0), Point3f(0, 1, 0), 5},
        {"inside, off centre", Point3f(3, 0, 0), Point3f(3, 1, 0), 4},
        {"no direction", Point3f(-10, 0, 0), Point3f(-10, 0, 0), none},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        Point3f hit = Untouched;
        const float d = sphere.intersect(c.from, c.to, hit);
        if (std::isinf(c.distance)) {
            EXPECT_TRUE(std::isinf(d));
            EXPECT_EQ(hit, Untouched);
        } else {
            EXPECT_NEAR(d, c.distance, 1e-5f);
            EXPECT_NEAR(hit.norm(), 5.0f, 1e-5f);
        }
    }
}

TEST(SphereTest, farIntersectionTakesTheFarSideAndNothingBehindTheStart)
{
    Sphere sphere(Point3f(0, 0, 0), 5);
    sphere.setFarIntersection(true);
    Point3f hit = Untouched;
    // From x = -10 the line meets the sphere at 5 and at 15; the far setting picks 15, at x = 5.
    EXPECT_NEAR(sphere.intersect(Point3f(-10, 0, 0), Point3f(-9, 0, 0), hit), 15.0f, 1e-5f);
    expectSurfacePointNear(hit, Point3f(5, 0, 0));
    // From inside, the farther of the two points lies behind the start.
    hit = Untouched;
    // From x = 1 the two points lie 4 ahead and 6 behind. The one behind is not a hit, and the
    // call does not fall back to the one ahead.
    EXPECT_TRUE(std::isinf(sphere.intersect(Point3f(1, 0, 0), Point3f(2, 0, 0), hit)));
    EXPECT_EQ(hit, Untouched);
}

TEST(SphereTest, normalPointsAwayFromTheCentreAndProjectKeepsThePoint)
{
    const Sphere sphere(Point3f(1, 1, 1), 2);
    // The point is 3 from the centre of a sphere of radius 2: the normal has unit length off the
    // surface as well.
    expectSurfacePointNear(sphere.normal(Point3f(1, 4, 1)), Point3f(0, 1, 0), 1e-6f);
    EXPECT_EQ(sphere.project(Point3f(9, 8, 7)), Point3f(9, 8, 7));
    EXPECT_EQ(sphere.referencePoint(Point3f(9, 8, 7)), Point3f(1, 1, 1));
    // At the centre there is no direction to normalise; the result must still be finite, not NaN.
    EXPECT_TRUE(sphere.normal(Point3f(1, 1, 1)).allFinite());
}

TEST(SurfaceCloneTest, keepsTheGeometryAndOnlyACylinderKeepsFarIntersection)
{
    Plane plane(Point3f(1, 2, 3), Point3f(0, 1, 0));
    Sphere sphere(Point3f(4, 5, 6), 7);
    Cylinder cylinder(Point3f(0, -100, 0), Point3f(0, -100, 1000), 100);
    // Switched on for all three, so that a clone with the setting off can only have lost it in
    // clone().
    for (Surface* s : {static_cast<Surface*>(&plane), static_cast<Surface*>(&sphere), static_cast<Surface*>(&cylinder)})
        s->setFarIntersection(true);

    const std::unique_ptr<Plane> p(plane.clone());
    EXPECT_EQ(p->anchor(), plane.anchor());
    EXPECT_EQ(p->unitNormal(), plane.unitNormal());
    EXPECT_FALSE(p->farIntersection());

    const std::unique_ptr<Sphere> s(sphere.clone());
    EXPECT_EQ(s->centre(), sphere.centre());
    EXPECT_EQ(s->radius(), sphere.radius());
    EXPECT_FALSE(s->farIntersection());

    const std::unique_ptr<Cylinder> c(cylinder.clone());
    EXPECT_EQ(c->axisOrigin(), cylinder.axisOrigin());
    EXPECT_EQ(c->axisEnd(), cylinder.axisEnd());
    EXPECT_EQ(c->radius(), cylinder.radius());
    EXPECT_TRUE(c->farIntersection());
    // The clone takes over the current setting; it does not simply switch it on.
    cylinder.setFarIntersection(false);
    EXPECT_FALSE(std::unique_ptr<Surface>(cylinder.clone())->farIntersection());
}

TEST(ProjectTest, planeGivesTheFootCylinderTheNearestWallPointSphereThePoint)
{
    const Plane top(Point3f(0, 0, 0), Point3f(0, -1, 0));
    const Point3f p(3, -4, 2);
    const Point3f foot = top.project(p);
    EXPECT_EQ(foot, Point3f(3, 0, 2));
    EXPECT_FLOAT_EQ((p - foot).norm(), 4.0f);

    // The axis runs along z at y = -100 with radius 100, so the wall touches the plane y = 0 from
    // below.
    const Cylinder pipe(Point3f(0, -100, 0), Point3f(0, -100, 1000), 100);
    expectSurfacePointNear(pipe.project(Point3f(0, -50, 20)), Point3f(0, 0, 20));
    // z = -7 lies before the axis origin and is kept: the axis counts as an endless line, not as
    // the stretch between its two points.
    expectSurfacePointNear(pipe.project(Point3f(300, -100, -7)), Point3f(100, -100, -7));
    expectSurfacePointNear(pipe.referencePoint(Point3f(300, -100, -7)), Point3f(0, -100, -7));

    const Sphere ball(Point3f(0, 0, 0), 3);
    EXPECT_EQ(ball.project(p), p);
}

TEST(ProjectTest, randomPointsProjectOntoTheirSurface)
{
    // A fixed seed, so that the same random numbers come on each run and a failure can be
    // repeated.
    std::mt19937 random(19);
    std::uniform_real_distribution<float> coordinate(-200, 200);
    const Plane plane(Point3f(3, -2, 5), Point3f(1, 2, -2));
    const Cylinder cylinder(Point3f(5, -3, 2), Point3f(-40, 60, 30), 25);
    for (int i = 0; i < 500; ++i) {
        const Point3f p(coordinate(random), coordinate(random), coordinate(random));
        const Point3f onPlane = plane.project(p);
        // The scalar product with the unit normal is the distance from the plane, which must
        // vanish.
        EXPECT_NEAR(plane.unitNormal().dot(onPlane - plane.anchor()), 0.0f, 1e-4f);
        const Point3f onWall = cylinder.project(p);
        EXPECT_NEAR((onWall - cylinder.referencePoint(onWall)).norm(), 25.0f, 1e-4f);
        // The nearest wall point lies on the line from the axis through p.
        EXPECT_NEAR((onWall - p).norm(), std::abs((p - cylinder.referencePoint(p)).norm() - 25.0f), 1e-3f);
    }
}

TEST(ProjectTest, aPointOnACylinderAxisProjectsOntoTheWall)
{
    const Cylinder cylinder(Point3f(0, 0, 0), Point3f(0, 0, 20), 5);
    // On the axis no radial direction is nearer than another, so the test accepts any point at
    // radius 5 that keeps its z.
    const Point3f onWall = cylinder.project(Point3f(0, 0, 3));
    ASSERT_TRUE(onWall.allFinite());
    EXPECT_NEAR(Point3f(onWall.x(), onWall.y(), 0).norm(), 5.0f, 1e-6f);
    EXPECT_FLOAT_EQ(onWall.z(), 3.0f);
}
