/*
 * Checks what a scan draws for its gates by reading the points, cells and colours back from its
 * GateVTK. The fixture opens a sample file, hangs a one-scan view in its session and adds gates in
 * transactions. A ScanVTK built afterwards under the same file name picks those gates up while it
 * is constructed, so gates go in first. Expected positions come from the scan's own beam, cut at
 * the start path, which keeps the tests free of fixed coordinates. The rest covers repainting
 * after a change, a load that fails, the gate path of a TOFD pair and the visibility flags.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/SampleSetUp.h"
#include "support/ErrorLog.h"

#include "i3d/label/MeasurementsVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/FocusPointVTK.h"
#include "i3d/scan/GateVTK.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/OneScanView.h"

#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

// The file is opened under this name, and ScanVTK and loadGates find it by the same name, so the
// uses must agree.
const QString GateFile = QStringLiteral("file1");

// Works because the colour array holds one tuple per line cell: the cell index is also the tuple
// index. Only the first three components are compared.
std::array<int, 3> colourAt(vtkUnsignedCharArray* colours, vtkIdType cell)
{
    return {int(colours->GetTypedComponent(cell, 0)), int(colours->GetTypedComponent(cell, 1)),
            int(colours->GetTypedComponent(cell, 2))};
}

// The session and the view live on top of the opened file. As a member, the file is destroyed
// after the destructor body has run, so both pointers still hold while the gates and the view are
// taken down.
class SampleGates : public ::testing::Test
{
protected:
    SampleGates()
        : open(GateFile, QString())
    {
        // Has to come before the view is made, which takes the configuration's first scan.
        setUpSample(open.file->config());
        param::Transaction guard;
        session = static_cast<session::Session*>(&open.file->session());
        view =
            new session::test::OneScanView(&session->views, QStringLiteral("view1"), open.file->config().scans()[0u]);
    }
    ~SampleGates() override
    {
        param::Transaction guard;
        // Each removal shortens the list, so the loop clears however many gates a test added, and
        // does so before the view they name is deleted.
        while (!session->cursors.children().isEmpty())
            session->cursors.removeChild();
        delete view;
    }

    // A gate on that law from one sound path to another, in that colour.
    session::Gate* addGate(int law, double start, double end, enums::Color::E colour = enums::Color::ORANGE)
    {
        param::Transaction guard;
        auto* gate =
            new session::Gate(&session->cursors, QStringLiteral("g%1").arg(session->cursors.children().size()), -1,
                              enums::CursorType::GATE, zor::cursor::MoveProperties(), QStringLiteral("view1"));
        // Point 0 is the start and point 1 the end. Both get the same law, so the gate is a
        // stretch of a single beam.
        gate->point[0u]->setFocalLaw(law);
        gate->point[0u]->setMetalPath(start);
        gate->point[1u]->setFocalLaw(law);
        gate->point[1u]->setMetalPath(end);
        gate->color.setValue(param::EnumValueOf<enums::Color>(colour));
        guard.validateAndCommitOrCancel();
        return gate;
    }

    // Builds a new scan on each call. Gates added earlier are in its drawing without a refresh; a
    // later change needs prePaint().
    std::unique_ptr<ScanVTK> beams()
    {
        return std::make_unique<ScanVTK>(QStringLiteral("probe1"), QStringLiteral("scan1"), GateFile, false);
    }

    // The beam a test should expect to see: the law's virtual beam without the part before the
    // scan's start path.
    ReboundRay shownBeam(const ScanVTK& scan, int law) { return scan.virtualBeam(law).fromPath(scan.startPath()); }

    const config::test::OpenFile open;
    session::Session* session = nullptr;
    session::test::OneScanView* view = nullptr;
};

TEST_F(SampleGates, aScanWithoutGatesDrawsNothingNotEvenTheBeam)
{
    const auto scan = beams();
    EXPECT_TRUE(scan->gate()->records().isEmpty());
    EXPECT_EQ(scan->gate()->beamPoints()->GetNumberOfPoints(), 0);
    EXPECT_EQ(scan->gate()->gateLines()->GetNumberOfCells(), 0);
    // The five parts on the right account for all but three of the scan's actors. Those three are
    // there even with no gate, with nothing to draw.
    EXPECT_EQ(scan->actors().size() - 3, scan->scanWindow()->actors().size() + scan->focalLaws()->actors().size() +
                                             scan->focusPoints()->actors().size() +
                                             scan->nearFieldWindow()->actors().size() +
                                             scan->measurements()->actors().size());
}

TEST_F(SampleGates, twoGatesOnOneLawDrawTheBeamTwiceAndTwoColouredStretches)
{
    addGate(5, 10, 20);
    addGate(5, 30, 40, enums::Color::RED);
    const auto scan = beams();
    GateVTK* gates = scan->gate();
    ASSERT_EQ(gates->records().size(), 2);
    const ReboundRay beam = shownBeam(*scan, 5);
    ASSERT_GE(beam.points.size(), 2);
    // The beam is drawn once per gate, even when two gates share a law. With a beam of 3 points
    // that makes 6 points and 4 segments: 2 per copy, and none joining the copies.
    EXPECT_EQ(gates->beamPoints()->GetNumberOfPoints(), 2 * beam.points.size());
    EXPECT_EQ(gates->beamLines()->GetNumberOfCells(), 2 * (beam.points.size() - 1));
    // Each stretch runs on the beam from its start to its end.
    const ReboundRay first = beam.fromPath(10).toPath(20);
    const ReboundRay second = beam.fromPath(30).toPath(40);
    // The points lie gate after gate in the order added, so first.points.size() is the index where
    // the second stretch begins. The count is asserted because the indices below rely on it.
    ASSERT_EQ(gates->gatePoints()->GetNumberOfPoints(), first.points.size() + second.points.size());
    EXPECT_TRUE(near(pointOf(gates->gatePoints(), 0), beam.pointAt(10), 1e-3f));
    EXPECT_TRUE(near(pointOf(gates->gatePoints(), first.points.size() - 1), beam.pointAt(20), 1e-3f));
    EXPECT_TRUE(near(pointOf(gates->gatePoints(), first.points.size()), beam.pointAt(30), 1e-3f));
    const vtkIdType cells = gates->gateLines()->GetNumberOfCells();
    // One colour per segment, not per gate: the first cell belongs to the first gate and the last
    // cell to the second, however many corners the stretches have.
    ASSERT_EQ(gates->gateColours()->GetNumberOfTuples(), cells);
    EXPECT_EQ(colourAt(gates->gateColours(), 0), (std::array<int, 3>{255, 132, 0}));
    EXPECT_EQ(colourAt(gates->gateColours(), cells - 1), (std::array<int, 3>{255, 51, 51}));
    // The beam dashed orange, the stretches thick.
    vtkProperty* dashed = gates->actorAt(0)->GetProperty();
    // Alternate bits set, each repeated 4 times: 4 pixels drawn, 4 left out.
    EXPECT_EQ(dashed->GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(dashed->GetLineStippleRepeatFactor(), 4);
    EXPECT_FLOAT_EQ(gates->actorAt(1)->GetProperty()->GetLineWidth(), 3.0f);
    EXPECT_EQ(std::string(gates->gateColours()->GetName()), "Colors");
}

TEST_F(SampleGates, aGateEndingBeyondTheBeamStopsAtItsLastPoint)
{
    // An end far past any beam of the sample, so the stretch has to be cut.
    addGate(0, 10, 1e6);
    const auto scan = beams();
    GateVTK* gates = scan->gate();
    const ReboundRay beam = shownBeam(*scan, 0);
    ASSERT_FALSE(beam.points.isEmpty());
    const vtkIdType n = gates->gatePoints()->GetNumberOfPoints();
    // At least two points, so there is a line to see and n - 1 is a valid index.
    ASSERT_GT(n, 1);
    EXPECT_TRUE(near(pointOf(gates->gatePoints(), n - 1), beam.points.last().point, 1e-3f));
}

TEST_F(SampleGates, aFoundPeakGetsACrossAtTheFlankOrThePeakByTheTrigger)
{
    session::Gate* gate = addGate(3, 10, 60, enums::Color::GREEN);
    {
        param::Transaction guard;
        // Flank and peak lie at different paths inside the gate, 25 and 40, so the place of the
        // cross tells which one was used.
        gate->peakFound.setValue(BaseType<bool>(true));
        gate->peak.setMetalPath(40);
        gate->flank.setMetalPath(25);
        gate->triggeredBy.setValue(session::GateTriggerValue(enums::GateTriggerReferenceType::LEADING_FLANK));
        guard.validateAndCommitOrCancel();
    }
    // The flank goes first because it is what was just set. The second pass changes the trigger
    // alone, and the cross must move from 25 to 40.
    for (bool flank : {true, false}) {
        SCOPED_TRACE(flank);
        if (!flank) {
            param::Transaction guard;
            gate->triggeredBy.setValue(session::GateTriggerValue(enums::GateTriggerReferenceType::PEAK));
            guard.validateAndCommitOrCancel();
        }
        const auto scan = beams();
        GateVTK* gates = scan->gate();
        // Three separate arms of two points each: 0-1, 2-3 and 4-5.
        ASSERT_EQ(gates->markerPoints()->GetNumberOfPoints(), 6);
        ASSERT_EQ(gates->markerLines()->GetNumberOfCells(), 3);
        const Point3f at = shownBeam(*scan, 3).pointAt(flank ? 25 : 40);
        // The middle of the first arm is the centre of the cross.
        const Point3f centre = (pointOf(gates->markerPoints(), 0) + pointOf(gates->markerPoints(), 1)) / 2;
        EXPECT_TRUE(near(centre, at, 1e-3f));
        // The third arm runs along z and is 2 long.
        EXPECT_TRUE(near(pointOf(gates->markerPoints(), 5) - pointOf(gates->markerPoints(), 4), {0, 0, 2}));
        EXPECT_EQ(colourAt(gates->markerColours(), 2), (std::array<int, 3>{0, 255, 0}));
    }
}

TEST_F(SampleGates, aForegroundGateFollowsTheUiPalette)
{
    addGate(0, 10, 20, enums::Color::FOREGROUND);
    const auto scan = beams();
    // This colour has no fixed value, so the expected one is read from the preferences and the
    // test holds under any palette.
    const QRgb fg = param::Prefs::uiPaletteForeground();
    EXPECT_EQ(colourAt(scan->gate()->gateColours(), 0), (std::array<int, 3>{qRed(fg), qGreen(fg), qBlue(fg)}));
}

TEST_F(SampleGates, aChangedGateShowsAtTheNextPaintAndAClosedFileIsLogged)
{
    session::Gate* gate = addGate(2, 10, 20);
    const auto scan = beams();
    ASSERT_EQ(colourAt(scan->gate()->gateColours(), 0), (std::array<int, 3>{255, 132, 0}));
    {
        param::Transaction guard;
        gate->color.setValue(param::EnumValueOf<enums::Color>(enums::Color::BLUE));
        guard.validateAndCommitOrCancel();
    }
    // Delivers whatever the change has queued, so that an early redraw would show up in the next
    // check.
    QCoreApplication::processEvents();
    // Only marked: the drawing changes when the owner paints.
    EXPECT_EQ(colourAt(scan->gate()->gateColours(), 0), (std::array<int, 3>{255, 132, 0}));
    scan->prePaint();
    EXPECT_EQ(colourAt(scan->gate()->gateColours(), 0), (std::array<int, 3>{0, 7, 208}));

    // Nothing is loaded yet, so refresh() has to return false.
    GateVTK orphan(*scan, false);
    EXPECT_FALSE(orphan.refresh());
    orphan.loadGates(QStringLiteral("scan1"), GateFile);
    // Attached after the good load, so only the failing load and the refresh after it are counted.
    QSignalSpy corrupted(&orphan, &ObjectVTK::objectCorrupted);
    zor::test::ErrorLog log;
    // The load may throw for the unknown file or return; both are accepted. What counts is the
    // refresh afterwards.
    try {
        orphan.loadGates(QStringLiteral("scan1"), QStringLiteral("nowhere"));
    } catch (const param::ChildNotFoundException&) {
    }
    // The failure comes back as false, with a log entry and a single objectCorrupted signal, and
    // not as an exception.
    EXPECT_FALSE(orphan.refresh());
    EXPECT_NE(log.take().find("GateVTK::refresh failed... "), std::string::npos);
    EXPECT_EQ(corrupted.count(), 1);
}

} // namespace

namespace {

TEST(TofdGatePath, runsStraightDownThroughTheWallUnderTheBeamMeasuredByDepth)
{
    const config::test::OpenFile open(QStringLiteral("tofd1"), QString());
    config::Config& config = open.file->config();
    // An ASSERT inside the helper only leaves the helper. This wrapper makes it stop the test too.
    ASSERT_NO_FATAL_FAILURE(setUpTofdPair(config));
    QString scanName, rxName;
    {
        param::Transaction guard;
        config::Scan* scan = config::test::scanAt(config, 0);
        scanName = scan->objectName();
        rxName = scan->probeNameRx.get().value();
    }
    ScanVTK tofd(rxName, scanName, QStringLiteral("tofd1"), false);
    ASSERT_EQ(tofd.userType(), ScanVTK::Tofd);
    {
        param::Transaction guard;
        QString reason;
        ASSERT_TRUE(config::test::scanAt(config, 0)->isValid(reason)) << reason.toStdString();
    }
    ASSERT_GT(tofd.focalLawCount(), 0);
    const ReboundRay& path = tofd.gatePath();
    ASSERT_GE(path.points.size(), 2);
    const ReboundPoint& top = path.points.first();
    const ReboundPoint& bottom = path.points.last();
    EXPECT_NEAR(top.path, 0.0, 1e-4);
    EXPECT_NEAR(bottom.path, 25.0, 1e-3);
    // The straight distance equals the difference in path, 25 - 0, so the path has no bend.
    EXPECT_NEAR(double((bottom.point - top.point).norm()), 25.0, 1e-3);
    // Only x and z are compared: y is the depth axis, along which the path runs.
    const Point3f focus = tofd.focalLawBeam(0).focusPoint;
    EXPECT_NEAR(double(top.point.x()), double(focus.x()), 1e-3);
    EXPECT_NEAR(double(top.point.z()), double(focus.z()), 1e-3);
    // The path is there without any gate having been added.
    EXPECT_TRUE(tofd.gate()->records().isEmpty());
}

} // namespace

namespace {

TEST_F(SampleGates, theGateFollowsTheBeamsAndTheScanShowsWhileAnyPartDoes)
{
    addGate(1, 10, 20);
    const auto scan = beams();
    // The fourth flag alone: the gate's line shows and keeps the scan visible, while the scan
    // window stays hidden.
    scan->setVisibilities(false, false, false, true);
    EXPECT_TRUE(scan->isVisible());
    EXPECT_TRUE(scan->gate()->actorAt(1)->GetVisibility());
    EXPECT_FALSE(scan->scanWindow()->isVisible());
    // The first flag alone keeps the scan visible but does not bring the gate along.
    scan->setVisibilities(true, false, false, false);
    EXPECT_TRUE(scan->isVisible());
    EXPECT_FALSE(scan->isGateVisible());
    EXPECT_FALSE(scan->gate()->actorAt(1)->GetVisibility());
    scan->setVisibilities(false, false, false, false);
    EXPECT_FALSE(scan->isVisible());
    // The recorded flags come back whole after the children were shown otherwise.
    scan->setGateVisible(true);
    // Hides the child directly, past the flag the scan has recorded, so applyVisibilities() has
    // something to restore.
    scan->gate()->setVisible(false);
    scan->applyVisibilities();
    EXPECT_TRUE(scan->gate()->actorAt(0)->GetVisibility());
    // The other flags were cleared above, so the gate alone makes the scan visible here.
    EXPECT_TRUE(scan->isVisible());
}

} // namespace
