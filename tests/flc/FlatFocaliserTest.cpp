/*
 * Checks where the focalisers put focus points and how calculateFocalLaws traces rays to them
 * through a wedge or a bare probe. The focaliser tests use a Bench, whose scan setup, probes and
 * laws are shared by pointer: they fill in the setup, call computeFocusPoints and read the laws.
 * Other tests run the whole computation and compare its results with geometry: Snell's law, mirror
 * symmetry, straight paths and plane waves. The BeamPathTest cases cover near field, natural
 * focusing, the exit check and masked elements.
 */
#include "flc/FocalLawsCalculator.h"
#include "flc/FocalLawsComputation.h"
#include "flc/PaLinearConstantDepthFocalisator.h"
#include "flc/PaSectorialConstantOffsetFocalisator.h"
#include "flc/PaSectorialConstantPathFocalisator.h"
#include "flc/TandemPaLinearConstantDepthFocalisator.h"

#include "flc/FlcTestSetups.h"
#include "flc/ProbeWedge3D.h"
#include "math/GeometryUtilities.h"

#include <gtest/gtest.h>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;
using zor::math::Vector3d;

namespace {

// Holds what a focaliser points to, so it must outlive the focaliser. The probe list stores the
// addresses of this object's own members: a copied Bench would still refer to the probe and
// geometry of the one it came from.
struct Bench
{
    explicit Bench(int lawCount, const Point3d& apertureCentre = Point3d::Zero())
        : laws(lawCount)
    {
        for (FocalLawTxRx& law : laws) {
            law.tx.apertureCentre = apertureCentre;
            law.rx.apertureCentre = apertureCentre;
        }
        // Both entries name the same probe, so a change to b.probe reaches transmit and receive
        // together.
        probes = {ProbeEntry{&probe, &geometry}, ProbeEntry{&probe, &geometry}};
    }
    ScanSetup setup;
    ProbeSetup probe;
    ProbeWedge3D geometry;
    QVector<FocalLawTxRx> laws;
    ProbeList probes;
};

// Focalisers report failure by throwing an Error::E, which becomes a return value here so that
// tests can compare it. Any other exception type passes through and fails the test.
Error::E thrownBy(Focalisator& f)
{
    try {
        f.computeFocusPoints();
    } catch (Error::E code) {
        return code;
    }
    return Error::OK;
}

void expectNear(const Point3d& a, const Point3d& b, double eps = 1e-9)
{
    EXPECT_NEAR((a - b).norm(), 0, eps) << a.transpose() << " vs " << b.transpose();
}

// Sine of the angle to the z axis of a segment.
double sineToVertical(const Vector3d& v)
{
    // The result carries no sign, so it suits Snell checks in any tilt direction. A segment of
    // zero length would give 0 / 0, so callers pass paths that have some length.
    return std::hypot(v.x(), v.y()) / v.norm();
}

} // namespace

TEST(FlatFocaliserTest, sectorialConstantPathWithoutWedge)
{
    // From 0.5 to -0.5 radians in steps of 0.1 there are 11 laws. The step stays positive although
    // the angles fall.
    Bench b(11);
    b.setup.startAngle = 0.5;
    b.setup.stopAngle = -0.5;
    b.setup.angleStep = 0.1;
    b.setup.focalDistance = 50;
    PaSectorialConstantPathFocalisator f(&b.setup, &b.laws, &b.probes);
    f.computeFocusPoints();
    expectNear(b.laws[0].rx.focusPoint, Point3d(50 * std::sin(0.5), 0, 50 * std::cos(0.5)));
    EXPECT_DOUBLE_EQ(b.laws[0].rx.nominalAngle, 0.5);
    // The last angle is reached through steps of 0.1, which binary doubles cannot hold exactly,
    // hence a tolerance where the first law is compared far more tightly.
    EXPECT_NEAR(b.laws[10].rx.nominalAngle, -0.5, 1e-12);
    for (const FocalLawTxRx& law : b.laws)
        EXPECT_NEAR(law.rx.focusPoint.norm(), 50, 1e-12);
}

TEST(FlatFocaliserTest, linearConstantDepthWithoutWedge)
{
    const Point3d centre(7, 1, 0);
    Bench b(5, centre);
    b.setup.startAngle = b.setup.stopAngle = 0.6;
    b.setup.focalDistance = 20;
    PaLinearConstantDepthFocalisator f(&b.setup, &b.laws, &b.probes);
    f.computeFocusPoints();
    for (const FocalLawTxRx& law : b.laws) {
        // The distance is a depth here, not a path: the focus is 20 below the centre and 20 *
        // tan(0.6), about 13.68, ahead of it. The laws coincide because Bench gives them the same
        // aperture centre.
        expectNear(law.rx.focusPoint, centre + Point3d(20 * std::tan(0.6), 0, 20));
        EXPECT_EQ(law.rx.nominalAngle, 0.6);
        EXPECT_EQ(law.rx.exitPoint, centre);
    }
}

TEST(FlatFocaliserTest, constantOffsetThrowsWhenTheRangeCrossesZero)
{
    Bench b(7);
    b.setup.startAngle = 0.35;
    b.setup.stopAngle = -0.35;
    b.setup.angleStep = 0.1;
    b.setup.focalDistance = 10;
    PaSectorialConstantOffsetFocalisator f(&b.setup, &b.laws, &b.probes);
    // The offset keeps the side of the start angle, so the depth is 10 / tan(angle). Law 3 at 0.05
    // gets about 200, but law 4 at -0.05 gets about -200, a focus above the surface, and the
    // focaliser throws.
    EXPECT_EQ(thrownBy(f), Error::FocusExitPointMismatch);
    // The law nearest 0 degrees lies deepest; the first negative law was written before the error.
    EXPECT_GT(b.laws[3].rx.focusPoint.z(), b.laws[2].rx.focusPoint.z());
    EXPECT_LT(b.laws[4].rx.focusPoint.z(), 0);
    // Law 5 still has its initial zero point, which shows that the loop stopped at the failing
    // law. After an error the list is thus partly filled.
    EXPECT_EQ(b.laws[5].rx.focusPoint, Point3d::Zero());
}

TEST(FlatFocaliserTest, negativeStartAngleOffsetsTheFocusBackwards)
{
    Bench b(4, Point3d(3, 0, 0));
    b.setup.startAngle = -0.2;
    b.setup.stopAngle = -0.5;
    b.setup.angleStep = 0.1;
    b.setup.focalDistance = 10;
    PaSectorialConstantOffsetFocalisator f(&b.setup, &b.laws, &b.probes);
    EXPECT_EQ(thrownBy(f), Error::OK);
    for (const FocalLawTxRx& law : b.laws) {
        // With a negative start the offset is subtracted, 3 - 10 = -7, and the depth stays
        // positive: -10 / tan(-0.2) is about 49.
        EXPECT_NEAR(law.rx.focusPoint.x(), 3 - 10, 1e-12);
        EXPECT_GT(law.rx.focusPoint.z(), 0);
    }
    EXPECT_NEAR(b.laws[3].rx.nominalAngle, -0.5, 1e-12);
}

TEST(FlatFocaliserTest, angledWedgeLawsRefractBySnellAtEveryElement)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnAngledWedge(probe);
    const ScanSetup scan = sectorialScan(40, 70, 5, 16, ScanSetup::ConstantPath, 50, 3.24);
    QVector<FocalLawTxRx> laws;
    const Result r = calculateFocalLaws(scan, probe, probe, laws, false);
    // The assertion prints the error text and law index, since a failed computation leaves nothing
    // useful to check below.
    ASSERT_TRUE(r.isOk()) << Error::text(r.code).toStdString() << " index " << r.index;
    ASSERT_EQ(laws.size(), 7);
    for (const FocalLawTxRx& law : laws) {
        for (const FocalLaw* half : {&law.tx, &law.rx}) {
            for (const ElementLaw& e : half->elements) {
                ASSERT_TRUE(e.active);
                EXPECT_NEAR(e.interfacePoint.z(), 0, 1e-12);
                const double sin1 = sineToVertical(e.interfacePoint - e.position);
                const double sin2 = sineToVertical(half->focusPoint - e.interfacePoint);
                // Snell's law is tested as equal ratios of sine to velocity. A 45 degree beam in
                // the part, for example, needs sin = 0.7071 * 2.33 / 3.24 = 0.5085 in the wedge,
                // an incidence of about 30.6 degrees.
                EXPECT_NEAR(sin1 / 2.33, sin2 / 3.24, 1e-9);
                EXPECT_NEAR(e.partPath, (half->focusPoint - e.interfacePoint).norm(), 1e-12);
            }
            // The central ray lands where the focaliser sent it, at the nominal angle.
            EXPECT_NEAR(half->refractedAngle, half->nominalAngle, 1e-7);
            EXPECT_NEAR(half->partPath, 50, 1e-6);
            EXPECT_NEAR(std::sin(half->incidenceAngle) / 2.33, std::sin(half->refractedAngle) / 3.24, 1e-9);
            EXPECT_NEAR(half->refractedAngleDeg, half->refractedAngle * 180 / M_PI, 1e-12);
            EXPECT_GE(half->nearField, 0);
        }
        // A tolerance of 0 demands identical focus points: with the same probe on both sides,
        // transmit and receive must not differ even by rounding.
        expectNear(law.tx.focusPoint, law.rx.focusPoint, 0);
    }
    EXPECT_NEAR(laws[0].rx.nominalAngle, rad(40), 1e-12);
    EXPECT_NEAR(laws[6].rx.nominalAngle, rad(70), 1e-12);
}

TEST(FlatFocaliserTest, constantDepthThroughAWedgeFocusesAtThatDepth)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnAngledWedge(probe);
    const ScanSetup scan = sectorialScan(45, 65, 10, 16, ScanSetup::ConstantDepth, 25, 3.24);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    for (const FocalLawTxRx& law : laws) {
        // Constant depth fixes z at 25 whatever the angle, so the path in the part grows with it,
        // from about 35.4 at 45 degrees to about 59.2 at 65.
        EXPECT_NEAR(law.rx.focusPoint.z(), 25, 1e-12);
        EXPECT_NEAR(law.rx.refractedAngle, law.rx.nominalAngle, 1e-7);
    }
}

TEST(FlatFocaliserTest, mirroredLawsOnASymmetricWedgeHaveMirroredPaths)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    const ScanSetup scan = sectorialScan(-30, 30, 5, 16, ScanSetup::ConstantDepth, 30, 5.9);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    ASSERT_EQ(laws.size(), 13);
    // The mirror plane is the middle of the wedge, not x = 0, so coordinates are compared as
    // distances from it. Element 15 - j takes the place of element j, and law 6 at 0 degrees is
    // checked against itself.
    const double mirrorX = probe.wedge.length / 2;
    for (int k = 0; k < 13; ++k) {
        const FocalLaw& a = laws[k].rx;
        const FocalLaw& m = laws[12 - k].rx;
        EXPECT_NEAR(a.focusPoint.x() - mirrorX, mirrorX - m.focusPoint.x(), 1e-9);
        EXPECT_NEAR(a.refractedAngle, -m.refractedAngle, 1e-9);
        for (int j = 0; j < 16; ++j) {
            EXPECT_NEAR(a.elements[j].partPath, m.elements[15 - j].partPath, 1e-9);
            EXPECT_NEAR(a.elements[j].interfacePoint.x() - mirrorX, mirrorX - m.elements[15 - j].interfacePoint.x(),
                        1e-9);
        }
    }
}

TEST(FlatFocaliserTest, probeWithoutWedgeTracesStraightPaths)
{
    const ProbeSetup probe = linearProbe(16, 0.6);
    const ScanSetup scan = sectorialScan(-20, 20, 10, 16, ScanSetup::ConstantPath, 40, 5.9);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    for (const FocalLawTxRx& law : laws) {
        EXPECT_NEAR(law.rx.refractedAngle, law.rx.nominalAngle, 1e-12);
        EXPECT_NEAR(law.rx.partPath, 40, 1e-12);
        // Without a wedge the beam enters the part at the aperture centre itself, so exit and
        // interface points are copies and are compared exactly.
        EXPECT_EQ(law.rx.exitPoint, law.rx.apertureCentre);
        for (const ElementLaw& e : law.rx.elements)
            EXPECT_EQ(e.interfacePoint, e.position);
    }
    // Law 2 is the 0 degree law of the five from -20 to 20.
    EXPECT_EQ(laws[2].rx.refractedAngle, 0.0);
}

TEST(FlatFocaliserTest, exitBeyondTheWedgeIsRefused)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnAngledWedge(probe);
    probe.wedge.length = 16; // the beams leave the wedge's front
    // The height follows the shortened length along the 36 degree slope: 5 + 16 * tan(36 degrees)
    // + 0.1 is about 16.7. Changing the length alone would leave the two dimensions out of step.
    probe.wedge.height = 5 + 16 * std::tan(36 * Deg) + 0.1;
    QVector<FocalLawTxRx> laws;
    const Result r = calculateFocalLaws(sectorialScan(60, 70, 5, 16), probe, probe, laws, false);
    EXPECT_EQ(r.code, Error::ExitPointOutsideWedge);
}

TEST(TandemFocaliserTest, passesFollowTheAutoAngleFlag)
{
    // The aperture centre lies 10 above the part, in the wedge, as negative z points away from the
    // part.
    Bench b(3, Point3d(5, 0, -10));
    b.probe.wedge.hasWedge = true;
    b.probe.wedge.wedgeVelocity = 2.33;
    b.setup.velocity = 3.24;
    b.setup.startAngle = 0.7;
    b.setup.focalDistance = 20;
    b.setup.focalDistanceTx = 20;
    TandemPaLinearConstantDepthFocalisator single(&b.setup, &b.laws, &b.probes);
    single.computeFocusPoints();
    // With tandemAutoAngle unset the focaliser takes the start angle as given for both halves and
    // reports no iterations.
    EXPECT_EQ(single.iterations(), 0);
    EXPECT_EQ(b.laws[1].tx.nominalAngle, 0.7);
    EXPECT_EQ(b.laws[1].rx.nominalAngle, 0.7);
    EXPECT_NEAR(b.laws[1].rx.focusPoint.z(), 20, 1e-12);

    // The flag is set before a second focaliser is built on the same bench, so that one starts
    // from laws the first has already filled.
    b.setup.tandemAutoAngle = true;
    TandemPaLinearConstantDepthFocalisator automatic(&b.setup, &b.laws, &b.probes);
    automatic.computeFocusPoints();
    EXPECT_EQ(automatic.iterations(), 2);
}

TEST(BeamPathTest, nearFieldOfTheWholeApertureWithoutWedge)
{
    const ProbeSetup probe = linearProbe(16, 0.6);
    const ScanSetup scan = sectorialScan(0, 0, 1, 16, ScanSetup::ConstantPath, 40, 5.9);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    // The 0.6 pitch is a 0.5 element plus a 0.1 gap, so 16 elements and 15 gaps span 9.5. The gap
    // after the last element does not count.
    const double aperture = 15 * 0.1 + 16 * 0.5;
    const double lambda = 5.9 / 5.0;
    // With a wavelength of 5.9 / 5.0 = 1.18, the term 9.5 * 9.5 / (4 * 1.18) is about 19.1 before
    // the shape factor is applied.
    const double expected = aperture * aperture * zor::math::rectangularNearFieldFactor(aperture / 10.0) / (4 * lambda);
    EXPECT_NEAR(laws[0].rx.nearField, expected, 1e-9);
}

TEST(BeamPathTest, longWedgePathsLeaveNoNegativeNearField)
{
    // Four elements span just 3 * 0.1 + 4 * 0.5 = 2.3, which gives a short near field that the
    // long wedge path uses up. The remainder must be exactly 0, not a negative length.
    ProbeSetup probe = linearProbe(4, 0.6);
    mountOnFlatWedge(probe, 60.0);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(
        calculateFocalLaws(sectorialScan(0, 10, 10, 4, ScanSetup::ConstantPath, 40, 5.9), probe, probe, laws, false)
            .isOk());
    for (const FocalLawTxRx& law : laws)
        EXPECT_EQ(law.rx.nearField, 0.0);
}

TEST(BeamPathTest, naturalFocusingThroughAWedgeMakesAPlaneWave)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    ScanSetup scan = linearScan(0, 15, 16, false, 40, ScanSetup::Natural, 2.0, 5.9);
    // Natural focusing is requested twice, by the focusing type passed to linearScan and by this
    // flag.
    scan.natural = true;
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    ASSERT_EQ(laws.size(), 1);
    const FocalLaw& half = laws[0].rx;
    const Vector3d beam = (half.focusPoint - half.exitPoint).normalized();
    // Every element's ray leaves along the beam direction: the refraction of its own vertical path.
    for (const ElementLaw& e : half.elements) {
        // A natural law has no focus to trace to, so the part path stays 0 and the beam is
        // described by the wedge segments alone.
        EXPECT_EQ(e.partPath, 0.0);
        const double sin1 = sineToVertical(e.interfacePoint - e.position);
        // beam.z() is the cosine of the angle in the part, as beam has unit length; its sine over
        // 5.9 must match the sine in the wedge over 2.33.
        EXPECT_NEAR(sin1 / 2.33, std::sin(std::acos(beam.z())) / 5.9, 1e-12);
    }
    // Equal wedge paths, and entry points spaced like the elements: a plane wave at the same angle.
    for (int j = 1; j < 16; ++j) {
        EXPECT_NEAR((half.elements[j].interfacePoint - half.elements[j - 1].interfacePoint).x(), 0.6, 1e-12);
        EXPECT_NEAR((half.elements[j].interfacePoint - half.elements[j].position).norm(),
                    (half.elements[0].interfacePoint - half.elements[0].position).norm(), 1e-12);
    }
}

TEST(BeamPathTest, exitCheckAllowsOnlyRoundingBeyondTheWedge)
{
    ProbeSetup probe = linearProbe(4, 0.6);
    mountOnFlatWedge(probe);
    ProbeWedge3D geometry;
    // The outline is filled in by hand with just the two corners the check needs here, giving a
    // wedge from x = 0 to x = 80.
    geometry.outline[0] = Point3d(80, 0, 0);
    geometry.outline[1] = Point3d(0, 0, 0);
    const ProbeList probes{ProbeEntry{&probe, &geometry}, ProbeEntry{&probe, &geometry}};
    ScanSetup scan;
    QVector<FocalLawTxRx> laws;
    FocalLawsCalculator calculator(&laws, &probes, &scan);
    // An overshoot of 1e-10 passes as rounding at either end, whereas 0.01 is refused. The second
    // argument comes back as the index in the Result, so callers can tell which law failed.
    EXPECT_TRUE(calculator.checkExitInWedge(Point3d(80 + 1e-10, 0, 0), 1).isOk());
    EXPECT_TRUE(calculator.checkExitInWedge(Point3d(-1e-10, 0, 0), 1).isOk());
    const Result beyond = calculator.checkExitInWedge(Point3d(80.01, 0, 0), 1);
    EXPECT_EQ(beyond.code, Error::ExitPointOutsideWedge);
    EXPECT_EQ(beyond.index, 1);
    EXPECT_EQ(calculator.checkExitInWedge(Point3d(-0.01, 0, 0), 0).code, Error::ExitPointOutsideWedge);
}

TEST(BeamPathTest, inactiveElementsAreSkippedAndKeepTheirPath)
{
    ProbeSetup probe = linearProbe(8, 0.6);
    mountOnFlatWedge(probe);
    ScanSetup scan = sectorialScan(10, 10, 1, 8, ScanSetup::ConstantPath, 30, 5.9);
    // Clearing bit 2 of this mask word switches off receive element 2 and leaves its neighbours
    // active.
    scan.masks.words[4] &= ~(1u << 2);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(scan, probe, probe, laws, false).isOk());
    const ElementLaw& off = laws[0].rx.elements[2];
    EXPECT_FALSE(off.active);
    // The tracer passes over the masked element, so its interface point and path keep their
    // initial zeros; code that reads them has to look at active first.
    EXPECT_EQ(off.interfacePoint, Point3d::Zero());
    EXPECT_EQ(off.partPath, 0.0);
    EXPECT_GT(laws[0].rx.elements[3].partPath, 0.0);
    // The aperture centre is the mean of the seven active elements.
    Point3d sum = Point3d::Zero();
    for (int j = 0; j < 8; ++j)
        if (j != 2)
            sum += laws[0].rx.elements[j].position;
    // Leaving out element 2 moves the mean index from 3.5 to (28 - 2) / 7, about 3.71, so a centre
    // taken over the full aperture would fail here.
    EXPECT_NEAR((laws[0].rx.apertureCentre - sum / 7).norm(), 0, 1e-12);
}
