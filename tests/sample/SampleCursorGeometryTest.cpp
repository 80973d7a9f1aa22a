#include "sample/SampleMaker.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/view/OneScanView.h"

#include <QDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace zor;
using config::test::OpenFile;
using param::Transaction;

namespace {

// The recorded sample with one view model of its scan, on which session cursors find their beams.
class SampleCursorGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString data = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
        ASSERT_TRUE(QFile::exists(data)) << data.toStdString();
        open.file->load(data, true);
        Transaction guard;
        scan = static_cast<config::Scan*>(open.file->config().scans()[0]);
        view = new session::test::OneScanView(&session().views, QStringLiteral("view1"), scan);
    }
    void TearDown() override
    {
        Transaction guard;
        while (!session().cursors.children().isEmpty())
            session().cursors.removeChild();
        delete view;
    }

    session::Session& session() const { return static_cast<session::Session&>(open.file->session()); }

    session::CursorPos* newPoint(const QString& name)
    {
        Transaction guard;
        auto* cursor = new session::Cursor(&session().cursors, name, -1, enums::CursorType::CARTESIAN,
                                           cursor::MoveProperties(), QStringLiteral("view1"));
        return cursor->point[0u];
    }

    int sampleAt(double path) const
    {
        Transaction guard;
        return int(std::lround(config::SoundPath::of(*scan).bucketOfPath(path)));
    }

    const OpenFile open{QStringLiteral("sampleCursors"), QString()};
    config::Scan* scan = nullptr;
    session::test::OneScanView* view = nullptr;
};

} // namespace

// The views draw the beams from the scan's exit and sample points, the cursors stand at their scan coordinates:
// both must be one frame, or a cursor on an echo is drawn beside it.
TEST_F(SampleCursorGeometryTest, theBeamsSamplePointsAndTheCursorsLieInOneFrame)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    const int buckets = int(scan->bucketsPerBeam.get().value());
    const QVector<QPointF> samples = scan->samplePoints.get();
    const QVector<config::Scan::InterExitPoint> exits = scan->interExitPointList.get();
    ASSERT_EQ(samples.size(), 31 * buckets);
    ASSERT_EQ(exits.size(), 31);
    // The sample points are spaced over (buckets - 1) steps, the cursors by the digitiser: a bucket apart at most.
    const double bucketMm = config::SoundPath::of(*scan).perBucket();
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().at(0);
    const struct
    {
        int law;
        int sample;
    } cases[] = {{hole.beam, sampleAt(hole.pathMm)}, {0, 0}, {6, sampleAt(14.0)}, {30, buckets / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "beam " << c.law << " sample " << c.sample);
        point->calculateFromUTPos(c.sample, c.law);
        ASSERT_TRUE(point->isPositionValid());
        const QPointF drawn = samples.at(c.law * buckets + c.sample);
        EXPECT_NEAR(point->scanCoordinate(0), drawn.x(), bucketMm);
        EXPECT_NEAR(point->scanCoordinate(2), drawn.y(), bucketMm);
        // The beam's start point is the cursor's place at the start of the sound path.
        point->calculateFromUTPos(0, c.law);
        EXPECT_NEAR(point->scanCoordinate(0), exits.at(c.law).startPoint.x(), 1e-3);
        EXPECT_NEAR(point->scanCoordinate(2), exits.at(c.law).startPoint.z(), 1e-3);
        // And the drawn sample, taken as a place, is that beam and sample again.
        point->calculateFromPhysPos(drawn.x(), 0.0, drawn.y());
        EXPECT_EQ(point->focalLaw(), c.law);
        EXPECT_NEAR(point->sample(), c.sample, 1);
    }
}

// On beam 20 (60 degrees, its exit on the surface): every axis a user moves a point along gives the whole point.
TEST_F(SampleCursorGeometryTest, aPointMovedAlongAnyAxisIsRecomputedWhole)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    ASSERT_NEAR(scan->focalLawList.get().at(20).rx.refractedAngleDeg, 60.0, 1e-6);
    const double exitX = scan->interExitPointList.get().at(20).startPoint.x() -
                         scan->startPath.get().value() * std::sin(60.0 * M_PI / 180.0);
    point->calculateFromUTPos(sampleAt(8.0), 20);
    ASSERT_NEAR(point->scanCoordinate(2), 4.0, 0.05);
    const cursor::Axis zAxis(enums::Axis::Z);
    const cursor::Axis pathAxis(enums::Axis::METAL_PATH);
    const cursor::Axis lawAxis(enums::Axis::FOCAL_LAW);
    const cursor::Axis xAxis(enums::Axis::X);
    const double sin60 = std::sin(60.0 * M_PI / 180.0);

    zAxis.setValue(point, 4.0);
    zAxis.setValue(point, 6.0);
    EXPECT_EQ(point->focalLaw(), 20);
    EXPECT_NEAR(point->metalPathLeaf().get().value(), 12.0, 0.01);
    EXPECT_EQ(point->sampleLeaf().get().value(), sampleAt(12.0));
    EXPECT_NEAR(point->trueDepthValue.get().value(), 6.0, 0.01);
    EXPECT_NEAR(point->scanPos.xScan.get().value(), exitX + 12.0 * sin60, 0.01);

    pathAxis.setValue(point, 16.0);
    EXPECT_NEAR(point->trueDepthValue.get().value(), 8.0, 0.01);
    EXPECT_NEAR(point->scanPos.zScan.get().value(), 8.0, 0.01);
    EXPECT_EQ(point->sampleLeaf().get().value(), sampleAt(16.0));

    // Another beam keeps the sound path.
    lawAxis.setValue(point, 10.0);
    EXPECT_NEAR(point->metalPathLeaf().get().value(), 16.0, 0.01);
    EXPECT_NEAR(point->angle.get().value(), 50.0, 1e-6);
    EXPECT_NEAR(point->scanPos.zScan.get().value(), 16.0 * std::cos(50.0 * M_PI / 180.0), 0.02);

    // A sample is its sound path.
    point->sampleLeaf().setValue(datatype::IntegerIndex(sampleAt(10.0)));
    EXPECT_NEAR(point->metalPathLeaf().get().value(), 10.0, 0.05);
    EXPECT_NEAR(point->scanPos.zScan.get().value(), 10.0 * std::cos(50.0 * M_PI / 180.0), 0.05);

    // Across the beams at the same depth: the beam under the new X.
    const double depth = point->scanCoordinate(2);
    const double x = exitX + depth * std::tan(60.0 * M_PI / 180.0);
    xAxis.setValue(point, x);
    EXPECT_EQ(point->focalLaw(), 20);
    EXPECT_NEAR(point->scanPos.zScan.get().value(), depth, 0.05);
    EXPECT_NEAR(point->metalPathLeaf().get().value(), depth / std::cos(60.0 * M_PI / 180.0), 0.05);
}

TEST_F(SampleCursorGeometryTest, pointsLinkedAlongTheMetalPathMoveTogether)
{
    session::CursorPos* a = newPoint(QStringLiteral("c1"));
    session::CursorPos* b = newPoint(QStringLiteral("c2"));
    Transaction guard;
    a->calculateFromUTPos(sampleAt(8.0), 20);
    b->calculateFromUTPos(sampleAt(8.0), 20);
    const cursor::Axis pathAxis(enums::Axis::METAL_PATH);
    pathAxis.link(a, b);
    pathAxis.setValue(a, 16.0);
    EXPECT_NEAR(b->metalPathLeaf().get().value(), 16.0, 0.01);
    EXPECT_NEAR(b->trueDepthValue.get().value(), 8.0, 0.01);
    EXPECT_EQ(b->sampleLeaf().get().value(), sampleAt(16.0));
    pathAxis.setValue(b, 12.0);
    EXPECT_NEAR(a->metalPathLeaf().get().value(), 12.0, 0.01);
    EXPECT_NEAR(a->scanPos.zScan.get().value(), 6.0, 0.01);
}

// Off the beams by more than half their spacing, or beyond the acquired sound path, a point is outside the scan
// area, though it still reads the nearest beam point (below the 25 mm plate the beams have turned back up); on
// the fan it is inside.
TEST_F(SampleCursorGeometryTest, aPointOffTheBeamsOrBeyondTheSoundPathIsOutsideTheScanArea)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    point->calculateFromUTPos(sampleAt(8.0), 20);
    ASSERT_TRUE(point->isInScanArea.get().value());
    const double x = point->scanCoordinate(0);
    const double z = point->scanCoordinate(2);
    const cursor::MoveProperties plane;
    ASSERT_TRUE(plane.movesInThePlane());
    const struct
    {
        double dx;
        double dz;
        bool inside;
    } cases[] = {{0.05, 0.0, true}, {-40.0, 0.0, false}, {3.0, 0.0, true}, {60.0, -1.0, false}, {0.0, 30.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        plane.setValues(point, x + c.dx, z + c.dz);
        EXPECT_EQ(point->isInScanArea.get().value(), c.inside);
        // The place asked is kept; the readings are of a beam point.
        EXPECT_NEAR(point->scanCoordinate(0), x + c.dx, 1e-9);
        EXPECT_NEAR(point->scanCoordinate(2), z + c.dz, 1e-9);
        EXPECT_GE(point->focalLaw(), 0);
        EXPECT_LT(point->focalLaw(), 31);
    }
    const cursor::Axis pathAxis(enums::Axis::METAL_PATH);
    pathAxis.setValue(point, scan->stopPath.get().value() + 5.0);
    EXPECT_FALSE(point->isInScanArea.get().value());
    pathAxis.setValue(point, 10.0);
    EXPECT_TRUE(point->isInScanArea.get().value());
}
