/*
 * Pins the results of the free geometry functions with small cases that can be worked out by hand.
 * Besides ordinary values, the tests fix how each group reports a case without an answer: an
 * exception for impossible circles, an empty optional for missing intersections and total
 * reflection, an empty list for clipping, and -1 for a wall that is not reached. They also fix
 * orders that callers can rely on, such as ascending line parameters and clipped points in segment
 * direction. The two expectNear overloads compare coordinate by coordinate with an absolute
 * tolerance.
 */
#include "math/GeometryUtilities.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zor::math;

namespace {
constexpr double Deg = M_PI / 180.0;

void expectNear(const Vector2d& actual, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(actual.x(), x, eps);
    EXPECT_NEAR(actual.y(), y, eps);
}

void expectNear(const Point3d& actual, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(actual.x(), x, eps);
    EXPECT_NEAR(actual.y(), y, eps);
    EXPECT_NEAR(actual.z(), z, eps);
}
} // namespace

TEST(CircleGeometryTest, arcOfAChordAndCentreOfTwoPoints)
{
    // A chord of 20 on radius 10 is the full diameter, so the arc is half the circumference. A
    // slightly longer chord fits no such circle and throws.
    EXPECT_NEAR(circularLength(10, 20), 10 * M_PI, 1e-12);
    EXPECT_THROW(circularLength(10, 20.0001), std::runtime_error);
    expectNear(findCircleCenter(Point3d(0, 0, 0), Point3d(2, 0, 0), 1, Vector3d(0, 0, 5)), 1, 0, 0);
    // Half the distance is 1, so the centre sits sqrt(2² - 1²) = sqrt(3) off the midpoint. The
    // last vector picks the side; its length of 5 does not scale the offset.
    expectNear(findCircleCenter(Point3d(0, 0, 0), Point3d(2, 0, 0), 2, Vector3d(0, 0, 5)), 1, 0, std::sqrt(3.0));
    EXPECT_THROW(findCircleCenter(Point3d(0, 0, 0), Point3d(2, 0, 0), 0.99, Vector3d(0, 0, 1)), std::runtime_error);
}

TEST(RefractTest, obeysSnellsLawAndReportsTotalReflection)
{
    // The normal points against the incoming ray, which travels towards positive y.
    const Vector2d normal(0, -1);
    for (double angle : {0.0, 10.0, 30.0, 41.0}) {
        const Vector2d incident(std::sin(angle * Deg), 1.0 * std::cos(angle * Deg));
        const Vector2d in(incident.x(), incident.y());
        const OptionalPoint2d out = refract(in, normal, 1 / 1.5);
        ASSERT_TRUE(out.has_value());
        EXPECT_NEAR(out->norm(), 1.0, 1e-12);
        const double sin2 = out->x();
        // Snell's law with indices 1 and 1.5: the third argument of refract is the first index
        // over the second, and x is the sine of the angle because the vectors have unit length.
        EXPECT_NEAR(std::sin(angle * Deg) / 1.0, sin2 * 1.5, 1e-12);
        EXPECT_GT(out->y(), 0.0);
    }
    const Vector2d at30(std::sin(30 * Deg), std::cos(30 * Deg));
    EXPECT_NEAR(std::asin(refract(at30, normal, 1 / 1.5)->x()) / Deg, 19.4712, 1e-4);
    const Vector2d at60(std::sin(60 * Deg), std::cos(60 * Deg));
    // Going the other way, sin 60° × 1.5 = 1.299 exceeds 1, so there is no refracted ray.
    EXPECT_FALSE(refract(at60, normal, 1.5).has_value());
}

TEST(RefractTest, rexoliteIntoSteelShear)
{
    const Vector2d incident(std::sin(36.1 * Deg), std::cos(36.1 * Deg));
    // For sound the ratio is the velocity behind the interface over the one before it: sin 36.1° ×
    // 3.24 / 2.33 = 0.819, which is about 55°.
    const OptionalPoint2d out = refract(incident, Vector2d(0, -1), 3.24 / 2.33);
    ASSERT_TRUE(out.has_value());
    EXPECT_NEAR(std::asin(out->x()) / Deg, 55.0, 0.05);
}

TEST(LineIntersectionTest, linesAndSegments)
{
    expectNear(*intersectLines(Vector2d(0, 0), Vector2d(2, 2), Vector2d(0, 2), Vector2d(2, 0)), 1, 1);
    // Parallel lines have no single common point, so the optional stays empty.
    EXPECT_FALSE(intersectLines(Vector2d(0, 0), Vector2d(1, 1), Vector2d(0, 1), Vector2d(1, 2)).has_value());
    expectNear(*lineIntersection({0, 0, 4, 0}, {1, -1, 1, 1}), 1, 0);
    expectNear(*segmentIntersection(Vector2d(0, 0), Vector2d(2, 2), Vector2d(0, 2), Vector2d(2, 0)), 1, 1);
    // The infinite lines would cross at (1.5, 1.5), beyond the ends of both segments.
    EXPECT_FALSE(segmentIntersection(Vector2d(0, 0), Vector2d(1, 1), Vector2d(3, 0), Vector2d(2, 1)).has_value());
}

TEST(CircleIntersectionTest, lineParametersAscending)
{
    const Vector2d centre(0, 0);
    // With a unit direction the parameters are distances from the start: from x = -2 the circle is
    // met at x = -1 and x = 1, hence 1 and 3. A tangent gives one value instead of a doubled one,
    // and a start on the circle counts as 0.
    EXPECT_EQ(lineCircleIntersections(centre, 1, Vector2d(-2, 0), Vector2d(1, 0)), QVector<double>({1, 3}));
    EXPECT_EQ(lineCircleIntersections(centre, 1, Vector2d(-2, 1), Vector2d(1, 0)), QVector<double>({2}));
    EXPECT_EQ(lineCircleIntersections(centre, 1, Vector2d(-1, 0), Vector2d(1, 0)), QVector<double>({0, 2}));
    EXPECT_TRUE(lineCircleIntersections(centre, 1, Vector2d(-2, 1.5), Vector2d(1, 0)).isEmpty());
    expectNear(*rayCircleIntersection(centre, 1, Vector2d(0, 0), Vector2d(0, 1)), 0, 1);
    // Both crossings lie behind the start, at parameters -3 and -1, and a ray ignores those.
    EXPECT_FALSE(rayCircleIntersection(centre, 1, Vector2d(2, 0), Vector2d(1, 0)).has_value());
    // The segment ends at the centre, so the second crossing of its line at x = 1 is left out.
    const PointList2d points = segmentCircleIntersections(centre, 1, Vector2d(-2, 0), Vector2d(0, 0));
    ASSERT_EQ(points.size(), 1);
    expectNear(points[0], -1, 0);
}

TEST(RectangleClippingTest, keepsTheVisiblePartInSegmentDirection)
{
    const Vector2d min(0, 0), max(1, 1);
    PointList2d points = segmentRectangleIntersections(Vector2d(-1, 0.5), Vector2d(2, 0.5), min, max);
    ASSERT_EQ(points.size(), 2);
    expectNear(points[0], 0, 0.5);
    expectNear(points[1], 1, 0.5);
    // A segment that lies wholly inside comes back as its own two end points.
    points = segmentRectangleIntersections(Vector2d(0.2, 0.2), Vector2d(0.8, 0.7), min, max);
    ASSERT_EQ(points.size(), 2);
    expectNear(points[0], 0.2, 0.2);
    expectNear(points[1], 0.8, 0.7);
    EXPECT_TRUE(segmentRectangleIntersections(Vector2d(2, 0), Vector2d(3, 1), min, max).isEmpty());
}

TEST(PipeInnerWallDistanceTest, projectsThePathOnTheEntryRadius)
{
    struct Case
    {
        double thickness, angleDeg, radius, expected;
    };
    // At 30° the path to the inner wall is 86.6025 - sqrt(90² - 50²) = 11.7694, and its projection
    // on the entry radius is 11.7694 × cos 30° = 10.1926. With thickness 50 the beam passes the
    // centre at 70.7, outside the inner radius of 50, which gives -1. At 120° the line would still
    // cut the inner circle, since 86.6 is below 90, but the result is -1 as well.
    for (const Case& c : {Case{10, 0, 100, 10}, Case{10, 30, 100, 10.1926}, Case{10, -30, 100, 10.1926},
                          Case{10, 60, 100, 12.7526}, Case{50, 45, 100, -1}, Case{10, 120, 100, -1}})
        EXPECT_NEAR(pipeInnerWallDistance(c.thickness, c.angleDeg * Deg, c.radius), c.expected, 1e-4) << c.angleDeg;
}

TEST(RotationTest, rotationsAreRightHanded)
{
    // A quarter turn takes x to y about z, y to z about x, and z to x about y. The point is
    // changed in place, so it is set anew before each turn.
    Point3d p(1, 0, 0);
    rotateZ(p, M_PI / 2);
    expectNear(p, 0, 1, 0);
    p = Point3d(0, 1, 0);
    rotateX(p, M_PI / 2);
    expectNear(p, 0, 0, 1);
    p = Point3d(0, 0, 1);
    rotateY(p, M_PI / 2);
    expectNear(p, 1, 0, 0);
    Point3f f(0, 0, 1);
    rotateY(f, M_PI / 2);
    EXPECT_NEAR(f.x(), 1.0f, 1e-6f);
}

TEST(AngleTest, anglesAndArcs)
{
    EXPECT_NEAR(angleBetween(Vector3d(1, 0, 0), Vector3d(0, 1, 0)), M_PI / 2, 1e-12);
    // Nearly parallel vectors must give 0; a NaN from a cosine rounded past 1 would fail here.
    EXPECT_NEAR(angleBetween(Vector3d(1, 1e-17, 0), Vector3d(1, 0, 0)), 0, 1e-12);
    EXPECT_NEAR(signedArcLength(Vector3d(1, 0, 0), Vector3d(0, 1, 0)), M_PI / 2, 1e-12);
    EXPECT_NEAR(signedArcLength(Vector3d(1, 0, 0), Vector3d(0, -1, 0)), -M_PI / 2, 1e-12);
    // The length of the first vector is the radius: 2 × π/2 = π. The second one contributes its
    // direction alone.
    EXPECT_NEAR(signedArcLength(Vector3d(2, 0, 0), Vector3d(0, 1, 0)), M_PI, 1e-12);
    EXPECT_NEAR(arcLengthAround(Vector2d(1, 1), Vector2d(2, 1), Vector2d(1, 2)), M_PI / 2, 1e-12);
}

TEST(PolygonTest, hullAreaAndBox)
{
    const PointList2d square{Vector2d(0, 0), Vector2d(1, 0), Vector2d(1, 1), Vector2d(0, 1), Vector2d(0.5, 0.5)};
    const PointList2d hull = convexHull(square);
    // The inner point is dropped and the first corner is repeated at the end to close the ring, so
    // four corners give five points. For the same reason two points give three, while a single
    // point stays alone.
    ASSERT_EQ(hull.size(), 5);
    expectNear(hull[0], 0, 0);
    expectNear(hull[1], 1, 0);
    expectNear(hull[2], 1, 1);
    expectNear(hull[3], 0, 1);
    expectNear(hull[4], 0, 0);
    EXPECT_DOUBLE_EQ(polygonArea(hull), 1.0);
    EXPECT_EQ(convexHull({Vector2d(1, 2)}).size(), 1);
    EXPECT_EQ(convexHull({Vector2d(1, 2), Vector2d(0, 0)}).size(), 3);

    const BoundingBox2d empty = boundingBox({});
    EXPECT_FALSE(empty.isValid());
    // Width -1 marks the empty box, which keeps it apart from the valid box of one point with
    // width 0.
    EXPECT_EQ(empty.width, -1);
    const BoundingBox2d one = boundingBox({Vector2d(3, 4)});
    EXPECT_TRUE(one.isValid());
    EXPECT_EQ(one.width, 0);
    const BoundingBox2d box = boundingBox({Vector2d(3, 4), Vector2d(1, 6), Vector2d(5, 5)});
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.y, 4);
    EXPECT_EQ(box.width, 4);
    EXPECT_EQ(box.height, 2);
}

TEST(SlopeTest, verticalIsPositiveInfinity)
{
    EXPECT_EQ(slope(Vector2d(0, 0), Vector2d(0, 1)), std::numeric_limits<double>::infinity());
    // Swapping the points does not turn the result into negative infinity.
    EXPECT_EQ(slope(Vector2d(0, 1), Vector2d(0, 0)), std::numeric_limits<double>::infinity());
    // Both x values come first, then both y values: (1 - 0) / (2 - 0) = 0.5. Coinciding points
    // give 0 / 0, hence NaN.
    EXPECT_DOUBLE_EQ(slope(0, 2, 0, 1), 0.5);
    EXPECT_TRUE(std::isnan(slope(1, 1, 1, 1)));
}

TEST(SinglePrecisionTest, pointsTowardsAndOnSegments)
{
    const Point3f p = pointTowards3f(Point3f(0, 0, 0), Point3f(10, 0, 0), 2.5);
    EXPECT_FLOAT_EQ(p.x(), 2.5f);
    // Coinciding points define no direction, so the start is returned unchanged whatever the
    // distance.
    EXPECT_EQ(pointTowards3f(Point3f(1, 2, 3), Point3f(1, 2, 3), 5.0), Point3f(1, 2, 3));
    EXPECT_EQ(pointTowards3f(Point3f(1, 2, 3), Point3f(1, 2, 3), 5.0f), Point3f(1, 2, 3));
    // The foot of the perpendicular is at x = 5, past the end of the segment, so the result is
    // held at the end point.
    const Point3f q = closestPointOnSegment3f(Point3f(5, 3, 0), Point3f(0, 0, 0), Point3f(4, 0, 0));
    EXPECT_FLOAT_EQ(q.x(), 4.0f);
    EXPECT_FLOAT_EQ(q.y(), 0.0f);
}

TEST(NearFieldFactorTest, squareApertureFactor)
{
    EXPECT_NEAR(rectangularNearFieldFactor(1.0), 1.3701, 1e-12);
}

TEST(DebugPrintTest, pointIsWrittenAsQuotedText)
{
    QString text;
    QDebug(&text) << Point3d(1.5, -2, 1234567.0);
    // Numbers carry six significant digits, so 1234567 is shortened. The space after the closing
    // quote is the separator QDebug adds itself.
    EXPECT_EQ(text, "\"1.5, -2, 1.23457e+06\" ");
}

TEST(VariantTest, unalignedFormsTravelInAVariant)
{
    const UnalignedPoint3d p(1, 2, 3);
    const QVariant v = QVariant::fromValue(p);
    EXPECT_EQ(v.value<UnalignedPoint3d>(), p);
}
