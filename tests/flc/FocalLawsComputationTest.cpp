/*
 * Checks the focal law computation from end to end: how many laws a scan gives, which set-ups are
 * refused and with which code, which focaliser is chosen, how element masks act and how a result
 * list is reused. Many tests build a set-up with the shared helpers, change a field or two and go
 * through compute or codeOf; those with two different probes call calculateFocalLaws directly.
 * Refusals come back as a code in the Result, except from createFocalisator, which throws it. The
 * storage tests compare lists bit for bit, so a value left behind by an earlier computation shows
 * up.
 */
#include "flc/FocalLawsComputation.h"

#include "flc/FlcTestSetups.h"
#include "flc/Focalisator.h"
#include "flc/FocalisatorFactory.h"
#include "flc/FocalLawsContext.h"
#include "flc/PaLinearConstantDepthFocalisator.h"
#include "flc/ProbeWedge3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace zor::flc;
using namespace zor::flc::test;

namespace {

// Uses the same probe to transmit and to receive, and passes false for the last argument, with
// which a linear scan on a two-row probe is refused.
Result compute(const ScanSetup& scan, const ProbeSetup& probe, QVector<FocalLawTxRx>& laws)
{
    return calculateFocalLaws(scan, probe, probe, laws, false);
}

// Drops the laws and keeps the code; a test that also looks at the list or at the failing index
// calls compute itself.
Error::E codeOf(const ScanSetup& scan, const ProbeSetup& probe)
{
    QVector<FocalLawTxRx> laws;
    return compute(scan, probe, laws).code;
}

} // namespace

TEST(LawCountTest, sectorialCountFollowsTheRadianFormula)
{
    struct Case
    {
        double start, stop, step;
        int count;
    };
    // 70.5 degrees lies on the rounding tie: in radians (70.5 - 40) / 1 + 1 comes out just below 31.5.
    for (const Case& c : {Case{40, 70, 1, 31}, Case{40, 70.4, 1, 31}, Case{40, 70.5, 1, 31}, Case{40, 70.6, 1, 32},
                          Case{70, 40, 1, 31}, Case{40, 70, 0.1, 301}, Case{-30, 30, 2, 31}}) {
        // The span counts without its sign, so 70 to 40 gives 31 laws just as 40 to 70 does. The
        // quotient plus one is rounded, not cut off: 70.4 gives 31.4 and so 31, while 70.6 gives
        // 31.6 and so 32.
        EXPECT_EQ(FocalLawsComputation::lawCount(sectorialScan(c.start, c.stop, c.step, 16)), c.count)
            << c.start << ".." << c.stop;
    }
    // With this focalisation the angle step no longer sets the count: the same angles gave 31
    // above, while the two resolution counts lead to 14.
    ScanSetup resolution = sectorialScan(40, 70, 1, 16, ScanSetup::ConstantResolution);
    resolution.resolutionDepthCount = 3;
    resolution.resolutionArcCount = 4;
    EXPECT_EQ(FocalLawsComputation::lawCount(resolution), 14);
}

TEST(LawCountTest, linearCountAndDoubleResolutionApertures)
{
    // 64 elements and an aperture of 16 leave 64 - 16 + 1 = 49 positions, and double resolution
    // makes two laws of each.
    EXPECT_EQ(FocalLawsComputation::lawCount(linearScan(0, 63, 16, false)), 49);
    EXPECT_EQ(FocalLawsComputation::lawCount(linearScan(0, 63, 16, true)), 98);

    const ProbeSetup probe = linearProbe(64, 0.6);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(compute(linearScan(0, 63, 16, true), probe, laws).isOk());
    ASSERT_EQ(laws.size(), 98);
    for (int k = 0; k < laws.size(); ++k) {
        // Even laws use the full aperture and odd ones drop its first element, which is what moves
        // the centre by half a pitch.
        EXPECT_EQ(activeCount(laws[k].rx), k % 2 ? 15 : 16) << k;
        EXPECT_EQ(activeCount(laws[k].tx), k % 2 ? 15 : 16) << k;
    }
    // Law 2k covers k .. k + 15 and law 2k + 1 covers k + 1 .. k + 15: half-element steps of the centre.
    auto range = [](const FocalLaw& half) {
        // Gives the first and last active index, both inclusive, or -1 for both when no element is
        // active. Gaps between them would not show here; the counts above cover that.
        int first = -1, last = -1;
        for (int j = 0; j < half.elements.size(); ++j) {
            if (half.elements[j].active) {
                if (first < 0)
                    first = j;
                last = j;
            }
        }
        return std::make_pair(first, last);
    };
    // Law 2 has k = 1 and covers 1 to 16; law 3 shares that k and starts one element later. Laws
    // 96 and 97 have k = 48, the last position that still ends on element 63.
    EXPECT_EQ(range(laws[2].rx), std::make_pair(1, 16));
    EXPECT_EQ(range(laws[3].rx), std::make_pair(2, 16));
    EXPECT_EQ(range(laws[96].rx), std::make_pair(48, 63));
    EXPECT_EQ(range(laws[97].rx), std::make_pair(49, 63));
    // The centre of 1 to 16 lies at 8.5 pitches and that of 2 to 16 at 9, so the step is half of
    // 0.6.
    EXPECT_NEAR(laws[3].rx.apertureCentre.x() - laws[2].rx.apertureCentre.x(), 0.3, 1e-12);
}

TEST(LawCountTest, conventionalAndTofdHaveOneLaw)
{
    ScanSetup s;
    s.kind = ScanSetup::Conventional;
    EXPECT_EQ(FocalLawsComputation::lawCount(s), 1);
    s.kind = ScanSetup::Tofd;
    EXPECT_EQ(FocalLawsComputation::lawCount(s), 1);
}

TEST(LawCountTest, zeroAngleStepIsRefusedInsteadOfSizingWithoutBound)
{
    // A step of 0 would make the count (70 - 40) / 0, which is infinite, so the set-up has to be
    // refused before a list is sized from it.
    ScanSetup s = sectorialScan(40, 70, 0, 16);
    EXPECT_EQ(codeOf(s, linearProbe(16, 0.6)), Error::InvalidArguments);
}

TEST(ValidationTest, refusalsWithTheirCodes)
{
    const ProbeSetup probe16 = linearProbe(16, 0.6);
    const ProbeSetup probe64 = linearProbe(64, 0.6);
    // A constant offset needs both angles strictly on one side of zero: -30 to 30 crosses it, and
    // 0 to 45 fails because it starts on it.
    EXPECT_EQ(codeOf(sectorialScan(-30, 30, 1, 16, ScanSetup::ConstantOffset), probe16),
              Error::AnglesNotInSameQuadrant);
    EXPECT_EQ(codeOf(sectorialScan(0, 45, 1, 16, ScanSetup::ConstantOffset), probe16), Error::AnglesNotInSameQuadrant);
    EXPECT_EQ(codeOf(sectorialScan(10, 45, 1, 16, ScanSetup::ConstantOffset), probe16), Error::OK);
    // Both angles share a quadrant here, so the first check passes and a later one refuses the
    // negative side with its own code.
    EXPECT_EQ(codeOf(sectorialScan(-45, -10, 1, 16, ScanSetup::ConstantOffset), probe16),
              Error::FocusBehindWedgeOffset);

    const ProbeSetup probe33 = linearProbe(33, 0.6);
    QVector<FocalLawTxRx> laws;
    // 33 elements are one too many for a sectorial scan; the storage cases below run one with 32.
    const Result tooMany = compute(sectorialScan(40, 70, 1, 33), probe33, laws);
    EXPECT_EQ(tooMany.code, Error::TooManyElements);
    EXPECT_EQ(tooMany.index, 0);
    EXPECT_TRUE(laws.isEmpty());

    const ProbeSetup probe129 = linearProbe(129, 0.6);
    // The limit applies to the scanned range and not to the probe: 0 to 128 is 129 elements and
    // refused, while 0 to 127 is accepted on the same probe of 129.
    EXPECT_EQ(codeOf(linearScan(0, 128, 16, false), probe129), Error::TooManyElements);
    EXPECT_EQ(codeOf(linearScan(0, 127, 16, false), probe129), Error::OK);

    ScanSetup mismatch = linearScan(0, 63, 16, false);
    // Transmit keeps 0 to 63 while receive ends at 31; a linear scan needs the same range on both
    // sides.
    mismatch.lastElementRx = 31;
    EXPECT_EQ(codeOf(mismatch, probe64), Error::LinearElementMismatch);
    // The range 0 to 7 has 8 elements, too few to hold an aperture of 16.
    EXPECT_EQ(codeOf(linearScan(0, 7, 16, false), probe64), Error::TooManyActivatedElements);

    ProbeSetup twoRows = probe16;
    // The total is kept equal to 16 * 2, so that the second row is what gets refused and not a
    // wrong element count.
    twoRows.nbElements = 32;
    twoRows.nbElementsDim2 = 2;
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 16), twoRows), Error::OneDProbeWithTwoDElement);
    twoRows.userType = ProbeSetup::PhasedArray2D;
    EXPECT_EQ(codeOf(linearScan(0, 15, 8, false), twoRows), Error::TwoDLinearScanNotSupported);
    QVector<FocalLawTxRx> fullAperture;
    // The same linear scan on the same two-row probe passes once the last argument is true.
    EXPECT_TRUE(calculateFocalLaws(linearScan(0, 15, 8, false), twoRows, twoRows, fullAperture, true).isOk());
}

TEST(ValidationTest, wedgeChecks)
{
    ProbeSetup probe = linearProbe(16, 0.6);
    mountOnAngledWedge(probe);
    probe.wedge.backHeight = 29.8; // heights within 0.5 with a cut angle
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 16), probe), Error::CutAngleSidesEqual);

    // The probe is built anew before the next case because mountOnFlatWedge does not write
    // cutAngle, so the 36 degrees set above would otherwise stay in force.
    probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    // The elements are 10 long across a wedge 20 wide: starting at 16 they would reach 26, where
    // the usual 5 ends at 15.
    probe.wedge.probeSideDistance = 16;
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 16), probe), Error::ElementOutsideWedge);

    probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    probe.wedge.cutAngle = 0;
    // Heights of 10 and 11 contradict a cut angle of zero.
    probe.wedge.backHeight = probe.wedge.height + 1;
    const Result placement = [&] {
        QVector<FocalLawTxRx> laws;
        return compute(sectorialScan(40, 70, 1, 16), probe, laws);
    }();
    EXPECT_EQ(placement.code, Error::InvalidArguments);

    probe = linearProbe(16, 0.6);
    mountOnFlatWedge(probe);
    probe.wedge.contactSurface = WedgeSetup::AxialConcave;
    // The diameter of 18 is less than the width of 20, so the wedge cannot sit in the cylinder.
    // The circumferential case below does the same with the length: 78 against 80.
    probe.wedge.radius = 9; // width 20
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 16), probe), Error::WedgeWidthExceedsDiameter);
    probe.wedge.contactSurface = WedgeSetup::CircumferenceConcave;
    probe.wedge.radius = 39; // length 80
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 16), probe), Error::WedgeLengthExceedsDiameter);
}

TEST(ValidationTest, twoProbesMustShareTheirContact)
{
    ProbeSetup tx = linearProbe(16, 0.6);
    mountOnFlatWedge(tx);
    ProbeSetup rx = tx;
    rx.wedge.contactSurface = WedgeSetup::AxialConcave;
    // A diameter of 400 is far above the wedge's width, so the width check cannot be what refuses
    // this pair.
    rx.wedge.radius = 200;
    QVector<FocalLawTxRx> laws;
    EXPECT_EQ(calculateFocalLaws(sectorialScan(40, 70, 1, 16), tx, rx, laws, false).code, Error::IncompatibleWedges);
}

TEST(FocaliserFactoryTest, choosesByKindFocalisationAndWedge)
{
    ScanSetup s = linearScan(0, 15, 8, false, 0, ScanSetup::Natural);
    ProbeSetup probe = linearProbe(16, 0.6);
    QVector<FocalLawTxRx> laws;
    ProbeWedge3D g;
    // Both entries point at the same probe, and the context holds pointers to these locals. The
    // lambda below can therefore change s and probe and call the factory again without building a
    // new context.
    ProbeList probes{ProbeEntry{&probe, &g}, ProbeEntry{&probe, &g}};
    auto context = QSharedPointer<FocalLawsContext>::create();
    context->setup = &s;
    context->laws = &laws;
    context->probes = &probes;
    EXPECT_TRUE(createFocalisator(context).dynamicCast<PaLinearConstantDepthFocalisator>());

    // Turns the thrown code into a return value. It sets all four inputs on each call, so no case
    // inherits tandem or the wedge from the one before.
    auto codeFor = [&](qint32 kind, qint32 focalisation, bool wedge, bool tandem = false) {
        s.kind = kind;
        s.focalisation = focalisation;
        s.tandem = tandem;
        probe.wedge.hasWedge = wedge;
        try {
            createFocalisator(context);
        } catch (Error::E code) {
            return code;
        }
        return Error::OK;
    };
    EXPECT_EQ(codeFor(ScanSetup::Conventional, ScanSetup::ConstantPath, false), Error::InvalidFocalisation);
    EXPECT_EQ(codeFor(ScanSetup::Tofd, ScanSetup::None, false), Error::TofdProbesNotOnWedges);
    EXPECT_EQ(codeFor(ScanSetup::Tofd, ScanSetup::None, true), Error::OK);
    EXPECT_EQ(codeFor(ScanSetup::Sectorial, ScanSetup::None, true), Error::InvalidFocalisation);
    EXPECT_EQ(codeFor(ScanSetup::Linear, ScanSetup::ConstantResolution, true), Error::InvalidFocalisation);
    EXPECT_EQ(codeFor(ScanSetup::Sectorial, ScanSetup::ConstantDepth, false, true), Error::InvalidScanType);
    // In tandem a linear scan needs both constant depth and a wedge; this case and the next each
    // lack one of them, and the one after has both.
    EXPECT_EQ(codeFor(ScanSetup::Linear, ScanSetup::ConstantPath, true, true), Error::InvalidFocalisation);
    EXPECT_EQ(codeFor(ScanSetup::Linear, ScanSetup::ConstantDepth, false, true), Error::InvalidFocalisation);
    EXPECT_EQ(codeFor(ScanSetup::Linear, ScanSetup::ConstantDepth, true, true), Error::OK);
    EXPECT_EQ(codeFor(7, ScanSetup::None, true), Error::InvalidScanType);
}

TEST(ElementMaskTest, aClearedBitDeactivatesTheElementInEveryLaw)
{
    ScanSetup s = sectorialScan(-20, 20, 5, 16, ScanSetup::ConstantPath, 30, 5.9);
    // Transmit and receive have separate bits: word 4 holds the receive bits of the first elements
    // and word 0 their transmit bits. Clearing a different bit in each shows that one side leaves
    // the other alone.
    s.masks.words[4] &= ~(1u << 3);
    s.masks.words[0] &= ~(1u << 5);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(compute(s, linearProbe(16, 0.6), laws).isOk());
    for (const FocalLawTxRx& law : laws) {
        EXPECT_FALSE(law.rx.elements[3].active);
        EXPECT_TRUE(law.rx.elements[5].active);
        EXPECT_FALSE(law.tx.elements[5].active);
        // No path is traced for an inactive element, and its interface point reads as zero rather
        // than as an earlier value.
        EXPECT_EQ(law.rx.elements[3].interfacePoint, zor::math::Point3d::Zero());
    }
}

TEST(ElementMaskTest, elementsBeyondTheMaskWordsStayActive)
{
    // A 160-element probe scanned on its last 32 elements: the mask cannot cover them.
    ScanSetup s = linearScan(128, 159, 16, false);
    // With every word at zero, an element that the mask did cover would be off. The range 128 to
    // 159 still gives 32 - 16 + 1 = 17 laws with full apertures.
    s.masks.words.fill(0);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(compute(s, linearProbe(160, 0.6), laws).isOk());
    ASSERT_EQ(laws.size(), 17);
    EXPECT_EQ(activeCount(laws[0].rx), 16);
    EXPECT_TRUE(laws[0].rx.elements[128].active);
}

TEST(ValidationTest, degenerateInputIsRefusedWithACode)
{
    ProbeSetup huge = linearProbe(1, 0.6);
    huge.nbElementsDim1 = 65536;
    huge.nbElementsDim2 = 65536; // the product wraps to 0 in 32 bits
    // A total of 0 agrees with the wrapped product, so comparing the two in 32 bits would find
    // nothing wrong.
    huge.nbElements = 0;
    EXPECT_EQ(codeOf(sectorialScan(40, 70, 1, 1), huge), Error::InvalidArguments);
    EXPECT_EQ(codeOf(linearScan(0, 15, 0, true), linearProbe(16, 0.6)), Error::TooFewActivatedElements);
    ScanSetup nan = sectorialScan(40, 70, 1, 16);
    // NaN compares false with everything, so a plain test for a zero or negative step would let it
    // through.
    nan.angleStep = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(codeOf(nan, linearProbe(16, 0.6)), Error::InvalidArguments);
    // Half a million laws on a probe of 64 elements would need gigabytes of records.
    EXPECT_EQ(codeOf(sectorialScan(0, 80, 0.0001, 16), linearProbe(64, 0.6)), Error::InvalidArguments);
    // An element range beyond the probe activates only the elements that exist.
    ScanSetup beyond = sectorialScan(40, 70, 10, 24);
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(compute(beyond, linearProbe(16, 0.6), laws).isOk());
    EXPECT_EQ(activeCount(laws[0].rx), 16);
}

TEST(PitchCatchTest, probesWithAndWithoutWedgeAreTracedEachTheirWay)
{
    ProbeSetup tx = linearProbe(16, 0.6);
    ProbeSetup rx = linearProbe(16, 0.6);
    mountOnFlatWedge(rx);
    // The transmit probe has no wedge but gets the same wedge centre as the receive probe, and
    // both halves are then expected to aim at exactly the same focus.
    tx.wedge.centre = rx.wedge.centre;
    QVector<FocalLawTxRx> laws;
    const Result r =
        calculateFocalLaws(sectorialScan(-10, 10, 10, 16, ScanSetup::ConstantDepth, 30, 5.9), tx, rx, laws, false);
    ASSERT_TRUE(r.isOk()) << Error::text(r.code).toStdString();
    for (const FocalLawTxRx& law : laws) {
        // Without a wedge the sound enters the part at the element itself, hence the exact
        // comparison; with the planar wedge it enters on the plane z = 0.
        for (const ElementLaw& e : law.tx.elements)
            EXPECT_EQ(e.interfacePoint, e.position);
        for (const ElementLaw& e : law.rx.elements)
            EXPECT_NEAR(e.interfacePoint.z(), 0, 1e-12);
        EXPECT_EQ(law.tx.focusPoint, law.rx.focusPoint);
    }
}

TEST(TandemTest, tandemLawsKeepTheirOwnHalves)
{
    ProbeSetup tx = linearProbe(16, 0.6);
    mountOnFlatWedge(tx);
    ProbeSetup rx = tx;
    // Only the transmit probe moves, because rx was copied from it beforehand.
    tx.position = zor::math::Point3d(-60, 0, 0);
    ScanSetup s = linearScan(0, 15, 8, false, 45, ScanSetup::ConstantDepth, 30, 3.24);
    s.tandem = true;
    // The scan helper gives both distances the same value; setting them apart shows that receive
    // focuses at 30 and transmit at 20.
    s.focalDistanceTx = 20;
    QVector<FocalLawTxRx> laws;
    const Result r = calculateFocalLaws(s, tx, rx, laws, false);
    ASSERT_TRUE(r.isOk()) << Error::text(r.code).toStdString() << " " << r.index;
    for (const FocalLawTxRx& law : laws) {
        EXPECT_NEAR(law.rx.focusPoint.z(), 30, 1e-9);
        EXPECT_NEAR(law.tx.focusPoint.z(), 20, 1e-9);
    }
}

namespace {

quint64 bitsOf(double v)
{
    // Comparing bits tells 0.0 from -0.0 and lets a NaN match an identical NaN, neither of which
    // == does. The copy through memcpy avoids reading a double through a pointer to another type.
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Every field of the two lists, bit for bit.
void expectSameLaws(const QVector<FocalLawTxRx>& a, const QVector<FocalLawTxRx>& b)
{
    // The sizes must match before b is indexed with a's positions. A failed ASSERT leaves only
    // this function, so the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    const auto same = [](const zor::math::Point3d& p, const zor::math::Point3d& q) {
        return bitsOf(p.x()) == bitsOf(q.x()) && bitsOf(p.y()) == bitsOf(q.y()) && bitsOf(p.z()) == bitsOf(q.z());
    };
    for (int k = 0; k < a.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
            const FocalLaw& x = a[k].half(side);
            const FocalLaw& y = b[k].half(side);
            SCOPED_TRACE(testing::Message() << "law " << k << " half " << side);
            EXPECT_EQ(x.beamKind, y.beamKind);
            // Each pair holds copies of one field from both halves; a new field of FocalLaw has to
            // be added here or in the list below to be compared at all.
            for (const auto& [p, q] :
                 {std::pair(x.focusPoint, y.focusPoint), std::pair(x.nominalFocusPoint, y.nominalFocusPoint),
                  std::pair(x.reboundPoint, y.reboundPoint), std::pair(x.exitPoint, y.exitPoint),
                  std::pair(x.secondaryPoint, y.secondaryPoint), std::pair(x.apertureCentre, y.apertureCentre)})
                EXPECT_TRUE(same(p, q));
            for (const auto& [p, q] :
                 {std::pair(x.incidenceAngleDeg, y.incidenceAngleDeg), std::pair(x.incidenceAngle, y.incidenceAngle),
                  std::pair(x.refractedAngleDeg, y.refractedAngleDeg), std::pair(x.refractedAngle, y.refractedAngle),
                  std::pair(x.nominalAngle, y.nominalAngle), std::pair(x.partPath, y.partPath),
                  std::pair(x.nearField, y.nearField)})
                EXPECT_EQ(bitsOf(p), bitsOf(q));
            EXPECT_EQ(x.natural, y.natural);
            ASSERT_EQ(x.elements.size(), y.elements.size());
            // Inactive elements are compared too, since a reused record could keep old points
            // there.
            for (int j = 0; j < x.elements.size(); ++j) {
                const ElementLaw& e = x.elements[j];
                const ElementLaw& f = y.elements[j];
                EXPECT_TRUE(same(e.position, f.position) && same(e.interfacePoint, f.interfacePoint) &&
                            same(e.auxPoint, f.auxPoint) && bitsOf(e.partPath) == bitsOf(f.partPath) &&
                            e.active == f.active)
                    << "element " << j;
            }
        }
    }
}

struct StorageCase
{
    ScanSetup scan;
    ProbeSetup probe;
};

// Set-ups of other kinds and sizes, one after the other into one list.
QVector<StorageCase> storageCases()
{
    StorageCase linear{linearScan(3, 60, 8, true, 55, ScanSetup::ConstantPath, 40, 3.24), linearProbe(64, 0.6)};
    mountOnAngledWedge(linear.probe);
    StorageCase fan{sectorialScan(40, 70, 0.5, 32), linearProbe(32, 0.6)};
    mountOnAngledWedge(fan.probe);
    StorageCase bare{sectorialScan(-30, 30, 1, 16, ScanSetup::ConstantDepth, 30, 5.9), linearProbe(16, 0.6)};
    StorageCase natural{sectorialScan(-30, 30, 5, 16, ScanSetup::ConstantDepth, 30, 5.9), linearProbe(16, 0.6)};
    natural.scan.natural = true;
    mountOnFlatWedge(natural.probe);
    // The law counts run 102, 61, 102, 61, 13, 102 and the probes have 64, 32, 64, 16, 16 and 64
    // elements, so a reused list has to shrink and grow in both. The first set-up also comes last,
    // which the test of record reuse below relies on.
    return {linear, fan, linear, bare, natural, linear};
}

} // namespace

TEST(LawStorageTest, lawsComputedIntoAnEarlierComputationsListAreThoseOfANewListBitForBit)
{
    QVector<FocalLawTxRx> kept;
    for (const StorageCase& c : storageCases()) {
        QVector<FocalLawTxRx> fresh;
        const Result r = compute(c.scan, c.probe, fresh);
        ASSERT_TRUE(r.isOk()) << r.code;
        ASSERT_TRUE(compute(c.scan, c.probe, kept).isOk());
        expectSameLaws(kept, fresh);
    }
    // The same set-up again writes into the same element records.
    const StorageCase c = storageCases().first();
    // The const accessors matter: a non-const one may detach a shared list and so change the
    // address being checked.
    const ElementLaw* records = kept.constFirst().tx.elements.constData();
    ASSERT_TRUE(compute(c.scan, c.probe, kept).isOk());
    EXPECT_EQ(kept.constFirst().tx.elements.constData(), records);
}

TEST(LawStorageTest, aListAReaderSharesIsLeftToItAndARefusedSetUpEmptiesTheList)
{
    const QVector<StorageCase> cases = storageCases();
    QVector<FocalLawTxRx> laws;
    ASSERT_TRUE(compute(cases[0].scan, cases[0].probe, laws).isOk());
    // This copy shares its storage with laws through Qt's implicit sharing, so the next
    // computation into laws has to detach before it writes.
    const QVector<FocalLawTxRx> reader = laws;
    // Computed separately, because a copy of laws would share the very storage under test and
    // change along with it.
    QVector<FocalLawTxRx> expected;
    ASSERT_TRUE(compute(cases[0].scan, cases[0].probe, expected).isOk());
    ASSERT_TRUE(compute(cases[1].scan, cases[1].probe, laws).isOk());
    expectSameLaws(reader, expected);
    // No aperture: refused before any law is sized.
    ScanSetup refused = cases[0].scan;
    refused.apertureSize = 0;
    // The list still holds the laws of the second case at this point, so the check below shows
    // that a refusal clears old results.
    EXPECT_EQ(compute(refused, cases[0].probe, laws).code, Error::TooFewActivatedElements);
    EXPECT_TRUE(laws.isEmpty());
}
