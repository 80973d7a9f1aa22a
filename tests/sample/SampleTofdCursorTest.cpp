// The session's points on the TOFD recording the build made of the sample's plate: each stands under the probe
// pair's centre at the depth its time of flight gives by the TOFD law, and a depth asked gives its time back.
#include "session/TofdLaw.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "config/scan/TOFD.h"
#include "param/Transaction.h"
#include "sample/TofdSample.h"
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

class SampleTofdCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString data = QDir(QStringLiteral(ZOR_SAMPLE_DIR))
                                 .filePath(QLatin1String(sample::TofdSample::baseName) + QStringLiteral(".duzozi"));
        ASSERT_TRUE(QFile::exists(data)) << data.toStdString();
        open.file->load(data, true);
        Transaction guard;
        scan = dynamic_cast<config::TOFD*>(open.file->config().scans()[0]);
        ASSERT_NE(scan, nullptr);
        view = new session::test::OneScanView(&session().views, QStringLiteral("view1"), scan);
        velocity = scan->velocity.get().value();
        spacing = scan->probeCenterSpacing.get().value();
        // The pair's centre on the part (the leaf holds it in the scan's own frame): where its points stand.
        const datatype::Point held = scan->probeCenter3d.get();
        const math::Point3d centre = scan->probeCenter3d.transform(0).map(math::Point3d(held.x, held.y, held.z));
        centreX = centre.x();
        centreY = centre.y();
        ASSERT_GT(spacing, 10.0);
        ASSERT_GT(velocity, 1.0);
        // The recording's lateral wave stands at its theoretical time, as stored (three decimals): the times are
        // corrected by what is left.
        lateralWaveShift = scan->theoreticalTimeLateralWave.get().value() - scan->lateralWavePosition.get().value();
        ASSERT_LT(std::abs(lateralWaveShift), 1e-3);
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

    // The time of flight of a point: its metal path is half the sound path.
    double timeOf(const session::CursorPos* point) const { return 2.0 * point->metalPath() / velocity; }
    // The TOFD law: half the root of (v t)^2 - PCS^2.
    double depthAtTime(double t) const
    {
        const double tau = t + lateralWaveShift;
        const double f = velocity * tau * velocity * tau - spacing * spacing;
        return f > 0 ? 0.5 * std::sqrt(f) : 0.0;
    }
    double timeAtDepth(double depth) const
    {
        return std::sqrt(4 * depth * depth + spacing * spacing) / velocity - lateralWaveShift;
    }
    int sampleAtTime(double t) const
    {
        Transaction guard;
        return int(std::lround(config::SoundPath::of(*scan).bucketOfPath(t * velocity / 2.0)));
    }

    const OpenFile open{QStringLiteral("tofdCursors"), QString()};
    config::TOFD* scan = nullptr;
    session::test::OneScanView* view = nullptr;
    double velocity = 0;
    double spacing = 0;
    double centreX = 0;
    double centreY = 0;
    double lateralWaveShift = 0;
};

} // namespace

// A sample of the recording (the tip's echo, the back wall's, a time between) reads the depth of its time, under
// the pair's centre; that depth taken as a place gives the same sample again.
TEST_F(SampleTofdCursorTest, aSampleReadsTheDepthOfItsTimeUnderThePairsCentre)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    const double times[] = {timeAtDepth(sample::TofdSample::tipDepthMm), 10.97, 11.97,
                            timeAtDepth(sample::TofdSample::backWallDepthMm)};
    for (double t : times) {
        SCOPED_TRACE(testing::Message() << t << " us");
        point->calculateFromUTPos(sampleAtTime(t), 0);
        ASSERT_TRUE(point->isPositionValid());
        EXPECT_TRUE(point->isInScanArea.get().value());
        const double shown = timeOf(point);
        EXPECT_NEAR(shown, t, 0.02) << "the sample's own time";
        EXPECT_NEAR(point->scanCoordinate(2), depthAtTime(shown), 1e-6);
        EXPECT_NEAR(point->trueDepthValue.get().value(), depthAtTime(shown), 1e-6);
        EXPECT_NEAR(point->scanCoordinate(0), centreX, 1e-6);
        EXPECT_NEAR(point->scanCoordinate(1), centreY, 1e-6);
        const int sample = point->sample();
        point->calculateFromPhysPos(centreX + 7.0, centreY, depthAtTime(shown));
        EXPECT_EQ(point->sample(), sample);
        EXPECT_NEAR(point->scanCoordinate(0), centreX, 1e-6);
    }
}

// A depth given to a point (on the depth axis, in the plane or by a place) gives it the time of that depth.
TEST_F(SampleTofdCursorTest, aDepthAskedGivesThePointTheTimeOfThatDepth)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    point->calculateFromUTPos(sampleAtTime(11.0), 0);
    const cursor::Axis zAxis(enums::Axis::Z);
    const cursor::MoveProperties plane;
    ASSERT_TRUE(plane.movesInThePlane());
    enum How { DepthAxis, Plane, Place };
    struct Move
    {
        const char* what;
        How how;
        double depth;
    };
    const Move moves[] = {{"depth axis", DepthAxis, 12.0},
                          {"plane", Plane, 20.0},
                          {"place", Place, 5.0},
                          {"depth again", DepthAxis, 24.0}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        if (m.how == Plane)
            plane.setValues(point, centreX - 15.0, m.depth);
        else if (m.how == Place)
            point->moveToPlace(centreX + 3.0, centreY, m.depth);
        else
            zAxis.setValue(point, m.depth);
        EXPECT_NEAR(timeOf(point), timeAtDepth(m.depth), 1e-9);
        EXPECT_NEAR(point->scanCoordinate(2), m.depth, 1e-9);
        EXPECT_NEAR(point->scanCoordinate(0), centreX, 1e-6) << "the surface distance is the pair's centre";
        EXPECT_TRUE(point->isInScanArea.get().value());
    }
}

// Before the lateral wave no depth exists: the point reads 0 there and keeps its time; a depth past the recorded
// window lies outside the scan area.
TEST_F(SampleTofdCursorTest, beforeTheLateralWaveThePointReadsDepthZeroAndPastTheWindowItIsOutside)
{
    session::CursorPos* point = newPoint(QStringLiteral("c1"));
    Transaction guard;
    const double lateralWave = scan->lateralWavePosition.get().value();
    const double start = scan->startTime.get().value();
    ASSERT_LT(start, lateralWave - 0.2);
    point->calculateFromUTPos(sampleAtTime(start + 0.05), 0);
    EXPECT_NEAR(timeOf(point), start + 0.05, 0.02);
    EXPECT_EQ(point->scanCoordinate(2), 0.0);
    const double stop = scan->stopTime.get().value();
    cursor::Axis(enums::Axis::Z).setValue(point, depthAtTime(stop) + 3.0);
    EXPECT_NEAR(timeOf(point), timeAtDepth(depthAtTime(stop) + 3.0), 1e-9);
    EXPECT_FALSE(point->isInScanArea.get().value());
}

// The law the session places points by, as the views use it.
TEST_F(SampleTofdCursorTest, theScansLawConvertsBothWays)
{
    Transaction guard;
    const std::optional<session::TofdLaw> law = session::TofdLaw::of(*scan);
    ASSERT_TRUE(law);
    for (double depth : {0.5, 12.0, 25.0}) {
        EXPECT_NEAR(law->timeAtDepth(depth), timeAtDepth(depth), 1e-9) << depth;
        EXPECT_NEAR(law->depthAtTime(timeAtDepth(depth)), depth, 1e-9) << depth;
        EXPECT_NEAR(law->pathAtDepth(depth), timeAtDepth(depth) * velocity / 2, 1e-9) << depth;
    }
    EXPECT_NEAR(law->pairCentre().x(), centreX, 1e-12);
}
