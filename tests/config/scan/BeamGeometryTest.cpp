#include "config/scan/ScanBeamGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using zor::config::Scan;
namespace geometry = zor::config::beamgeometry;

namespace {

constexpr double o = geometry::polygonOffset;

// A beam in the plane of the beams from its exit point x at depth 0, angle theta, start and stop paths along it,
// with its two boundaries at the given x (on the surface) and angles.
Scan::InterExitPoint beam(double x, double theta, double start, double stop, double previousX, double previousAngle,
                          double nextX, double nextAngle)
{
    Scan::InterExitPoint r;
    r.leftExit = zor::math::Point3d(previousX, 0, 0);
    r.leftAngle = previousAngle;
    r.leftCos = std::cos(previousAngle);
    r.leftSin = std::sin(previousAngle);
    r.rightExit = zor::math::Point3d(nextX, 0, 0);
    r.rightAngle = nextAngle;
    r.rightCos = std::cos(nextAngle);
    r.rightSin = std::sin(nextAngle);
    r.startPoint = zor::math::Point3d(x + start * std::sin(theta), 0, start * std::cos(theta));
    r.stopPoint = zor::math::Point3d(x + stop * std::sin(theta), 0, stop * std::cos(theta));
    r.angle = theta;
    r.angleCos = std::cos(theta);
    r.angleSin = std::sin(theta);
    return r;
}

// Three straight beams at x = 0, 10, 20 (a linear scan) from 10 to 40 mm, or the same from right to left.
QVector<Scan::InterExitPoint> threeLinearBeams(bool rightToLeft)
{
    QVector<Scan::InterExitPoint> records;
    for (int i = 0; i < 3; ++i) {
        const double x = 10.0 * i;
        if (rightToLeft)
            records.prepend(beam(x, 0, 10, 40, x + 5, 0, x - 5, 0));
        else
            records.append(beam(x, 0, 10, 40, x - 5, 0, x + 5, 0));
    }
    return records;
}

void expectCorners(const QPolygonF& polygon, const QVector<QPointF>& corners, const char* what)
{
    ASSERT_EQ(polygon.size(), corners.size()) << what;
    for (int k = 0; k < corners.size(); ++k) {
        EXPECT_NEAR(polygon.at(k).x(), corners.at(k).x(), 1e-12) << what << " corner " << k;
        EXPECT_NEAR(polygon.at(k).y(), corners.at(k).y(), 1e-12) << what << " corner " << k;
    }
}

} // namespace

// A beam ends one bucket after its last sample: bucket k lies k buckets past its start.
TEST(BeamSamplesTest, bucketKLiesKBucketsPastTheStartOfEveryBeam)
{
    const QVector<Scan::InterExitPoint> one{beam(0, 0, 10, 40, -0.5, 0, 0.5, 0)};
    QVector<QPointF> samples;
    geometry::fillSamples(one, 4, samples);
    ASSERT_EQ(samples.size(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(samples.at(k).x(), 0) << k;
        EXPECT_DOUBLE_EQ(samples.at(k).y(), 10.0 + 7.5 * k) << k;
    }
    // Beam after beam, bucket count points each.
    const QVector<Scan::InterExitPoint> three = threeLinearBeams(false);
    geometry::fillSamples(three, 3, samples);
    ASSERT_EQ(samples.size(), 9);
    for (int b = 0; b < 3; ++b) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(samples.at(3 * b + k).x(), 10.0 * b) << b << "/" << k;
            EXPECT_DOUBLE_EQ(samples.at(3 * b + k).y(), 10 + 10.0 * k) << b << "/" << k;
        }
    }
}

TEST(BeamSamplesTest, noBucketGivesNoSampleAndOneBucketTheStartPoint)
{
    const QVector<Scan::InterExitPoint> records = threeLinearBeams(false);
    QVector<QPointF> samples{QPointF(1, 1), QPointF(2, 2)};
    geometry::fillSamples(records, 0, samples);
    EXPECT_TRUE(samples.isEmpty());
    // One bucket: each beam gives its start point.
    geometry::fillSamples(records, 1, samples);
    ASSERT_EQ(samples.size(), 3);
    for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(std::isfinite(samples.at(b).x()) && std::isfinite(samples.at(b).y())) << b;
        EXPECT_EQ(samples.at(b), QPointF(10.0 * b, 10)) << b;
    }
    geometry::fillSamples({}, 8, samples);
    EXPECT_TRUE(samples.isEmpty());
}

TEST(BeamSamplesTest, aShorterListIsRefilledWithoutStaleTail)
{
    const QVector<Scan::InterExitPoint> records = threeLinearBeams(false);
    QVector<QPointF> samples;
    geometry::fillSamples(records, 8, samples);
    const QVector<QPointF> shared = samples;
    geometry::fillSamples(records.mid(0, 1), 2, samples);
    ASSERT_EQ(samples.size(), 2);
    EXPECT_EQ(samples.at(0), QPointF(0, 10));
    EXPECT_EQ(samples.at(1), QPointF(0, 25));
    // A copy handed out before keeps its points.
    EXPECT_EQ(shared.size(), 24);
    EXPECT_EQ(shared.at(23), QPointF(20, 36.25));
}

TEST(BeamPolygonsTest, linearPolygonsReachTheOffsetBeyondTheirBoundariesAlongX)
{
    QVector<QPolygonF> polygons;
    ASSERT_TRUE(geometry::fillPolygons(threeLinearBeams(false), false, polygons));
    ASSERT_EQ(polygons.size(), 3);
    for (int b = 0; b < 3; ++b) {
        const double left = 10.0 * b - 5 - o;
        const double right = 10.0 * b + 5 + o;
        expectCorners(polygons.at(b), {{left, 10}, {left, 40}, {right, 40}, {right, 10}}, "left to right");
    }
}

TEST(BeamPolygonsTest, beamsRightToLeftStartOnTheirNextBoundarySide)
{
    QVector<QPolygonF> polygons;
    const QVector<Scan::InterExitPoint> records = threeLinearBeams(true);
    ASSERT_TRUE(geometry::fillPolygons(records, false, polygons));
    ASSERT_EQ(polygons.size(), 3);
    for (int b = 0; b < 3; ++b) {
        // Record b is the beam at x = 20 - 10 b; its next boundary lies at its left.
        const double x = 20.0 - 10 * b;
        ASSERT_DOUBLE_EQ(records.at(b).rightExit.x(), x - 5);
        expectCorners(polygons.at(b), {{x - 5 - o, 10}, {x - 5 - o, 40}, {x + 5 + o, 40}, {x + 5 + o, 10}},
                      "right to left");
    }
}

TEST(BeamPolygonsTest, sectorialPolygonsReachTheOffsetAcrossTheBeam)
{
    const double theta = 0.5;
    const double previous = 0.45;
    const double next = 0.55;
    QVector<QPolygonF> polygons;
    ASSERT_TRUE(geometry::fillPolygons({beam(0, theta, 10, 40, 0, previous, 0, next)}, true, polygons));
    ASSERT_EQ(polygons.size(), 1);
    // The boundary ray of angle a from the exit point crosses the line across the beam at path p at p / cos(a - t).
    const auto crossing = [&](double path, double a) {
        const double t = path / std::cos(a - theta);
        return QPointF(t * std::sin(a), t * std::cos(a));
    };
    const QPointF out1(-o * std::cos(theta), o * std::sin(theta));
    expectCorners(polygons.at(0),
                  {crossing(10, previous) + out1, crossing(40, previous) + out1, crossing(40, next) - out1,
                   crossing(10, next) - out1},
                  "sectorial");
}

TEST(BeamPolygonsTest, aBoundaryParallelToTheLineAcrossItsBeamFailsWithNoPolygon)
{
    QVector<Scan::InterExitPoint> records = threeLinearBeams(false);
    // The middle beam's next boundary at right angles to the beam.
    records[1].rightAngle = M_PI / 2;
    QVector<QPolygonF> polygons{QPolygonF({QPointF(1, 1)})};
    int failed = -1;
    EXPECT_FALSE(geometry::fillPolygons(records, false, polygons, &failed));
    EXPECT_TRUE(polygons.isEmpty());
    EXPECT_EQ(failed, 1);
    polygons.append(QPolygonF());
    EXPECT_TRUE(geometry::fillPolygons({}, true, polygons));
    EXPECT_TRUE(polygons.isEmpty());
}
