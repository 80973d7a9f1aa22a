/*
 * Checks the drawing of a scan plan: strips along the scan axis, moves between them, coverage
 * bands and arrows, held as cells over one shared set of points. Many tests fill the plan record
 * with raster(), call buildPlan and read cells back as corner lists; the last ones let createFrom
 * fill the record from an open configuration file. The scan runs from z = 0 towards negative z and
 * the index axis lies along x, so the near end is around z = 0 and the far end around -300.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "support/ErrorLog.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/inspection/EncodersConfig.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/plan/ScanPlanVTK.h"
#include "param/Transaction.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <vector>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

std::vector<Point3f> cornersOf(const ScanPlanVTK& plan, vtkCellArray* cells, vtkIdType cell)
{
    auto ids = vtkSmartPointer<vtkIdList>::New();
    cells->GetCellAtId(cell, ids);
    std::vector<Point3f> corners;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        corners.push_back(pointOf(plan.points(), ids->GetId(k)));
    return corners;
}

// A minimum above -10 places the whole cell at the near end, just as a maxZ below -290 places it
// at the far end. The list must not be empty, as front() is read first.
float minZ(const std::vector<Point3f>& corners)
{
    float z = corners.front().z();
    for (const Point3f& c : corners)
        z = std::min(z, c.z());
    return z;
}

float maxZ(const std::vector<Point3f>& corners)
{
    float z = corners.front().z();
    for (const Point3f& c : corners)
        z = std::max(z, c.z());
    return z;
}

// The scan is fixed at 300 from 0; start, distance and step describe the index axis. With the
// negative radius, index positions are used as flat x values, where a positive one projects them
// round a pipe.
ScanPlanVTK::Plan raster(int mode, double start, double distance, double step)
{
    ScanPlanVTK::Plan p;
    p.mode = mode;
    p.pipeRadius = -100;
    p.scanStart = 0;
    p.scanDistance = 300;
    p.indexStart = start;
    p.indexDistance = distance;
    p.indexStep = step;
    return p;
}

TEST(ScanPlan, ScanAxisOnlyDrawsOneStripWithItsBandAndNearArrow)
{
    ScanPlanVTK plan;
    plan.plan() = raster(1, 7, 0, 1);
    plan.buildPlan();
    ASSERT_EQ(plan.passCells()->GetNumberOfCells(), 1);
    ASSERT_EQ(plan.coverageCells()->GetNumberOfCells(), 1);
    ASSERT_EQ(plan.arrowCells()->GetNumberOfCells(), 1);
    const auto strip = cornersOf(plan, plan.passCells(), 0);
    // Index 7 with a half width of 2 gives x from 5 to 9. Band, strip and arrow lie at y = 1.0,
    // 1.1 and 1.2, so they do not coincide.
    EXPECT_TRUE(near(strip[0], Point3f(5, 1.1f, 2)));
    EXPECT_TRUE(near(strip[2], Point3f(9, 1.1f, -300)));
    // No linear scan: a band of width 0 on the strip.
    const auto band = cornersOf(plan, plan.coverageCells(), 0);
    EXPECT_FLOAT_EQ(band[0].x(), band[1].x());
    EXPECT_FLOAT_EQ(band[0].y(), 1.0f);
    const auto arrow = cornersOf(plan, plan.arrowCells(), 0);
    EXPECT_TRUE(near(arrow[2], Point3f(7, 1.2f, 0)));
}

TEST(ScanPlan, IndexedRasterTurnsAtAlternateEnds)
{
    ScanPlanVTK plan;
    plan.plan() = raster(2, 0, 20, 10);
    plan.buildPlan();
    // Three strips and the two moves between them; three direction and two turn arrows.
    ASSERT_EQ(plan.passCells()->GetNumberOfCells(), 5);
    ASSERT_EQ(plan.coverageCells()->GetNumberOfCells(), 3);
    ASSERT_EQ(plan.arrowCells()->GetNumberOfCells(), 5);
    // Strips at 0, 10 and 20 alternate with the moves: cells 0, 2 and 4 are strips, 1 and 3 are
    // moves.
    const auto strip0 = cornersOf(plan, plan.passCells(), 0);
    EXPECT_FLOAT_EQ(strip0[1].x() - strip0[0].x(), 6.0f); // u = 3
    EXPECT_FLOAT_EQ(cornersOf(plan, plan.passCells(), 2)[0].x(), 10.0f - 3.0f);
    EXPECT_FLOAT_EQ(cornersOf(plan, plan.passCells(), 4)[0].x(), 20.0f - 3.0f);
    // Arrows in order: strip 0, its turn (far), strip 1 (far, back), its turn (near), strip 2 (near).
    EXPECT_LT(maxZ(cornersOf(plan, plan.arrowCells(), 1)), -290.0f);
    EXPECT_LT(maxZ(cornersOf(plan, plan.arrowCells(), 2)), -290.0f);
    EXPECT_GT(minZ(cornersOf(plan, plan.arrowCells(), 3)), -10.0f);
    EXPECT_GT(minZ(cornersOf(plan, plan.arrowCells(), 4)), -10.0f);
    // The first move at the far end, the second at the near end.
    EXPECT_LT(maxZ(cornersOf(plan, plan.passCells(), 1)), -290.0f);
    EXPECT_GT(minZ(cornersOf(plan, plan.passCells(), 3)), -10.0f);
}

TEST(ScanPlan, ManualIndexTravelsEveryStripTheSameWayWithoutTurns)
{
    ScanPlanVTK plan;
    plan.plan() = raster(3, 0, 20, 10);
    plan.buildPlan();
    ASSERT_EQ(plan.arrowCells()->GetNumberOfCells(), 3);
    // In mode 3 each strip starts at the near end again, so its arrow and both moves are found
    // there, and the two turn arrows of mode 2 are absent.
    for (vtkIdType k = 0; k < 3; ++k)
        EXPECT_GT(minZ(cornersOf(plan, plan.arrowCells(), k)), -10.0f) << k;
    EXPECT_GT(minZ(cornersOf(plan, plan.passCells(), 1)), -10.0f);
    EXPECT_GT(minZ(cornersOf(plan, plan.passCells(), 3)), -10.0f);
}

TEST(ScanPlan, ArrowSizeFollowsTheIndexStep)
{
    // The half width u grows with the step: in these samples it is step / 2 - 2 up to a step of
    // 12, then stays at 4.
    for (const auto& [step, u] : {std::pair{8.0, 2.0f}, {10.0, 3.0f}, {12.0, 4.0f}, {20.0, 4.0f}}) {
        ScanPlanVTK plan;
        plan.plan() = raster(2, 0, step, step);
        plan.buildPlan();
        const auto strip = cornersOf(plan, plan.passCells(), 0);
        EXPECT_FLOAT_EQ(strip[1].x() - strip[0].x(), 2 * u) << step;
    }
}

TEST(ScanPlan, AnAxialPipeWeldDrawsTheIndexArcAsItsProjection)
{
    ScanPlanVTK plan;
    // An arc of 78.54 on a radius of 50 is 78.54 / 50 = 1.571 rad, a quarter turn, and its
    // projection is 50 * sin(1.571) = 50.
    plan.plan() = raster(1, 78.54, 0, 1);
    plan.plan().pipeRadius = 50;
    plan.buildPlan();
    const auto strip = cornersOf(plan, plan.passCells(), 0);
    EXPECT_NEAR(double(strip[0].x() + strip[1].x()) / 2.0, 50.0, 1e-3);
}

TEST(ScanPlan, StepsThatWouldNeverEndOrFloodAreBounded)
{
    ScanPlanVTK plan;
    // A step of 0 would make no progress along the index axis, so it yields a single strip. The
    // negative distance further down yields none, and that rebuild also clears this strip.
    plan.plan() = raster(2, 0, 20, 0);
    plan.buildPlan();
    EXPECT_EQ(plan.coverageCells()->GetNumberOfCells(), 1);
    plan.plan() = raster(2, 0, -5, 10);
    plan.buildPlan();
    EXPECT_EQ(plan.coverageCells()->GetNumberOfCells(), 0);

    // A step of 0.01 over 500000 asks for 50 million strips. The cap thins them out instead of
    // cutting the plan short: the first still lies at 0 and the last at 500000.
    plan.plan() = raster(2, 0, 500000, 0.01);
    plan.buildPlan();
    const vtkIdType strips = plan.coverageCells()->GetNumberOfCells();
    EXPECT_LE(strips, ScanPlanVTK::maxStrips);
    EXPECT_GT(strips, ScanPlanVTK::maxStrips / 2);
    const auto first = cornersOf(plan, plan.coverageCells(), 0);
    const auto last = cornersOf(plan, plan.coverageCells(), strips - 1);
    EXPECT_NEAR(double(first[0].x()), 0.0, 1e-3);
    EXPECT_NEAR(double(last[0].x()), 500000.0, 0.1);
    for (vtkIdType k = 0; k < plan.points()->GetNumberOfPoints(); k += 97)
        EXPECT_TRUE(std::isfinite(plan.points()->GetPoint(k)[0]));
}

TEST(ScanPlan, HiddenPlanKeepsItsOriginMarker)
{
    ScanPlanVTK plan;
    plan.plan() = raster(1, 0, 0, 1);
    plan.buildPlan();
    plan.setVisible(false);
    // setVisible acts on actors 0 to 2 and passes over actor 3, the marker.
    EXPECT_FALSE(plan.actorAt(0)->GetVisibility());
    EXPECT_FALSE(plan.actorAt(1)->GetVisibility());
    EXPECT_FALSE(plan.actorAt(2)->GetVisibility());
    EXPECT_TRUE(plan.actorAt(3)->GetVisibility());
    plan.setVisible(true);
    EXPECT_TRUE(plan.actorAt(0)->GetVisibility());
}

TEST(ScanPlan, AnUnknownFileIsLoggedAndTheDrawingKept)
{
    ScanPlanVTK plan;
    plan.plan() = raster(1, 0, 0, 1);
    plan.buildPlan();
    zor::test::ErrorLog log;
    plan.createFrom(QStringLiteral("nowhere"));
    EXPECT_NE(log.take().find("ScanPlanVTK::createFrom failed..."), std::string::npos);
    // The failed call leaves the old cells in place, and refresh still succeeds afterwards.
    EXPECT_EQ(plan.passCells()->GetNumberOfCells(), 1);
    EXPECT_TRUE(plan.refresh());
}

TEST(ScanPlan, AnOpenFilesPlanIsPlacedByTheEncodingArea)
{
    const config::test::OpenFile open(QStringLiteral("file1"), QString());
    {
        // The block ends the transaction before createFrom reads the file, and the values count
        // once validateAndCommitOrCancel has succeeded.
        param::Transaction guard;
        config::EncodersConfig& encoders = open.file->config().encoders();
        // The offset of 3 becomes x and the position of 5 becomes -z, hence the marker at (3, 0,
        // -5).
        encoders.encodingAreaCenterLineOffset.setValue(datatype::Position(3));
        encoders.encodingAreaCenterLinePosition.setValue(datatype::Position(5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ScanPlanVTK plan;
    plan.createFrom(QStringLiteral("file1"));
    EXPECT_EQ(plan.plan().fileName, QStringLiteral("file1"));
    // The origin marker stands at the encoding area's origin, whatever the mode.
    EXPECT_TRUE(near(movedBy(plan.transformAt(3), Point3f::Zero()), Point3f(3, 0, -5)));
}

TEST(ScanPlan, ARealLinearScanGivesItsBandTheSpanOfItsExitsAtItsProbesOffsets)
{
    const config::test::OpenFile open(QStringLiteral("file1"), QString());
    config::Config& config = open.file->config();
    config::test::setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::LScan")});
    double span = 0;
    {
        param::Transaction guard;
        config.encoders().setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
        config::Scan* scan = config.scans()[0u];
        config::WedgePosition& position = *config.probes()[0u]->wedgePos;
        position.scanOffset.setValue(datatype::Position(-7));
        position.indexOffset.setValue(datatype::Position(4));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The exits are read after the commit, so they belong to the committed state. The assert
        // keeps the minimum and maximum off an empty list.
        const auto exits = scan->interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        span = config::Scan::InterExitPointList::maxExitX(exits) - config::Scan::InterExitPointList::minExitX(exits);
    }
    // With a span close to 0 the checks below could hardly tell a right width from a missing one.
    ASSERT_GT(span, 1.0);
    ScanPlanVTK plan;
    plan.createFrom(QStringLiteral("file1"));
    EXPECT_EQ(plan.plan().mode, 1);
    EXPECT_NEAR(plan.plan().bandWidth, span, 1e-9);
    ASSERT_EQ(plan.coverageCells()->GetNumberOfCells(), 1);
    const std::vector<Point3f> band = cornersOf(plan, plan.coverageCells(), 0);
    const float x = float(plan.plan().indexStart);
    // Across the strip by the exits' span, moved by the probe's index offset, back along z by its scan offset.
    EXPECT_NEAR(band[0].x(), x - float(span / 2) + 4, 1e-4);
    EXPECT_NEAR(band[1].x(), x + float(span / 2) + 4, 1e-4);
    // The scan runs towards negative z, so the scan offset of -7 turns up here as + 7.
    EXPECT_NEAR(band[2].z(), float(-(plan.plan().scanStart + plan.plan().scanDistance)) + 7, 1e-4);
    for (const Point3f& c : band)
        EXPECT_FLOAT_EQ(c.y(), 1.0f);

    // The probe turned to 30 degrees: the exits' span seen along the index axis is half as wide, once (the exits
    // come already turned).
    {
        param::Transaction guard;
        config.probes()[0u]->wedgePos->rotationZ.setValue(datatype::Angle(30));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The plan keeps its earlier record until createFrom reads the committed angle.
    plan.createFrom(QStringLiteral("file1"));
    // The factor is sin 30 = 0.5; turning the exits a second time would leave a quarter of the
    // span.
    EXPECT_NEAR(plan.plan().bandWidth, span / 2, 1e-6);
    const std::vector<Point3f> turned = cornersOf(plan, plan.coverageCells(), 0);
    EXPECT_NEAR(turned[1].x() - turned[0].x(), float(span / 2), 1e-4);
}

} // namespace
