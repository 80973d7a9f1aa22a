/*
 * Checks how the spread of a sound beam and its near field are computed and drawn for
 * single-element probes, TOFD pairs, wedges, plates and pipes. Tests commit set-up values in a
 * param::Transaction, build a ScanVTK or ProbeVTK from object names, and refresh it. They then
 * compare window corners, rays and VTK point counts with values worked out by hand. The divergence
 * coefficient has to be set before the refresh that should show it. In the probe's frame the
 * contact surface lies at y = 0 and depth into the part is negative y. The half-skip count is a
 * preference outside the opened file, so tests that raise it put 1 back at their end.
 */
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/SampleSetUp.h"

#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

// The name under which the file is opened and which is then handed to the ScanVTK and ProbeVTK
// objects; both uses have to agree.
const QString SpreadFile = QStringLiteral("file1");

// Opens a configuration with one probe and one scan. The file is a member while the beams are
// locals of the test body, so the beams are destroyed before the file closes.
class SingleElement : public ::testing::Test
{
protected:
    // TEST_F constructs the fixture without arguments, so the defaults decide the set-up: a mono
    // probe with a conventional scan.
    explicit SingleElement(const QString& probeType = QStringLiteral("config::ProbeMono"),
                           const QString& scanType = QStringLiteral("config::Conventional"))
        : open(SpreadFile, QString())
    {
        // The probe and the scan have to exist before their names are read below, since index 0 is
        // taken without a check of the lists.
        config::test::setUp(open.file->config(), {probeType}, {scanType});
        param::Transaction guard;
        probeName = open.file->config().probes()[0u]->objectName();
        scanName = open.file->config().scans()[0u]->objectName();
    }
    // Fetched from the configuration at each call instead of being kept, so a test does not hold a
    // pointer across a change of set-up.
    config::Probe* probe() const { return open.file->config().probes()[0u]; }
    config::Scan* scan() const { return open.file->config().scans()[0u]; }
    // A 10 mm round element at 5 MHz behind a 10 degree wedge, longitudinal waves, on a 25 mm plate; the beam runs
    // `path` mm from its exit point.
    void setAngledBeam(double path)
    {
        // Runs first because it opens and commits a transaction of its own; the one for the wedge
        // and the scan starts after it has ended.
        setProbe(5, 10);
        param::Transaction guard;
        open.file->config().part().thickness.setValue(datatype::Length(25));
        probe()->shape.setValue(config::ProbeShapeValue(enums::Probe::Shape::CIRCULAR));
        // The type is set before the velocity and the angle, and wedge() is called again for each,
        // because a new type replaces the wedge object; values written earlier would go to the
        // replaced one.
        probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        // Longitudinal waves need a cut angle below the first critical angle. Taking 5.9 mm/µs for
        // the plate, that angle is asin(2.33 / 5.9), about 23 degrees, and a cut of 10 degrees
        // refracts by Snell's law to about 26 degrees.
        scan()->waveMode.setValue(config::Scan::WaveMode::TType(enums::WaveMode::LW_VELOCITY));
        probe()->wedge()->lwVelocity.setValue(datatype::Velocity(2.33));
        probe()->wedge()->cutAngle.setValue(datatype::Angle(10));
        scan()->startPath.setValue(datatype::TravelLength(0));
        scan()->rangePath.setValue(datatype::TravelLength(path));
        // A failed ASSERT leaves just this function, not the test that called it; callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE where the test must stop too.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        QString reason;
        ASSERT_TRUE(scan()->isValid(reason)) << reason.toStdString();
    }
    // Takes megahertz and millimetres; the frequency is stored in hertz, so 5 becomes 5e6. Shape
    // and wedge stay as they are, which lets a test change the frequency or size of an angled beam
    // already set up.
    void setProbe(double megahertz, double size)
    {
        param::Transaction guard;
        probe()->frequency.setValue(datatype::Frequency(megahertz * 1e6));
        probe()->elementSizeDim1->setValue(datatype::Length(size));
        guard.validateAndCommitOrCancel();
    }

    const config::test::OpenFile open;
    QString probeName;
    QString scanName;
};

// The change stays in force after the test that made it, because the preference does not belong to
// the fixture's file. It is committed before a ScanVTK is built, so the beams are computed with
// the new count.
void setHalfSkips(unsigned count)
{
    param::Transaction guard;
    prefs().halfSkip.setValue(BaseType<unsigned>(count));
    guard.validateAndCommitOrCancel();
}

// The depths at which a ray turns: its inner points, where the direction of y changes.
QVector<float> turningDepths(const ReboundRay& ray)
{
    QVector<float> depths;
    // The first and last points have a neighbour on one side only and cannot be turns; a ray of
    // fewer than three points gives an empty list.
    for (int k = 1; k + 1 < ray.points.size(); ++k) {
        const float before = ray.points.at(k).point.y() - ray.points.at(k - 1).point.y();
        const float after = ray.points.at(k + 1).point.y() - ray.points.at(k).point.y();
        // Depths 0, -25, 0, -25 give steps of -25, +25, -25, so the two inner points count as
        // turns at -25 and 0. A point where the ray bends but keeps going down, as at a wedge's
        // face, adds nothing.
        if ((before < 0) != (after < 0))
            depths.append(ray.points.at(k).point.y());
    }
    return depths;
}

// Catches the NaN that asin returns for an argument above 1 once it has reached the drawn
// geometry. An empty set passes, so the tests also check that something was drawn.
bool finitePoints(vtkPoints* points)
{
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
        const double* p = points->GetPoint(i);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return false;
    }
    return true;
}

// Zero means that the scan window has neither ribbon nor edges and the near field has no ribbon.
// Edge points of the near-field window are not part of the sum.
vtkIdType shownPoints(const ScanVTK& beams)
{
    return beams.scanWindow()->ribbonPoints()->GetNumberOfPoints() +
           beams.scanWindow()->edgePoints()->GetNumberOfPoints() +
           beams.nearFieldWindow()->ribbonPoints()->GetNumberOfPoints();
}

// The factor multiplies wavelength over element size to give the sine of the half-angle. It is
// called on the class, so no file or beam is needed.
TEST(DivergenceFactor, followsTheDecibelLevelAndTheElementShape)
{
    // Index 0 stands for no spread, and indices outside 1 to 4, here 5 and -1, must give 0 as well
    // instead of reading past the known levels. The round factor is the larger one at each level
    // from 1 to 4.
    const struct
    {
        int index;
        double rectangular;
        double round;
    } cases[] = {{0, 0, 0}, {1, 0.32, 0.37}, {2, 0.44, 0.51}, {3, 0.6, 0.7}, {4, 0.79, 0.93}, {5, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScanVTK::divergenceFactor(c.index, false), c.rectangular) << c.index;
        EXPECT_DOUBLE_EQ(ScanVTK::divergenceFactor(c.index, true), c.round) << c.index;
    }
}

TEST_F(SingleElement, zeroDecibelsDrawsNeitherWindowAndKeepsTheEdgesUnderTheElementEnds)
{
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    // With factor 0 the half-angle is 0. The window is still computed and valid, but nothing of it
    // is drawn, so the two are checked separately.
    beams.setDivergenceCoefficient(0);
    beams.refresh();
    EXPECT_EQ(shownPoints(beams), 0);
    EXPECT_EQ(beams.scanWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
    EXPECT_EQ(beams.nearFieldWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
    // No spread: straight down from the element's two ends to the focus depth.
    const ScanVTK::DivergenceWindow& window = beams.divergenceWindow();
    ASSERT_TRUE(window.valid);
    ASSERT_TRUE(beams.isStraightBeam());
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    // This test keeps the element size of the default set-up, so the size is read back instead of
    // assumed. The inner block ends the transaction before the comparisons.
    float size = 0;
    {
        param::Transaction guard;
        size = float(probe()->elementSizeDim1->get().value());
    }
    // Corners 2 and 3 are the near ones, left and right; corners 0 and 1 are the far ones at the
    // focus depth, in the same order. Later tests rely on this numbering.
    EXPECT_TRUE(near(window.corners[2], law.origin - Point3f(size / 2, 0, 0)));
    EXPECT_TRUE(near(window.corners[3], law.origin + Point3f(size / 2, 0, 0)));
    EXPECT_TRUE(near(window.corners[0], law.focusPoint - Point3f(size / 2, 0, 0)));
    EXPECT_TRUE(near(window.corners[1], law.focusPoint + Point3f(size / 2, 0, 0)));
}

TEST_F(SingleElement, aContactProbesFanOpensByItsHalfAngleAndShowsItsOuterRaysAsEdges)
{
    setProbe(5, 10);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(3); // -6 dB, rectangular: 0.6
    beams.refresh();
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    double velocity = 0;
    {
        param::Transaction guard;
        velocity = open.file->config().scans()[0u]->velocity.get().value();
    }
    // Velocity in mm/µs over megahertz is the wavelength in millimetres. With a velocity of 5, for
    // example, it is 1 mm, and the half-angle is asin(0.6 * 1 / 10), about 3.4 degrees.
    const double delta = std::asin(0.6 * velocity / (10 * 5));
    // The sideways growth over the depth from exit point to focus: at 3.4 degrees and 25 mm it is
    // about 1.5 mm, which puts the far corners 6.5 mm from the axis instead of 5.
    const float spread = float(std::abs(law.exitPointRx.y() - law.focusPoint.y()) * std::tan(delta));
    const ScanVTK::DivergenceWindow& window = beams.divergenceWindow();
    ASSERT_TRUE(window.valid);
    EXPECT_TRUE(near(window.corners[0], law.focusPoint - Point3f(5 + spread, 0, 0)));
    EXPECT_TRUE(near(window.corners[1], law.focusPoint + Point3f(5 + spread, 0, 0)));

    // Ten rays from along the element across the window; the outer two drawn as thick polylines.
    ASSERT_EQ(beams.divergenceRayCount(), ScanVTK::DivergenceRayCount);
    // Ten starts make nine equal gaps over the 10 mm element: ray 0 starts at -5, ray 3 at about
    // -1.67 and ray 9 at +5.
    for (int j = 0; j < ScanVTK::DivergenceRayCount; ++j) {
        const ReboundRay& ray = beams.divergenceRay(j);
        ASSERT_GE(ray.points.size(), 3) << j;
        EXPECT_TRUE(near(ray.points.first().point, law.origin + Point3f(-5 + 10 * float(j) / 9, 0, 0))) << j;
    }
    const ScanWindowVTK& fan = *beams.scanWindow();
    // The edge set holds the points of ray 0 followed by those of ray 9. A polyline of n points
    // has n - 1 segments, so the two together have two segments fewer than points: 4 and 5 points
    // make 9 points and 7 segments.
    const int outer = beams.divergenceRay(0).points.size() + beams.divergenceRay(9).points.size();
    ASSERT_EQ(fan.edgePoints()->GetNumberOfPoints(), outer);
    EXPECT_EQ(fan.edgeLines()->GetNumberOfCells(), outer - 2);
    EXPECT_TRUE(near(pointOf(fan.edgePoints(), 0), law.origin - Point3f(5, 0, 0)));
    EXPECT_TRUE(near(pointOf(fan.edgePoints(), outer - 1), beams.divergenceRay(9).points.last().point));
    // The left edge heads for the far left corner: leftwards and down.
    const Point3f second = pointOf(fan.edgePoints(), 2);
    EXPECT_LT(second.x(), law.origin.x() - 5);
    EXPECT_LT(second.y(), 0.0f);
    // Ten rays leave nine gaps, so more than nine quads shows that the fan is drawn over more than
    // one stretch of its length.
    EXPECT_GT(fan.ribbonPolygons()->GetNumberOfCells(), 9);
    // Quads do not share points: each brings its own four, so 12 quads hold 48 points.
    EXPECT_EQ(fan.ribbonPoints()->GetNumberOfPoints(), 4 * fan.ribbonPolygons()->GetNumberOfCells());
    EXPECT_TRUE(finitePoints(fan.ribbonPoints()));
}

TEST_F(SingleElement, aNearFieldEndingInTheWedgeGivesTwoPointRaysOfItsLength)
{
    // The element is so small that the near field ends before the near corners. With the probe in
    // contact these lie half an element from the origin, here 0.381 mm.
    setProbe(5, 0.762);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(3);
    beams.refresh();
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    ASSERT_GT(law.nearFieldLength, 0.0);
    // The precondition of this test: a longer near field would pass the near corner, and its rays
    // would have more than the two points expected below.
    ASSERT_LT(law.nearFieldLength, double((law.origin - beams.divergenceWindow().corners[2]).norm()));
    for (int k = 0; k < 2; ++k) {
        const ReboundRay& ray = beams.nearFieldRay(k);
        ASSERT_EQ(ray.points.size(), 2) << k;
        EXPECT_TRUE(near(ray.points.first().point, law.origin)) << k;
        EXPECT_NEAR((ray.points.last().point - law.origin).norm(), law.nearFieldLength, 1e-4) << k;
    }
    // Left goes left, right goes right; drawn as one yellow quad.
    EXPECT_LT(beams.nearFieldRay(0).points.last().point.x(), law.origin.x());
    EXPECT_GT(beams.nearFieldRay(1).points.last().point.x(), law.origin.x());
    // Two rays of two points each bound a single quad.
    EXPECT_EQ(beams.nearFieldWindow()->ribbonPolygons()->GetNumberOfCells(), 1);
    // There is one ray for each side; an index beyond them returns an empty ray.
    EXPECT_TRUE(beams.nearFieldRay(2).points.isEmpty());
}

TEST_F(SingleElement, aLongNearFieldFollowsTheEdgesIntoThePartUpToItsLength)
{
    // The near field grows with the frequency and the square of the size, so against the 5 MHz,
    // 0.762 mm element of the test above it is 2 * (20 / 0.762)², or nearly 1400 times as long,
    // and reaches into the part.
    setProbe(10, 20);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(2);
    beams.refresh();
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    const ScanVTK::DivergenceWindow& window = beams.divergenceWindow();
    ASSERT_TRUE(window.valid);
    ASSERT_GT(law.nearFieldLength, double((law.origin - window.corners[2]).norm()));
    for (int k = 0; k < 2; ++k) {
        const ReboundRay& ray = beams.nearFieldRay(k);
        ASSERT_GE(ray.points.size(), 3) << k;
        // Ray 0 goes through the left near corner, number 2, and ray 1 through the right one,
        // number 3. The near field thus shares its edges with the divergence window.
        EXPECT_TRUE(near(ray.points.at(1).point, window.corners[2 + k])) << k;
        EXPECT_LT(ray.points.last().point.y(), 0.0f) << k;
    }
    EXPECT_GT(beams.nearFieldWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
}

TEST_F(SingleElement, anAngledRoundElementSpreadsByTheWedgeWavelength)
{
    setProbe(5, 10);
    {
        param::Transaction guard;
        probe()->shape.setValue(config::ProbeShapeValue(enums::Probe::Shape::CIRCULAR));
        probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        // Longitudinal waves below the first critical angle; a new type replaces the wedge.
        config::Scan* scan = open.file->config().scans()[0u];
        scan->waveMode.setValue(config::Scan::WaveMode::TType(enums::WaveMode::LW_VELOCITY));
        probe()->wedge()->lwVelocity.setValue(datatype::Velocity(2.33));
        probe()->wedge()->cutAngle.setValue(datatype::Angle(10));
        guard.validateAndCommitOrCancel();
    }
    {
        // Validity is asked in a second transaction, once the set-up has been committed, so a
        // refused combination stops the test here with its reason instead of failing later as a
        // wrong corner.
        param::Transaction guard;
        QString reason;
        ASSERT_TRUE(open.file->config().scans()[0u]->isValid(reason)) << reason.toStdString();
    }
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(3);
    beams.refresh();
    ASSERT_FALSE(beams.isStraightBeam());
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    const ScanVTK::DivergenceWindow& window = beams.divergenceWindow();
    ASSERT_TRUE(window.valid);
    // 0.466 mm is the wavelength in the wedge, 2.33 mm/µs over 5 MHz, and 0.7 the round factor for
    // index 3. Over the 10 mm element this gives a half-angle of about 1.87 degrees.
    const double delta = std::asin(0.7 * 0.466 / 10);
    const Point3f o = law.origin, e = law.exitPointRx;
    // The beam's angle from the vertical, taken from its run between element and exit point.
    const double alpha = std::atan2(std::abs(o.x() - e.x()), std::abs(o.y() - e.y()));
    const double h = o.y() - e.y();
    // Both edges start at the element's centre, unlike those of a straight beam, which start at
    // its ends. With alpha at 10 degrees and a height of 10 mm, they meet the surface 1.43 and
    // 2.10 mm ahead of the origin.
    EXPECT_NEAR(window.corners[2].x(), std::tan(alpha - delta) * h + o.x(), 1e-3);
    EXPECT_NEAR(window.corners[3].x(), std::tan(alpha + delta) * h + o.x(), 1e-3);
    EXPECT_NEAR(window.corners[2].y(), e.y(), 1e-4);
    EXPECT_TRUE(finitePoints(beams.scanWindow()->ribbonPoints()));
    EXPECT_GT(beams.scanWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
}

TEST_F(SingleElement, anElementTooSmallForItsSpreadDrawsNothingAndNoNaN)
{
    // Smaller than the coefficient times the wavelength, of no size, or at no frequency.
    const struct
    {
        double megahertz;
        double size;
        int coefficient;
    } cases[] = {{1, 0.1, 4}, {5, 0, 3}, {0.001, 5, 2}, {2, 1e-6, 1}};
    // The half-angle needs factor * wavelength / size to be at most 1. At 5 mm/µs the first case
    // gives 0.79 * 5 / 0.1 = 39.5, the third 0.44 * 5000 / 5 = 440; the second divides by zero.
    // Such a window must be marked invalid and leave the rays and the drawing empty.
    for (const auto& c : cases) {
        setProbe(c.megahertz, c.size);
        ScanVTK beams(probeName, scanName, SpreadFile, false);
        beams.setDivergenceCoefficient(c.coefficient);
        beams.refresh();
        const std::string name = std::to_string(c.megahertz) + " MHz " + std::to_string(c.size) + " mm";
        EXPECT_FALSE(beams.divergenceWindow().valid) << name;
        EXPECT_EQ(beams.divergenceRayCount(), 0) << name;
        EXPECT_EQ(beams.envelopeRayCount(), 0) << name;
        EXPECT_TRUE(beams.nearFieldRay(0).points.isEmpty()) << name;
        EXPECT_EQ(shownPoints(beams), 0) << name;
    }
}

TEST(TwoProbeSpread, theTofdWindowIsTheBandBetweenTheEnvelopesOnTheReceivingSideOnly)
{
    const config::test::OpenFile open(SpreadFile, QString());
    config::Config& config = open.file->config();
    ASSERT_NO_FATAL_FAILURE(setUpTofdPair(config));
    // The names are copied out inside the transaction, because the beams are built after it has
    // closed.
    QString rx, tx, scanName;
    {
        param::Transaction guard;
        config::Scan* scan = open.file->config().scans()[0u];
        rx = scan->probeNameRx.get().value();
        tx = scan->probeNameTx.get().value();
        scanName = scan->objectName();
    }
    ScanVTK receive(rx, scanName, SpreadFile, false);
    // The last argument selects the transmitting side and has to go with the transmitter's name;
    // the receiver above is built with false.
    ScanVTK transmit(tx, scanName, SpreadFile, true);
    ASSERT_EQ(receive.userType(), ScanVTK::Tofd);
    for (ScanVTK* side : {&receive, &transmit}) {
        side->setDivergenceCoefficient(3);
        side->refresh();
    }
    ASSERT_TRUE(receive.divergenceWindow().valid);
    ASSERT_EQ(receive.envelopeRayCount(), 2);
    const ScanVTK::FocalLawBeam& law = receive.focalLawBeam(0);
    for (int k = 0; k < 2; ++k) {
        // Each envelope ray starts at the element's centre, passes its near corner as second
        // point, and needs at least one more point to reach into the part.
        const ReboundRay& ray = receive.envelopeRay(k);
        ASSERT_GE(ray.points.size(), 3) << k;
        EXPECT_TRUE(near(ray.points.first().point, law.origin)) << k;
        EXPECT_TRUE(near(ray.points.at(1).point, receive.divergenceWindow().corners[2 + k], 1e-3f)) << k;
    }
    const ScanWindowVTK& band = *receive.scanWindow();
    EXPECT_GT(band.ribbonPolygons()->GetNumberOfCells(), 0);
    // The band of a TOFD pair is filled between its envelopes without the thick outer lines that a
    // single element's fan has.
    EXPECT_EQ(band.edgeLines()->GetNumberOfCells(), 0);
    EXPECT_TRUE(finitePoints(band.ribbonPoints()));
    // Both sides were refreshed alike, yet the band belongs to the pair and is drawn by the
    // receiver; a second one from the transmitter would lie over it.
    EXPECT_EQ(transmit.scanWindow()->ribbonPoints()->GetNumberOfPoints(), 0);
}

TEST(TwoProbeSpread, eachSidesNearFieldStartsAtItsOwnProbe)
{
    const config::test::OpenFile open(SpreadFile, QString());
    ASSERT_NO_FATAL_FAILURE(setUpTofdPair(open.file->config()));
    QString rx, tx, scanName;
    {
        param::Transaction guard;
        config::Scan* scan = open.file->config().scans()[0u];
        rx = scan->probeNameRx.get().value();
        tx = scan->probeNameTx.get().value();
        scanName = scan->objectName();
        // Elements large enough for a near field that reaches into the part.
        for (unsigned k = 0; k < 2; ++k) {
            config::Probe* probe = open.file->config().probes()[k];
            probe->frequency.setValue(datatype::Frequency(10e6));
            probe->elementSizeDim1->setValue(datatype::Length(12));
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ScanVTK receive(rx, scanName, SpreadFile, false);
    ScanVTK transmit(tx, scanName, SpreadFile, true);
    for (ScanVTK* side : {&receive, &transmit}) {
        side->setDivergenceCoefficient(3);
        side->refresh();
        ASSERT_GT(side->focalLawBeam(0).nearFieldLength, 0.0);
        // The element sits where its beam starts, both in the side's own probe frame.
        const Point3f element = side->focalLawBeam(0).elements.at(0).elementPoint;
        // focalLawOrigin gives the start of the beam in the frame of the side's own probe, while
        // the origin in the beam record is in the receiver's frame. The two agree for the receiver
        // and differ for the transmitter, as checked after the loop.
        EXPECT_TRUE(near(side->focalLawOrigin(0), element, 1e-3f)) << side->isTransmitSide();
        const ReboundRay& ray = side->nearFieldRay(0);
        ASSERT_GE(ray.points.size(), 2) << side->isTransmitSide();
        EXPECT_TRUE(near(ray.points.first().point, side->focalLawOrigin(0), 1e-3f)) << side->isTransmitSide();
        // It ends within the near field's reach of its own element.
        EXPECT_LT((ray.points.last().point - element).norm(), side->focalLawBeam(0).nearFieldLength + 1e-3)
            << side->isTransmitSide();
    }
    // The records keep the receiving probe's frame: the transmitter's origin there lies by the probes' spacing.
    EXPECT_GT((transmit.focalLawBeam(0).origin - transmit.focalLawOrigin(0)).norm(), 30.0f);
    EXPECT_TRUE(near(receive.focalLawBeam(0).origin, receive.focalLawOrigin(0)));
    // An index without a focal law gives the zero point.
    EXPECT_TRUE(near(transmit.focalLawOrigin(-1), Point3f::Zero()));
}

TEST_F(SingleElement, aChangedCoefficientRedrawsTheFanAtTheNextRefresh)
{
    // One ScanVTK is kept through all three coefficients, so the test also shows that a refresh
    // replaces what the former one left.
    setProbe(5, 10);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(1);
    beams.refresh();
    const Point3f narrow = beams.divergenceWindow().corners[1];
    beams.setDivergenceCoefficient(4);
    beams.refresh();
    // The rectangular factor goes from 0.32 to 0.79. With a 1 mm wavelength, a 10 mm element and
    // 25 mm of depth, the far right corner moves out by about 1.2 mm, well over the 0.1 mm asked
    // for.
    EXPECT_GT(beams.divergenceWindow().corners[1].x(), narrow.x() + 0.1f);
    beams.setDivergenceCoefficient(0);
    beams.refresh();
    // Going back to no spread has to remove the points drawn for index 4, not just stop adding new
    // ones.
    EXPECT_EQ(shownPoints(beams), 0);
}

TEST_F(SingleElement, aNewFrequencyOrElementSizeRedrawsTheSpreadAndTheNearFieldOfTheBuiltBeams)
{
    setAngledBeam(60);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(2);
    beams.refresh();
    const double nearField = beams.focalLawBeam(0).nearFieldLength;
    // Copied by value, since the redraw overwrites the window that the reference points into.
    const Point3f corner = beams.divergenceWindow().corners[1];
    ASSERT_GT(nearField, 0.0);
    // The near field grows with the frequency and the square of the diameter; the spread narrows.
    setProbe(10, 10);
    // There is no refresh() here on purpose: the beams have to follow the committed change by
    // themselves once the event loop has run.
    QCoreApplication::processEvents();
    const double higher = beams.focalLawBeam(0).nearFieldLength;
    // Twice the frequency makes the near field about twice as long, and half the diameter makes it
    // about a quarter; the limits of 1.5 and one half leave room around both.
    EXPECT_GT(higher, 1.5 * nearField) << "twice the frequency";
    EXPECT_GT((beams.divergenceWindow().corners[1] - corner).norm(), 0.1f) << "the spread window follows";
    setProbe(10, 5);
    QCoreApplication::processEvents();
    EXPECT_LT(beams.focalLawBeam(0).nearFieldLength, higher / 2) << "half the diameter";
}

TEST_F(SingleElement, threeHalfSkipsOnAPlateTurnTheEnvelopeOnlyAtTheTopAndThreeThicknessesDown)
{
    // The path is long enough for several turns even at three thicknesses: at about 26 degrees
    // from the vertical, 400 mm run through some 360 mm of depth, more than four times 75 mm.
    ASSERT_NO_FATAL_FAILURE(setAngledBeam(400));
    for (unsigned skips : {1u, 3u}) {
        setHalfSkips(skips);
        // Built anew for each count, after the preference has been committed.
        ScanVTK beams(probeName, scanName, SpreadFile, false);
        beams.setDivergenceCoefficient(3);
        beams.refresh();
        ASSERT_EQ(beams.envelopeRayCount(), 2) << skips;
        // One thickness turns the edges at the back wall, three let them run through the half-skips shown.
        const float bottom = skips == 3 ? -75.0f : -25.0f;
        for (int k = 0; k < 2; ++k) {
            const QVector<float> depths = turningDepths(beams.envelopeRay(k));
            // Two turns are the least that can show both planes, one at the bottom and one at the
            // top.
            ASSERT_GE(depths.size(), 2) << skips << " " << k;
            bool reachesBottom = false;
            for (float y : depths) {
                // For one half-skip on the 25 mm plate the allowed depths are 0 and -25. For three
                // they are 0 and -75, and a turn at -25 would then be an error.
                EXPECT_TRUE(std::abs(y) < 1e-3f || std::abs(y - bottom) < 1e-3f) << skips << " " << k << ": " << y;
                reachesBottom = reachesBottom || std::abs(y - bottom) < 1e-3f;
            }
            EXPECT_TRUE(reachesBottom) << skips << " " << k;
            // Turns alone would miss a last point that overshoots the plane, so all points are
            // held above the bottom.
            for (const ReboundPoint& p : beams.envelopeRay(k).points)
                EXPECT_GE(p.point.y(), bottom - 1e-3f) << skips << " " << k;
        }
    }
    setHalfSkips(1);
}

TEST_F(SingleElement, aFlatWedgeSpreadsStraightDownFromTheElementEnds)
{
    setProbe(5, 10);
    {
        param::Transaction guard;
        probe()->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::FLAT));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(3);
    beams.refresh();
    ASSERT_TRUE(beams.isStraightBeam());
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(0);
    const ScanVTK::DivergenceWindow& window = beams.divergenceWindow();
    ASSERT_TRUE(window.valid);
    double wedgeVelocity = 0;
    {
        param::Transaction guard;
        wedgeVelocity = probe()->wedge()->lwVelocity.get().value();
    }
    // Behind a delay line: the edges leave the element's ends and open by the wedge's half-angle over its height.
    const double delta = std::asin(wedgeVelocity / 5 * 0.6 / 10);
    const double h = double(law.origin.y() - law.exitPointRx.y());
    // Without a height the edges would have no room to open in the wedge, and the near corners
    // would say nothing about its angle.
    ASSERT_GT(h, 0.0);
    // With 2.33 mm/µs, for example, the wavelength is 0.466 mm and the half-angle about 1.6
    // degrees; over 20 mm of height each edge moves out by about 0.56 mm, from 5 to 5.56 mm off
    // the axis.
    EXPECT_NEAR(window.corners[2].x(), std::tan(-delta) * h + law.origin.x() - 5, 1e-3);
    EXPECT_NEAR(window.corners[3].x(), std::tan(delta) * h + law.origin.x() + 5, 1e-3);
    EXPECT_NEAR(window.corners[2].y(), law.exitPointRx.y(), 1e-4);
    // The fan starts along the element and leaves the window's near corners downwards, one on each side.
    ASSERT_EQ(beams.divergenceRayCount(), ScanVTK::DivergenceRayCount);
    EXPECT_TRUE(near(beams.divergenceRay(0).points.first().point, law.origin - Point3f(5, 0, 0)));
    EXPECT_TRUE(near(beams.divergenceRay(9).points.first().point, law.origin + Point3f(5, 0, 0)));
    // Point 2 is the first one past the near corner; lying further out than the corner, it shows
    // that the edge goes on opening in the part.
    EXPECT_LT(beams.divergenceRay(0).points.at(2).point.x(), window.corners[2].x());
    EXPECT_GT(beams.divergenceRay(9).points.at(2).point.x(), window.corners[3].x());
    EXPECT_TRUE(finitePoints(beams.scanWindow()->ribbonPoints()));
    EXPECT_GT(beams.scanWindow()->ribbonPolygons()->GetNumberOfCells(), 0);
}

TEST_F(SingleElement, onAPipeTheEnvelopeFollowsThePipeNotTheHalfSkipPlanes)
{
    ASSERT_NO_FATAL_FAILURE(setAngledBeam(200));
    {
        // The geometry changes after the angled beam has been set up on a plate, so the wedge and
        // the path are those of the plate tests and just the faces differ.
        param::Transaction guard;
        config::Part& part = open.file->config().part();
        part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(datatype::Length(300));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The half-skip planes are a plate's: a pipe's edges follow its own curved faces.
    setHalfSkips(3);
    ScanVTK beams(probeName, scanName, SpreadFile, false);
    beams.setDivergenceCoefficient(3);
    beams.refresh();
    ASSERT_EQ(beams.envelopeRayCount(), 2);
    bool turnsOffThePlanes = false;
    for (int k = 0; k < 2; ++k) {
        const ReboundRay& ray = beams.envelopeRay(k);
        ASSERT_GE(ray.points.size(), 4) << k;
        // Starts at 1 because point 0 is on the element, above the contact line, where the limit
        // on y does not hold.
        for (int i = 1; i < ray.points.size(); ++i) {
            const Point3f p = ray.points.at(i).point;
            ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) << k;
            // The outer face curves away below the probe's contact line.
            EXPECT_LE(p.y(), 1e-3f) << k;
        }
        // One turn away from both planes is enough. On the outer face of 150 mm radius, a rebound
        // 50 mm to the side lies at sqrt(150² - 50²) - 150, about -8.6 mm, which no plate plane
        // would give.
        for (float y : turningDepths(ray))
            turnsOffThePlanes = turnsOffThePlanes || (std::abs(y) > 0.01f && std::abs(y + 75.0f) > 0.01f);
    }
    // A plate's planes would turn the edges only at the top and three thicknesses down.
    EXPECT_TRUE(turnsOffThePlanes);
    setHalfSkips(1);
}

// Where the probe assembly draws a point of one of its scan's beams, in the scene.
Point3f drawnBeamPoint(const ScanVTK& beams, const Point3f& p)
{
    // Two steps lead from the beam's coordinates to the scene: the transform kept for beam 0, then
    // the matrix of its actor. Both are taken at index 0, so the result holds for points of the
    // first beam.
    FocalLawsVTK& rays = *beams.focalLaws();
    const double in[3] = {double(p.x()), double(p.y()), double(p.z())};
    // TransformPoint fills the first three values; the fourth stays 1, without which MultiplyPoint
    // would leave out the actor's translation.
    double own[4] = {0.0, 0.0, 0.0, 1.0};
    rays.transformAt(0)->TransformPoint(in, own);
    double w[4];
    rays.actorAt(0)->GetMatrix()->MultiplyPoint(own, w);
    return Point3f(float(w[0]), float(w[1]), float(w[2]));
}

TEST_F(SingleElement, theBeamsOfATurnedProbeRunInThePartsWallAndReboundOnItsFacesOnAPlateAndOnAPipe)
{
    ASSERT_NO_FATAL_FAILURE(setAngledBeam(200));
    // A probe on a pipe stands across its axis or, on a wedge curved along it, along it: the set-up refuses a
    // wedge turned any other way there, but takes the same turns written past a half turn (-180, 270, -270). Each
    // stands off the datum, on the pipe 45 degrees round it (117.8 mm of the 150 mm radius), in a turned encoding
    // area: 45 degrees on the plate, a half turn on the pipe (the quarter turns it takes would lift the probe off
    // the pipe, in the set-up as in the picture).
    using Face = enums::Wedge::ContactSurface;
    const struct
    {
        bool pipe;
        double turn;
        Face::E face;
    } turns[] = {
        {false, 0.0, Face::PLANAR},       {false, 45.0, Face::PLANAR},        {false, 90.0, Face::PLANAR},
        {false, 200.0, Face::PLANAR},     {true, 90.0, Face::PLANAR},         {true, -90.0, Face::PLANAR},
        {true, 0.0, Face::AXIAL_CONCAVE}, {true, 180.0, Face::AXIAL_CONCAVE}, {true, -180.0, Face::AXIAL_CONCAVE},
        {true, 270.0, Face::PLANAR},      {true, -270.0, Face::PLANAR},       {false, -135.0, Face::PLANAR}};
    for (const auto& c : turns) {
        const std::string where = std::string(c.pipe ? "pipe" : "plate") + " turned " + std::to_string(int(c.turn));
        {
            // Face, geometry, turn and offsets change in one transaction, so the combination is
            // validated as a whole and not against values left from the previous row.
            param::Transaction guard;
            probe()->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(c.face));
            config::Part& part = open.file->config().part();
            part.partGeometry.setValue(
                config::PartGeometryValue(c.pipe ? enums::Part::Geometry::OUTSIDE_PIPE : enums::Part::Geometry::PLATE));
            part.diameter.setValue(datatype::Length(300));
            probe()->wedgePos->rotationZ.setValue(datatype::Angle(c.turn));
            open.file->config().encoders().encodingAreaRotation.setValue(datatype::Angle(c.pipe ? 180 : 45));
            probe()->wedgePos->indexOffset.setValue(datatype::Position(c.pipe ? 117.8 : 20));
            probe()->wedgePos->scanOffset.setValue(datatype::Position(c.pipe ? 30 : 20));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << where;
            QString reason = QStringLiteral("");
            ASSERT_TRUE(scan()->isValid(reason)) << where << ": " << reason.toStdString();
        }
        // A new assembly for each row; the beams used below belong to it and are valid as long as
        // it lives.
        ProbeVTK assembly(probeName, SpreadFile, false);
        ASSERT_TRUE(assembly.refresh());
        ASSERT_GE(assembly.scanCount(), 1);
        const ScanVTK& beams = *assembly.scan(0);
        ASSERT_GE(beams.virtualBeamCount(), 1);
        const ReboundRay& ray = beams.virtualBeam(0);
        // Four points leave at least two inner ones, so there are rebounds to hold against the
        // faces.
        ASSERT_GE(ray.points.size(), 4) << where << ": the beam rebounds";
        // Depth into the wall: below the plate's top, or in from the pipe's outer face (its axis along z, 150 mm
        // below the datum).
        const auto depth = [&](const Point3f& q) {
            // On the pipe, the point (0, -25) is 125 mm from the axis and so 25 mm deep, and
            // (106.07, -43.93), 45 degrees round, is 150 mm from it and so at depth 0. On the
            // plate, y = -25 is 25 mm deep.
            return c.pipe ? 150.0f - std::hypot(q.x(), q.y() + 150.0f) : -q.y();
        };
        for (int k = 0; k < ray.points.size(); ++k) {
            const float d = depth(drawnBeamPoint(beams, ray.points.at(k).point));
            EXPECT_GT(d, -0.05f) << where << " point " << k;
            EXPECT_LT(d, 25.05f) << where << " point " << k;
            // The first point must be on the outer face and the inner ones on either face. The
            // last is held just within the wall, because the path length ends the beam wherever it
            // happens to be.
            if (k == 0)
                EXPECT_NEAR(d, 0.0f, 0.05f) << where << ": the beam enters at the probe's face";
            else if (k + 1 < ray.points.size())
                EXPECT_TRUE(std::abs(d) < 0.05f || std::abs(d - 25.0f) < 0.05f)
                    << where << ": rebound " << k << " at " << d << " mm into the wall";
        }
    }
}

TEST_F(SingleElement, aTurnThePipeRefusesDrawsNoBeamOfTheFormerSetUpAndTurnedBackDrawsItInTheWall)
{
    ASSERT_NO_FATAL_FAILURE(setAngledBeam(200));
    // Turned on a plate, then the part becomes a pipe: a stopped file takes it, and the scan says why it no longer
    // computes. The lists of rays keep the plate's values then; none of them may be drawn on the pipe.
    {
        param::Transaction guard;
        probe()->wedgePos->rotationZ.setValue(datatype::Angle(45));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        param::Transaction guard;
        config::Part& part = open.file->config().part();
        part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(datatype::Length(300));
        // The commit succeeds although the scan can no longer be computed; the refusal shows up in
        // isValid, which also supplies the text checked below.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        QString reason = QStringLiteral("");
        EXPECT_FALSE(scan()->isValid(reason));
        EXPECT_TRUE(reason.contains(QStringLiteral("45° is an invalid value. Rotation must be -90° or 90°.")))
            << reason.toStdString();
    }
    ProbeVTK assembly(probeName, SpreadFile, false);
    ASSERT_TRUE(assembly.refresh());
    ASSERT_GE(assembly.scanCount(), 1);
    const ScanVTK& beams = *assembly.scan(0);
    // The rays and the spread windows are separate drawings, and both have to be empty.
    EXPECT_EQ(beams.focalLaws()->points()->GetNumberOfPoints(), 0);
    EXPECT_EQ(shownPoints(beams), 0);

    // Turned across the pipe again, the same assembly draws the beam in the wall.
    {
        param::Transaction guard;
        probe()->wedgePos->rotationZ.setValue(datatype::Angle(90));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The events come first, so that the assembly has heard of the new turn when prePaint brings
    // the drawing up to date.
    QCoreApplication::processEvents();
    assembly.prePaint();
    vtkPoints* drawn = beams.focalLaws()->points();
    ASSERT_GE(drawn->GetNumberOfPoints(), 4);
    // These are the points actually drawn, not the list of rays, so beams left over from the plate
    // would be found here.
    for (vtkIdType k = 0; k < drawn->GetNumberOfPoints(); ++k) {
        const Point3f q = drawnBeamPoint(beams, pointOf(drawn, k));
        const float depth = 150.0f - std::hypot(q.x(), q.y() + 150.0f);
        EXPECT_GT(depth, -0.05f) << k;
        EXPECT_LT(depth, 25.05f) << k;
    }
}

} // namespace
