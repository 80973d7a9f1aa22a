/*
 * Checks the focal laws of single-element probes against angles and distances worked out by hand.
 * The conventional cases go through calculateFocalLaws with one probe serving as transmitter and
 * receiver, while the TOFD case hands MonoTofdFocalisator a prepared law and calls it directly.
 * Lengths are in millimetres, angles in radians, and z grows downwards into the part, so points
 * inside a wedge have negative z.
 */
#include "flc/FocalLawsComputation.h"
#include "flc/MonoTofdFocalisator.h"

#include "flc/FlcTestSetups.h"
#include "flc/ProbeWedge3D.h"

#include <gtest/gtest.h>

using namespace zor::flc;
using namespace zor::flc::test;
using zor::math::Point3d;

namespace {

ProbeSetup monoProbe()
{
    ProbeSetup p = linearProbe(1, 6.0, 0.0);
    p.userType = ProbeSetup::MonoSquare;
    p.elementSizeDim2 = 6.0;
    return p;
}

ScanSetup conventionalScan(double focalDistance, double velocity)
{
    ScanSetup s;
    s.kind = ScanSetup::Conventional;
    s.focalisation = ScanSetup::None;
    s.focalDistance = focalDistance;
    s.velocity = velocity;
    // A set bit allows its element, so full words keep the masks from switching anything off.
    s.masks.words.fill(0xffffffffu);
    return s;
}

} // namespace

TEST(MonoFocaliserTest, conventionalWithoutWedgeFocusesStraightDown)
{
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(calculateFocalLaws(conventionalScan(100, 5.9), monoProbe(), monoProbe(), laws, false).isOk());
    ASSERT_EQ(laws.size(), 1);
    const FocalLaw& rx = laws[0].rx;
    EXPECT_EQ(rx.focusPoint, rx.apertureCentre + Point3d(0, 0, 100));
    EXPECT_EQ(rx.refractedAngle, 0.0);
    EXPECT_EQ(rx.nominalAngle, 0.0);
    EXPECT_EQ(laws[0].tx.focusPoint, rx.focusPoint);
    EXPECT_NEAR(rx.partPath, 100, 1e-12);
}

TEST(MonoFocaliserTest, conventionalOnAWedgeRefractsTheCutAngle)
{
    ProbeSetup probe = monoProbe();
    mountOnAngledWedge(probe, 36.0, 2.33);
    QVector<FocalLawTxRx> laws;
    const Result r = calculateFocalLaws(conventionalScan(40, 3.23), probe, probe, laws, false);
    ASSERT_TRUE(r.isOk()) << Error::text(r.code).toStdString();
    const FocalLaw& rx = laws[0].rx;
    // Snell's law: sin 36° is 0.588, times 3.23 / 2.33 gives 0.815, hence 54.6°.
    const double expected = std::asin(std::sin(36 * Deg) * 3.23 / 2.33);
    EXPECT_NEAR(expected / Deg, 54.6, 0.05);
    EXPECT_NEAR(rx.nominalAngle, expected, 1e-12);
    // Traced through the wedge, the central ray arrives at the same angle, 40 mm from its exit point.
    EXPECT_NEAR(rx.refractedAngle, expected, 1e-7);
    EXPECT_NEAR(rx.partPath, 40, 1e-6);
    EXPECT_NEAR(rx.incidenceAngle, 36 * Deg, 1e-7);
    EXPECT_NEAR(rx.exitPoint.z(), 0, 1e-12);
}

TEST(MonoFocaliserTest, beamThatCannotEnterThePartIsRefused)
{
    ProbeSetup probe = monoProbe();
    mountOnAngledWedge(probe, 36.0, 2.33);
    QVector<FocalLawTxRx> laws;
    // In the faster part the same cut would need a sine of 0.588 * 5.9 / 2.33 = 1.49, so no
    // refracted beam exists.
    EXPECT_EQ(calculateFocalLaws(conventionalScan(40, 5.9), probe, probe, laws, false).code,
              Error::BeamReflectedIntoWedge);
}

TEST(MonoFocaliserTest, tofdFocusesWhereTheBeamReachesTheCrossing)
{
    ProbeSetup probe = monoProbe();
    probe.wedge.hasWedge = true;
    probe.wedge.wedgeVelocity = 2.33;
    // Snell's law backwards: a cut of about 20° is what refracts to 60° at velocity 5.9.
    probe.wedge.cutAngle = std::asin(std::sin(60 * Deg) * 2.33 / 5.9);
    ProbeWedge3D geometry;
    ScanSetup scan;
    scan.kind = ScanSetup::Tofd;
    scan.velocity = 5.9;
    scan.focalDistance = 30;
    QVector<FocalLawTxRx> laws(1);
    // An aperture centre above (10, 0, 0) along the incident ray.
    const double height = 8;
    // Going down 8 at 20° moves the ray 2.91 sideways, from x = 7.09 to its exit at 10.
    laws[0].rx.apertureCentre = Point3d(10 - height * std::tan(probe.wedge.cutAngle), 0, -height);
    const ProbeList probes{ProbeEntry{&probe, &geometry}, ProbeEntry{&probe, &geometry}};
    MonoTofdFocalisator f(&scan, &laws, &probes);
    f.computeFocusPoints();
    EXPECT_NEAR((laws[0].rx.exitPoint - Point3d(10, 0, 0)).norm(), 0, 1e-9);
    EXPECT_NEAR(laws[0].rx.focusPoint.x(), 30, 1e-12);
    // The focal distance is the x of the crossing here: from the exit at 10 the beam covers 20
    // sideways at 60°, which puts the focus 11.55 deep.
    EXPECT_NEAR(laws[0].rx.focusPoint.z(), 20 / std::tan(60 * Deg), 1e-9);
}
