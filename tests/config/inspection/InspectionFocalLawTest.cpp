/*
 * Tests when a sector scan's focal laws become stale and what is derived from them. The fixture
 * builds one probe and one S-scan, and placeOnPipe() switches between a pipe and a plate, which
 * changes the parameters that the laws depend on. Dependencies sit in two places: the list's input
 * watcher, and the list itself for the curved paths. Each test works in one open Transaction and
 * cancels it at the end, so its changes are not committed.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanBeamGeometry.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
namespace datatype = zor::datatype;
using Geometry = zor::enums::Part::Geometry;
using Surface = zor::enums::Wedge::ContactSurface;
using Focus = zor::enums::Scan::Focalisation;

namespace {

class CurvedLawsTest : public ::testing::Test
{
protected:
    CurvedLawsTest()
        : open(QStringLiteral("curvedFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
        // The cast is unchecked and holds because the set-up above asks for an SScan at index 0.
        scan = static_cast<SScan*>(scanAt(config, 0));
        Transaction guard;
        probe = probeAt(config, 0);
        wedge = probe->wedge();
    }

    // Inside the open transaction: the receiving wedge sits across a pipe (or on a plate) and the laws are fresh.
    void placeOnPipe(bool pipe)
    {
        // Three settings change together: part geometry, contact surface and a rotation of 90
        // degrees. The check below confirms that the scan then counts as circumferential, and that
        // it no longer does with the plate, the planar surface and 0 degrees.
        config.part().partGeometry.setValue(PartGeometryValue(pipe ? Geometry::OUTSIDE_PIPE : Geometry::PLATE));
        wedge->contactSurface.setValue(
            WedgeContactSurfaceValue(pipe ? Surface::CIRCUMFERENCE_CONCAVE : Surface::PLANAR));
        probe->wedgePos->rotationZ.setValue(datatype::Angle(pipe ? 90 : 0));
        // A failing ASSERT leaves just this helper. The calling test carries on, with the laws not
        // read again.
        ASSERT_EQ(scan->isCircumferentialOnPipe(), pipe);
        scan->focalLawList.get();
    }
    // Whether that change, made with fresh laws, leaves them stale.
    template <class Change>
    bool recomputes(Change change)
    {
        // Reading first clears any earlier staleness; otherwise a change made before this call
        // would be taken for the effect of the one under test.
        scan->focalLawList.get();
        EXPECT_FALSE(scan->focalLawList.isDirty());
        change();
        return scan->focalLawList.isDirty();
    }

    const OpenFile open;
    Config& config;
    SScan* scan = nullptr;
    Probe* probe = nullptr;
    Wedge* wedge = nullptr;
};

} // namespace

TEST_F(CurvedLawsTest, partRadiusAndThicknessAreWatchedOnlyAcrossAPipe)
{
    Part& part = config.part();
    Transaction guard;
    const auto watched = [&](zor::param::Param* p) {
        return scan->focalLawList.inputWatcher().dependencies().contains(p);
    };
    placeOnPipe(true);
    EXPECT_TRUE(watched(&part.radius));
    EXPECT_TRUE(watched(&part.thickness));
    placeOnPipe(false);
    EXPECT_FALSE(watched(&part.radius));
    EXPECT_FALSE(watched(&part.thickness));
    // Backs up the missing dependency by behaviour: on the plate, a radius larger by 10 leaves the
    // laws fresh.
    EXPECT_FALSE(recomputes([&] { part.radius.setValue(datatype::Length(part.radius.get().value() + 10)); }));
    Transaction::cancel();
}

TEST_F(CurvedLawsTest, constantResolutionAcrossAPipeFollowsTheWedgeAndItsPosition)
{
    Transaction guard;
    // The list itself follows the curved paths; its watcher keeps the paths it always reads.
    const auto follows = [&] {
        // The result is true when all three paths are present. A false result therefore means that
        // at least one is missing, not that all are gone.
        const QSet<zor::param::Param*> on = scan->focalLawList.dependencies();
        return on.contains(&wedge->length) && on.contains(&probe->wedgePos->indexOffset) &&
               on.contains(&probe->wedgePos->rotationZ);
    };
    placeOnPipe(true);
    EXPECT_FALSE(scan->focalLawList.curvedSubscription());
    EXPECT_FALSE(follows());
    // The pipe alone did not create the curved subscription; it appears once constant resolution
    // is chosen as well.
    scan->focalisation.setValue(FocalisationValue(Focus::CONSTANT_RESOLUTION));
    EXPECT_TRUE(scan->focalLawList.curvedSubscription());
    EXPECT_TRUE(follows());
    // Another focal mode withdraws only those paths: the wedge's length is still read through the watcher.
    scan->focalisation.setValue(FocalisationValue(Focus::CONSTANT_PATH));
    EXPECT_FALSE(scan->focalLawList.curvedSubscription());
    EXPECT_FALSE(follows());
    EXPECT_TRUE(scan->focalLawList.inputWatcher().dependencies().contains(&wedge->length));
    // The wedge's length still makes the laws stale, now through the watcher and not through the
    // list's own dependencies.
    EXPECT_TRUE(recomputes([&] { wedge->length.setValue(datatype::Length(wedge->length.get().value() + 5)); }));
    scan->focalisation.setValue(FocalisationValue(Focus::CONSTANT_RESOLUTION));
    EXPECT_TRUE(scan->focalLawList.curvedSubscription());
    // This time the focal mode is left alone and the geometry changes, which shows that leaving
    // the pipe is enough to end the subscription.
    placeOnPipe(false);
    EXPECT_FALSE(scan->focalLawList.curvedSubscription());
    EXPECT_FALSE(follows());
    Transaction::cancel();
}

TEST_F(CurvedLawsTest, anUnrelatedWedgeItemRecomputesNothing)
{
    Transaction guard;
    scan->focalLawList.get();
    // The serial belongs to the same wedge whose length does make the laws stale, so dependencies
    // are on single items and not on the wedge as a whole.
    EXPECT_FALSE(recomputes([&] { wedge->serial.setValue(zor::BaseType<QString>(QStringLiteral("S-1"))); }));
    Transaction::cancel();
}

TEST_F(CurvedLawsTest, samplesAndPolygonsCoverEveryLawOfTheScan)
{
    Transaction guard;
    const int laws = scan->focalLawList.get().size();
    // More than one law and more than one bucket are required, or the first and last samples would
    // not test different beams and positions.
    ASSERT_GT(laws, 1);
    const unsigned buckets = scan->bucketsPerBeam.get().value();
    ASSERT_GT(buckets, 1u);
    const QVector<Scan::InterExitPoint>& records = scan->interExitPointList.get();
    ASSERT_EQ(records.size(), laws);
    const QVector<QPointF>& samples = scan->samplePoints.get();
    // One sample per bucket and law: 10 laws with 100 buckets would give 1000 points. The first
    // sample belongs to the first law and the last sample to the last law.
    ASSERT_EQ(samples.size(), laws * int(buckets));
    EXPECT_NEAR(samples.first().x(), records.first().startPoint.x(), 1e-9);
    // A sample is a flat point, so its y holds the z coordinate of the exit point.
    EXPECT_NEAR(samples.first().y(), records.first().startPoint.z(), 1e-9);
    // The last sample one bucket before the beam's end.
    const Scan::InterExitPoint& end = records.last();
    // With 4 buckets this is 0.75, so the last sample lies three quarters of the way from
    // startPoint to stopPoint, not on stopPoint.
    const double last = double(buckets - 1) / buckets;
    EXPECT_NEAR(samples.last().x(), end.startPoint.x() + last * (end.stopPoint.x() - end.startPoint.x()), 1e-9);
    EXPECT_NEAR(samples.last().y(), end.startPoint.z() + last * (end.stopPoint.z() - end.startPoint.z()), 1e-9);
    const QVector<QPolygonF>& polygons = scan->focalLawPolygons.get();
    ASSERT_EQ(polygons.size(), laws);
    for (const QPolygonF& polygon : polygons)
        EXPECT_EQ(polygon.size(), 4);
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->samplePoints.isValid(reason)) << reason.toStdString();
    EXPECT_TRUE(scan->focalLawPolygons.isValid(reason)) << reason.toStdString();
    // More buckets: the samples follow without reading the exit points again.
    scan->rangePath.setValue(datatype::TravelLength(scan->rangePath.get().value() * 2));
    EXPECT_TRUE(scan->samplePoints.isDirty());
    // The bucket count is read again because the doubled range may have changed it, while the
    // number of laws is expected to stay the same.
    EXPECT_EQ(scan->samplePoints.get().size(), laws * int(scan->bucketsPerBeam.get().value()));
    Transaction::cancel();
}
