/*
 * Checks the path of a beam from a source inside a pipe to a target outside it, in a cross-section
 * with the pipe axis at the origin. A beam object is a function of an angle on the circle:
 * evaluate() gives the distance by which the ray misses the target, so its root is the real path,
 * and path() gives the geometry at that angle. The last test covers the helpers for surface
 * normals and signed angles.
 */
#include "flc/DirectBeam.h"
#include "flc/InnerReboundBeam.h"

#include "flc/Error.h"
#include "flc/SurfaceAngles.h"
#include "math/NumericUtilities.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::flc;
using zor::math::Point3d;
using zor::math::Vector2d;
using zor::math::Vector3d;

TEST(DirectBeamTest, radialPathThroughTheTopOfThePipe)
{
    // Source, surface and target lie on one vertical at radii 40, 50 and 60, so the ray at π/2
    // meets the surface head-on and each medium is crossed over a length of 10.
    const DirectBeam beam(50, Vector2d(0, 40), Vector2d(0, 60), 2.33 / 5.9, 5.9, 2.33);
    EXPECT_NEAR(beam.evaluate(M_PI / 2), 0, 1e-12);
    const BeamPath p = beam.path(M_PI / 2);
    EXPECT_NEAR((p.refractionPoint - Vector2d(0, 50)).norm(), 0, 1e-12);
    EXPECT_NEAR(p.sourcePathLength, 10, 1e-12);
    EXPECT_NEAR(p.incidenceAngle, 0, 1e-7);
    EXPECT_NEAR((p.markerPoint - Vector2d(5, 50)).norm(), 0, 1e-6);
    EXPECT_NEAR(p.sourceTime, 10 / 5.9, 1e-12);
    EXPECT_NEAR(p.targetTime, 10 / 2.33, 1e-12);
}

TEST(DirectBeamTest, rootOfTheMissDistanceIsASnellPath)
{
    const Vector2d source(10, 35), target(-20, 70);
    const double vP = 5.9, vW = 2.33;
    const DirectBeam beam(50, source, target, vW / vP, vP, vW);
    // The beam itself is the function handed to the root finder; the bracket around the top of the
    // pipe has to enclose a change of sign.
    const double phi = zor::math::findRootBrent(beam, M_PI / 2 - 0.5, M_PI / 2 + 0.5, 1e-12, 100);
    const Vector2d q = 50 * Vector2d(std::cos(phi), std::sin(phi));
    const Vector2d n = q.normalized();
    const Vector2d in = (q - source).normalized(), out = (target - q).normalized();
    // The cross product of two unit vectors is the sine of the angle between them, here against
    // the surface normal.
    const double sin1 = std::abs(in.x() * n.y() - in.y() * n.x());
    const double sin2 = std::abs(out.x() * n.y() - out.y() * n.x());
    EXPECT_NEAR(sin1 / vP, sin2 / vW, 1e-9);
}

TEST(DirectBeamTest, sourceOnTheSurfaceLeavesRadially)
{
    const DirectBeam beam(50, Vector2d(0, 49.99), Vector2d(0, 70), 0.4, 5.9, 2.33);
    EXPECT_NEAR(beam.evaluate(M_PI / 2), 0, 1e-12);
}

TEST(DirectBeamTest, impossibleRefractionThrowsCode28)
{
    // From (-30, 0) to (0, 50) the sine against the normal is 30 / 58.3 = 0.51. Times the ratio
    // 2.0 it exceeds 1, so no refracted ray exists.
    const DirectBeam beam(50, Vector2d(-30, 0), Vector2d(0, 70), 2.0, 2.33, 5.9);
    try {
        beam.evaluate(M_PI / 2);
        FAIL();
    } catch (Error::E code) {
        EXPECT_EQ(code, Error::BeamReflectedIntoPart);
    }
}

TEST(InnerReboundBeamTest, reboundPathReflectsOnTheInnerWall)
{
    // For this beam the angle picks the point on the inner wall. The source at 45 goes 5 down to
    // radius 40 and then 10 up to 50; the marker lies halfway along the second leg.
    const InnerReboundBeam beam(50, 40, Vector2d(0, 45), Vector2d(0, 70), 0.4, 5.9, 2.33);
    const BeamPath p = beam.path(M_PI / 2);
    EXPECT_NEAR((p.reboundPoint - Vector2d(0, 40)).norm(), 0, 1e-12);
    // Straight down onto the inner wall, straight back out through the top.
    EXPECT_NEAR((p.refractionPoint - Vector2d(0, 50)).norm(), 0, 1e-9);
    EXPECT_NEAR(p.sourcePathLength, 5 + 10, 1e-9);
    EXPECT_NEAR((p.markerPoint - Vector2d(0, 45)).norm(), 0, 1e-9);
}

TEST(SurfaceAnglesTest, normalsAndSignedAngles)
{
    // Surface 0 has a fixed normal, 1 and 4 use the negated difference of the points without its x
    // or y part, and an unknown number gives zero. The results are not unit vectors.
    EXPECT_EQ(surfaceNormal(Point3d(1, 2, 3), 0, Point3d(7, 8, 9)), Vector3d(0, 0, 1));
    EXPECT_EQ(surfaceNormal(Point3d(1, 2, 3), 1, Point3d(7, 8, 9)), Vector3d(0, -6, -6));
    EXPECT_EQ(surfaceNormal(Point3d(1, 2, 3), 4, Point3d(7, 8, 9)), Vector3d(-6, 0, -6));
    EXPECT_EQ(surfaceNormal(Point3d(1, 2, 3), 9, Point3d(7, 8, 9)), Vector3d::Zero());
    const Point3d entry(0, 0, 0);
    // The two points mirror each other in x, so the angles are equal in size and differ only in
    // sign.
    const double forward = signedAngleToNormal(entry, Point3d(1, 0, 1), 0, Point3d(0, 0, 100), Vector3d(0, -1, 0));
    const double backward = signedAngleToNormal(entry, Point3d(-1, 0, 1), 0, Point3d(0, 0, 100), Vector3d(0, -1, 0));
    EXPECT_NEAR(forward, M_PI / 4, 1e-12);
    EXPECT_NEAR(backward, -M_PI / 4, 1e-12);
    // Coinciding points have no direction; the angle is then 0 and not NaN.
    EXPECT_EQ(angleToAxis(Point3d(1, 1, 1), Vector3d(0, 0, 1), Point3d(1, 1, 1)), 0.0);
}
