/*
 * Builds ScanVTK objects from a sample sectorial scan and checks the records computed for each
 * focal law, then the rays, markers and ribbons that the child objects draw from them. The fixture
 * opens and fills a configuration first, and a test then creates a ScanVTK by probe name, scan
 * name and file name, the last argument choosing the transmit side (true) or the receive side
 * (false). Records can be read straight after construction, while the tests of drawn points and
 * cells call refresh() first. Configuration values are read and written under a
 * param::Transaction, and a committed change reaches an existing ScanVTK once the Qt events have
 * run.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/SampleSetUp.h"

#include "config/scan/Scan.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/FocusPointVTK.h"
#include "i3d/scan/GateVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

// BeamsFile serves twice: the fixture opens the file under it and ScanVTK finds the file by it.
// The probe and scan names have to match those in the sample configuration, or the lookups find
// nothing.
const QString BeamsFile = QStringLiteral("file1");
const QString BeamsProbe = QStringLiteral("probe1");
const QString BeamsScan = QStringLiteral("scan1");

// GoogleTest creates a new fixture object for each test, so a test may commit changes to the scan
// without disturbing the next one.
class SampleScan : public ::testing::Test
{
protected:
    SampleScan()
        : open(BeamsFile, QString())
    {
        // The file is opened in the initialiser list, so its configuration exists by the time it
        // is filled here.
        setUpSample(open.file->config());
    }
    // The guard ends on return while the pointer lives on, so callers open their own transaction
    // before they read or write through it. The guards nest: firstRx() already holds one when it
    // calls this.
    config::Scan* scan() const
    {
        param::Transaction guard;
        return open.file->config().scans()[0u];
    }
    int firstRx() const
    {
        param::Transaction guard;
        // Converted to int because the tests compare it with signed element numbers and law
        // fields.
        return int(scan()->firstActiveElementRx.get().value());
    }
    int lastRx() const
    {
        param::Transaction guard;
        return int(scan()->lastActiveElementRx.get().value());
    }

    // Has to outlive the ScanVTK objects of the test body, which refer to the file by name only.
    // The const covers this handle, not the configuration, which tests do modify.
    const config::test::OpenFile open;
};

TEST_F(SampleScan, SampleGivesOneRecordPerLawWithItsApertureShown)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    // One law per degree from 40: the later tests get 21 laws with a stop angle of 60 and 1 with
    // 40, so 31 laws mean a stop at 70.
    ASSERT_EQ(beams.focalLawCount(), 31);
    EXPECT_EQ(beams.userType(), ScanVTK::SectorialPE);
    const int first = firstRx();
    const int last = lastRx();
    ASSERT_LT(first, last);
    // The first, middle and last of the 31 laws.
    for (int i : {0, 15, 30}) {
        const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(i);
        EXPECT_EQ(law.firstShownElement, first) << i;
        EXPECT_EQ(law.lastShownElement, last) << i;
        // Integer division rounds the middle down: elements 10 to 25 give 10 + 15 / 2 = 17.
        EXPECT_EQ(law.middleShownElement, first + (last - first) / 2) << i;
        EXPECT_EQ(beams.firstShownElement(i), first);
        EXPECT_EQ(beams.lastShownElement(i), last);
        // There is a record for each of the 64 probe elements, shown or not, so the vector can be
        // indexed by element number.
        ASSERT_EQ(law.elements.size(), 64u);
        EXPECT_NEAR(double(law.direction.norm()), 1.0, 1e-5) << i;
        // Into the part: the drawing's y points up, away from the surface.
        EXPECT_LT(law.focusPoint.y(), 0.0f) << i;
    }
    // The steeper laws go deeper on a sectorial scan that keeps its path.
    EXPECT_NE(beams.focalLawBeam(0).direction, beams.focalLawBeam(30).direction);
}

TEST_F(SampleScan, DelaysReadOffsetAndElementDelayInHundredsAndZeroOutsideTheirRanges)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    QVector<flc::FocalLawDelayTxRx> delays;
    {
        param::Transaction guard;
        // Copied into a local vector so that the delays can be read after the transaction has
        // ended.
        delays = scan()->focalLawDelays.get();
    }
    ASSERT_EQ(delays.size(), 31);
    const flc::FocalLawDelay& rx = delays.at(15).rx;
    const int first = firstRx();
    // Guards the at(first) below, which needs an index inside the list.
    ASSERT_GT(rx.delays.size(), first);
    // The beam's offset is added before the division: a beam delay of 250 and an element delay of
    // 130 give 3.8.
    EXPECT_DOUBLE_EQ(beams.elementDelay(15, first), double(rx.beamDelay + rx.delays.at(first).delay) / 100.0);
    // A table holding nothing but zeros could satisfy the comparison above, so at least one delay
    // in the aperture must be positive.
    bool someNonZero = false;
    for (int j = first; j <= lastRx(); ++j)
        someNonZero = someNonZero || beams.elementDelay(15, j) > 0.0;
    EXPECT_TRUE(someNonZero);
    // Each pair is one step outside a range: laws run from 0 to 30 and elements from 0 to 63. The
    // other index stays valid, so each bound is tested alone.
    for (const auto& [law, element] : {std::pair{-1, first}, {31, first}, {15, -1}, {15, 64}})
        EXPECT_EQ(beams.elementDelay(law, element), 0.0) << law << " " << element;
    // An unknown law also answers 0, which is a valid element number, so callers can't tell the
    // two apart by the result.
    EXPECT_EQ(beams.firstShownElement(-1), 0);
    EXPECT_EQ(beams.lastShownElement(31), 0);
}

TEST_F(SampleScan, ThePlacementOfTheBeamsReachesEveryChildAndTheKindIsReadOffTheScan)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    const Point3f position(10, -2, 30), rotation(0, 45, 0), origin(1, 0, -1);
    // The later steps add to this placement: (10, -2, 30) moved by (1, 1, 1) is (11, -1, 31), and
    // 45 degrees turned by 5 is 50. The origin takes no part in either step.
    beams.setTransformation(position, rotation, origin);
    beams.translate(Point3f(1, 1, 1));
    beams.rotate(Point3f(0, 5, 0));
    const std::vector<ObjectVTK*> children = {beams.gate(), beams.scanWindow(), beams.focalLaws(), beams.focusPoints(),
                                              beams.nearFieldWindow()};
    for (ObjectVTK* child : children) {
        // The class name in the message tells which child failed, as the loop runs the same checks
        // on all five.
        EXPECT_TRUE(near(child->position(), Point3f(11, -1, 31))) << child->metaObject()->className();
        EXPECT_TRUE(near(child->rotation(), Point3f(0, 50, 0))) << child->metaObject()->className();
        EXPECT_TRUE(near(child->origin(), origin)) << child->metaObject()->className();
    }
    // The sample's scan: a pulse-echo array scan on one probe.
    EXPECT_FALSE(beams.isPitchCatch());
    EXPECT_FALSE(beams.isTofd());
    EXPECT_FALSE(beams.isConventional());
}

TEST_F(SampleScan, ARefusedScanHasNoLaws)
{
    // Stays open for the whole test: the scan is built while the bad probe name is still pending,
    // and cancel() at the end drops the name instead of committing it.
    param::Transaction guard;
    scan()->probeNameTx.setValue(QStringLiteral("nowhere"));
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    EXPECT_EQ(beams.focalLawCount(), 0);
    // With no laws even law 0 is out of range, so the delay falls back to 0.
    EXPECT_EQ(beams.elementDelay(0, 0), 0.0);
    param::Transaction::cancel();
}

TEST_F(SampleScan, AChangedScanRebuildsTheRecords)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    ASSERT_EQ(beams.focalLawCount(), 31);
    {
        param::Transaction guard;
        // stopAngleUser is reached through SScan, and the cast holds because the sample's scan is
        // sectorial.
        static_cast<config::SScan*>(scan())->stopAngleUser.setValue(datatype::Angle(60));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Runs the pending Qt events, so that a rebuild queued by the commit is finished before the
    // laws are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(beams.focalLawCount(), 21);
}

TEST(MonoScan, PulseEchoFocusLiesAtTheStopPathFromTheExitPoint)
{
    const config::test::OpenFile open(BeamsFile, QString());
    // Sets up its own configuration instead of using the fixture, because it needs a
    // single-element probe with a conventional scan.
    config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")},
                        {QStringLiteral("config::Conventional")});
    QString probeName, scanName;
    {
        param::Transaction guard;
        // The names are read back from the configuration, since this test does not choose them
        // itself.
        probeName = open.file->config().probes()[0u]->objectName();
        scanName = open.file->config().scans()[0u]->objectName();
    }
    ScanVTK beams(probeName, scanName, BeamsFile, false);
    ASSERT_EQ(beams.userType(), ScanVTK::MonoPE);
    ASSERT_EQ(beams.focalLawCount(), 1);
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    // A stop path of 0 would let the distance check below pass with the focus sitting on the exit
    // point.
    ASSERT_GT(beams.stopPath(), 0.0);
    EXPECT_NEAR(double((law.focusPoint - law.exitPointRx).norm()), beams.stopPath(), 1e-3);
    // This law has no separate inner focus: the field repeats the focus point exactly.
    EXPECT_EQ(law.innerFocusPoint, law.focusPoint);
    // Its coverage comes with its divergence, which a coefficient of 0 leaves out.
    beams.refresh();
    EXPECT_EQ(beams.scanWindow()->ribbonPoints()->GetNumberOfPoints(), 0);
}

TEST_F(SampleScan, TheAssemblyMarksTheCurrentLawsApertureInTheFirstBankWithItsDelays)
{
    ProbeVTK assembly(BeamsProbe, BeamsFile, false);
    // Makes the element values carry delays, which the loop below compares with elementDelay().
    assembly.setShowDelays(true);
    assembly.setCurrentFocalLaw(15);
    // The element states are read only after prePaint() has reported success, here and again after
    // the law changes.
    ASSERT_TRUE(assembly.prePaint());
    const ScanVTK& beams = *assembly.scan(0);
    const auto& elements = assembly.elements()->elements();
    ASSERT_EQ(elements.size(), 64u);
    const int first = firstRx();
    const int last = lastRx();
    for (int j = 0; j < 64; ++j) {
        const bool inside = j >= first && j <= last;
        // The aperture includes both its ends. Pulse-echo on one probe fills the first bank alone,
        // so the second must stay unmarked everywhere.
        EXPECT_EQ(elements[std::size_t(j)].firstBankShown, inside) << j;
        EXPECT_FALSE(elements[std::size_t(j)].secondBankShown) << j;
        if (inside)
            EXPECT_DOUBLE_EQ(elements[std::size_t(j)].firstBankValue, beams.elementDelay(15, j)) << j;
    }

    // Law 99 is past the last one, 30. The marks left by law 15 have to disappear instead of
    // staying on screen.
    assembly.setCurrentFocalLaw(99);
    assembly.slotRefresh();
    ASSERT_TRUE(assembly.prePaint());
    for (const auto& element : assembly.elements()->elements())
        EXPECT_FALSE(element.firstBankShown || element.secondBankShown);
}

TEST_F(SampleScan, TracedRaysRunFromEachShownElementsInterfacePointIntoThePart)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    ASSERT_EQ(beams.focalLawCount(), 31);
    EXPECT_EQ(beams.virtualBeamCount(), 31);
    for (int i : {0, 30}) {
        const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(i);
        for (const ScanVTK::ElementRecord& e : law.elements) {
            if (!e.shown) {
                // An element outside the aperture keeps its record but has no ray.
                EXPECT_TRUE(e.tracedRay.isEmpty());
                continue;
            }
            // Two points are the least that make a ray: the interface point and one further on.
            ASSERT_GE(e.tracedRay.size(), 2) << i;
            EXPECT_TRUE(near(e.tracedRay.first().point, e.interfacePoint, 1e-3f)) << i;
            // With y pointing up out of the part, no point may rise above the surface, apart from
            // rounding.
            for (const ReboundPoint& p : e.tracedRay)
                EXPECT_LE(p.point.y(), 1e-3f) << i;
            EXPECT_GT(e.tracedRay.last().path, 0.0) << i;
        }
        const ScanVTK::ElementRecord& first = law.elements[std::size_t(law.firstShownElement)];
        // Compared exactly, not within a tolerance: the traced focus is the very end point of the
        // first shown element's ray.
        EXPECT_EQ(law.tracedFocus, first.tracedRay.last().point) << i;
    }
}

TEST_F(SampleScan, FocusMarkersAreYellowOnePerFocusedLaw)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    beams.refresh();
    FocusPointVTK& markers = *beams.focusPoints();
    int focused = 0;
    int inner = 0;
    for (int i = 0; i < beams.focalLawCount(); ++i) {
        const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(i);
        // The bool counts as 0 or 1. A law adds a second marker only when its second marker
        // differs from the traced focus.
        focused += !law.noFocus;
        inner += !law.noFocus && !(law.secondMarker == law.tracedFocus);
    }
    ASSERT_GT(focused, 0);
    // With 31 focused laws, 20 of them with a distinct second marker, there would be 51 points.
    ASSERT_EQ(markers.points()->GetNumberOfPoints(), focused + inner);
    // All markers share a single vertex cell, so the cell count says nothing about the number of
    // markers.
    ASSERT_EQ(markers.vertices()->GetNumberOfCells(), 1);
    int yellow = 0;
    for (vtkIdType k = 0; k < markers.colours()->GetNumberOfTuples(); ++k) {
        double c[3];
        markers.colours()->GetTuple(k, c);
        yellow += c[0] == 255 && c[1] == 255 && c[2] == 0;
    }
    // Second markers have another colour, so the yellow ones match the focused laws alone.
    EXPECT_EQ(yellow, focused);
    double rgb[3];
    markers.actorAt(0)->GetProperty()->GetColor(rgb);
    EXPECT_EQ(rgb[2], 0.0);
    EXPECT_EQ(markers.actorAt(0)->GetProperty()->GetPointSize(), 5.0f);
}

TEST_F(SampleScan, TheSelectedLawShowsOnePolylinePerShownElement)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    beams.setCurrentFocalLaw(15);
    beams.refresh();
    FocalLawsVTK& rays = *beams.focalLaws();
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(15);
    vtkIdType points = 0, segments = 0;
    for (const ScanVTK::ElementRecord& e : law.elements)
        if (e.shown) {
            // A ray starts at the element and then follows its traced points: 3 traced points give
            // 4 drawn points and 3 segments, each segment a cell of its own.
            points += 1 + e.tracedRay.size();
            segments += e.tracedRay.size();
        }
    ASSERT_GT(segments, 0);
    EXPECT_EQ(rays.points()->GetNumberOfPoints(), points);
    EXPECT_EQ(rays.lines()->GetNumberOfCells(), segments);
    EXPECT_TRUE(near(pointOf(rays.points(), 0), law.elements[std::size_t(law.firstShownElement)].elementPoint));
    // No element was picked, so the selection rests on the middle of the aperture.
    EXPECT_EQ(rays.selectedElement(), law.middleShownElement);
    double rgb[3];
    rays.actorAt(0)->GetProperty()->GetColor(rgb);
    EXPECT_TRUE(near(point(rgb), Point3f(0, 0.5f, 1)));
    EXPECT_DOUBLE_EQ(rays.actorAt(0)->GetProperty()->GetOpacity(), 0.8);

    // Law 31 is one past the end. The light refresh is enough to empty the rays and to drop the
    // selection to -1.
    beams.setCurrentFocalLaw(31);
    beams.lightRefresh();
    EXPECT_EQ(rays.points()->GetNumberOfPoints(), 0);
    EXPECT_EQ(rays.selectedElement(), -1);
}

TEST_F(SampleScan, TransmitSideRaysAreGreenAndHalfSeen)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, true);
    double rgb[3];
    // Colour and opacity are already set by construction, so no refresh is needed here.
    beams.focalLaws()->actorAt(0)->GetProperty()->GetColor(rgb);
    EXPECT_TRUE(near(point(rgb), Point3f(0, 1, 0.5f)));
    EXPECT_DOUBLE_EQ(beams.focalLaws()->actorAt(0)->GetProperty()->GetOpacity(), 0.5);
    // The same probe on both sides: the receive-to-transmit map changes nothing.
    ScanVTK receive(BeamsProbe, BeamsScan, BeamsFile, false);
    ASSERT_EQ(beams.focalLawCount(), receive.focalLawCount());
    const auto& a = beams.focalLawBeam(3).elements;
    const auto& b = receive.focalLawBeam(3).elements;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t j = 0; j < a.size(); ++j)
        EXPECT_TRUE(near(a[j].interfacePoint, b[j].interfacePoint, 1e-3f)) << j;
}

TEST_F(SampleScan, TheScanWindowJoinsNeighbouringBeamsByQuadsUpToTheShorterOne)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    beams.refresh();
    ScanWindowVTK& window = *beams.scanWindow();
    vtkIdType quads = 0;
    for (int i = 0; i + 1 < beams.virtualBeamCount(); ++i) {
        const int a = beams.virtualBeam(i).fromPath(beams.startPath()).points.size();
        const int b = beams.virtualBeam(i + 1).fromPath(beams.startPath()).points.size();
        // Beams are joined step by step while both have points: 3 and 5 points give 2 quads. The
        // max() covers an empty beam, where the count would be -1.
        quads += std::max(0, std::min(a, b) - 1);
    }
    // 31 beams make 30 neighbouring pairs, so more than 30 quads proves that some pair is joined
    // by several.
    ASSERT_GT(quads, 30);
    EXPECT_EQ(window.ribbonPolygons()->GetNumberOfCells(), quads);
    // Quads do not share corners, hence four points for each.
    EXPECT_EQ(window.ribbonPoints()->GetNumberOfPoints(), 4 * quads);
    double rgb[3];
    window.actorAt(0)->GetProperty()->GetColor(rgb);
    EXPECT_TRUE(near(point(rgb), Point3f(0.2f, 0.35f, 0.39f)));
    EXPECT_DOUBLE_EQ(window.actorAt(0)->GetProperty()->GetOpacity(), 0.5);
    // The first quad starts where the first two beams start.
    const Point3f starts[2] = {beams.virtualBeam(0).fromPath(beams.startPath()).points.at(0).point,
                               beams.virtualBeam(1).fromPath(beams.startPath()).points.at(0).point};
    for (const Point3f& start : starts) {
        bool corner = false;
        // The first quad's corners may come in any order, so each start is looked for among all
        // four points.
        for (vtkIdType k = 0; k < 4; ++k)
            corner = corner || (pointOf(window.ribbonPoints(), k) - start).norm() < 1e-3f;
        EXPECT_TRUE(corner);
    }

    ScanVTK transmit(BeamsProbe, BeamsScan, BeamsFile, true);
    transmit.refresh();
    // The transmit side draws no window, even after a refresh.
    EXPECT_EQ(transmit.scanWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
}

TEST_F(SampleScan, ASingleLawHasNoScanWindow)
{
    {
        param::Transaction guard;
        // A stop angle equal to the start leaves one law, and one beam has no neighbour to be
        // joined with.
        static_cast<config::SScan*>(scan())->stopAngleUser.setValue(datatype::Angle(40));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    beams.refresh();
    ASSERT_EQ(beams.virtualBeamCount(), 1);
    EXPECT_EQ(beams.scanWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
    EXPECT_EQ(beams.scanWindow()->ribbonPoints()->GetNumberOfPoints(), 0);
}

TEST_F(SampleScan, TheNearFieldRibbonRunsFromEachLawsOriginUpToItsNearFieldLength)
{
    ScanVTK beams(BeamsProbe, BeamsScan, BeamsFile, false);
    beams.refresh();
    NearFieldWindowVTK& window = *beams.nearFieldWindow();
    ReboundRaySheet sheet;
    window.fillBeamRays(sheet);
    // Laws without a near field still take an empty ray, so that ray i belongs to law i.
    ASSERT_EQ(sheet.rays.size(), beams.focalLawCount());
    int laws = 0;
    for (int i = 0; i < sheet.rays.size(); ++i) {
        const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(i);
        const ReboundRay& ray = sheet.rays.at(i);
        if (law.nearFieldLength <= 0) {
            EXPECT_TRUE(ray.points.isEmpty()) << i;
            continue;
        }
        ++laws;
        ASSERT_GE(ray.points.size(), 2) << i;
        EXPECT_TRUE(near(ray.points.first().point, law.origin)) << i;
        // Measured from the origin: up to the near field, or the whole beam when it is shorter.
        const double whole = double((beams.virtualBeam(i).points.first().point - law.origin).norm()) +
                             beams.virtualBeam(i).points.last().path - beams.virtualBeam(i).points.first().path;
        // A near field of 50 on a beam 42 long ends at 42.
        EXPECT_NEAR(ray.points.last().path, std::min(law.nearFieldLength, whole), 1e-3) << i;
    }
    // A ribbon needs two neighbouring rays, so the polygon check below means something only with
    // more than one law.
    ASSERT_GT(laws, 1);
    EXPECT_GT(window.ribbonPolygons()->GetNumberOfCells(), 0);
    EXPECT_EQ(window.ribbonPoints()->GetNumberOfPoints(), 4 * window.ribbonPolygons()->GetNumberOfCells());
    EXPECT_EQ(window.edgeLines()->GetNumberOfCells(), 0);
    double rgb[3];
    window.actorAt(0)->GetProperty()->GetColor(rgb);
    EXPECT_TRUE(near(point(rgb), Point3f(1, 1, 0)));
    // Shown and hidden with the scan's near-field flag.
    beams.setNearFieldVisible(false);
    EXPECT_FALSE(window.actorAt(0)->GetVisibility());
    EXPECT_FALSE(beams.isNearFieldVisible());
}

TEST_F(SampleScan, APitchCatchTransmittersInnerFocusLiesInItsOwnFrame)
{
    {
        param::Transaction guard;
        config::Config& config = open.file->config();
        auto* second = static_cast<config::Probe*>(
            config.probes().addNamedChild(QStringLiteral("probe2"), QStringLiteral("config::Probe1d")));
        second->nbElementsDim1->setValue(BaseType<unsigned int>(64u));
        second->elementSizeDim1->setValue(datatype::Length(0.5));
        second->elementPitchDim1->setValue(datatype::Length(0.6));
        second->frequency.setValue(datatype::Frequency(5000000));
        second->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        // Sets the second probe apart along the scan, so the two probes do not share a frame.
        second->wedgePos->scanOffset.setValue(datatype::Position(60));
        scan()->pitchCatch.setValue(BaseType<bool>(true));
        // The probe, the pitch-catch switch and the receiver's name go into one transaction, so
        // validation meets the scan together with the probe it names.
        scan()->probeNameRx.setValue(QStringLiteral("probe2"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ScanVTK receive(QStringLiteral("probe2"), BeamsScan, BeamsFile, false);
    ScanVTK transmit(BeamsProbe, BeamsScan, BeamsFile, true);
    ASSERT_GT(receive.focalLawCount(), 0);
    ASSERT_EQ(transmit.focalLawCount(), receive.focalLawCount());
    // Both sides' rays end at the same focus, and the inner focus is one point: seen from either probe, the two
    // markers stand as far apart.
    int inner = 0;
    for (int i = 0; i < transmit.focalLawCount(); ++i) {
        const ScanVTK::FocalLawBeam& r = receive.focalLawBeam(i);
        const ScanVTK::FocalLawBeam& t = transmit.focalLawBeam(i);
        if (r.noFocus || r.secondMarker == r.tracedFocus)
            continue;
        ++inner;
        // Coordinates differ between the probe frames, but a distance does not change when the
        // frame is moved or turned, so the gap between the markers can be compared.
        EXPECT_NEAR((t.secondMarker - t.tracedFocus).norm(), (r.secondMarker - r.tracedFocus).norm(), 1e-3) << i;
    }
    // Fails the test if the loop skipped every law and compared nothing.
    EXPECT_GT(inner, 0);
}

} // namespace
