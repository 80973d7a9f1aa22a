/*
 * Checks how a scan derives its focal laws and the lists built on them: delays, beam boundaries,
 * bounce rays and converged pitch-catch foci. The tests build probes and a scan in a freshly
 * opened file, change parameters inside a Transaction, then read a list with get(), which
 * recomputes it when an input has made it dirty. Refusals are read in two places: result() keeps
 * the calculator's code, while isValid() and validate() turn it into text. Two further fixtures
 * add pipe geometry and mono-element scans on top of the first one. The expected values come from
 * plain trigonometry, so they hold independently of the calculator.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "config/scan/SScan.h"
#include "config/scan/SoundPath.h"
#include "config/wedge/WedgePosition.h"
#include "flc/Error.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/list/PolyParamHolder.h"
#include "param/value/FrozenTransformStack.h"
#include "param/System.h"
#include "param/model/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;

namespace {

// Holds one opened file for the length of a test. The member order matters: config is a reference
// into open.file, so open has to be declared, and therefore constructed, first.
class ScanFocalLawTest : public ::testing::Test
{
protected:
    ScanFocalLawTest()
        : open(QStringLiteral("lawsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // Builds the one-probe sectorial scan that many tests start from. The static_cast is justified
    // only by the "config::SScan" name passed to setUp just before it; change one and the other
    // must follow.
    SScan* sectorial()
    {
        setUp(config, {"config::Probe1d"}, {"config::SScan"});
        return static_cast<SScan*>(scanAt(config, 0));
    }

    const OpenFile open;
    Config& config;
};

} // namespace

// The count is the number of steps plus one: (70 - 35) / 0.5 = 70 steps, hence 71 laws, and the
// delay list must hold one record for each of them.
TEST_F(ScanFocalLawTest, defaultSectorialScanComputesSeventyOneLawsAndTheirDelays)
{
    SScan* scan = sectorial();
    Transaction guard;
    const auto& laws = scan->focalLawList.get();
    // An ASSERT rather than an EXPECT, because first(), at(1) and last() below may not be called
    // on a list that is too short.
    ASSERT_EQ(laws.size(), 71);
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->focalLawList.isValid(reason)) << reason.toStdString();
    // No wedge: the laws steer from 35 to 70 degrees in half-degree steps.
    EXPECT_NEAR(laws.first().rx.refractedAngleDeg, 35, 1e-6);
    EXPECT_NEAR(laws.at(1).rx.refractedAngleDeg, 35.5, 1e-6);
    EXPECT_NEAR(laws.last().rx.refractedAngleDeg, 70, 1e-6);
    EXPECT_EQ(scan->focalLawDelays.get().size(), 71);
    EXPECT_TRUE(scan->focalLawDelays.isValid(reason)) << reason.toStdString();
    EXPECT_TRUE(scan->isValid(reason)) << reason.toStdString();
}

// The stop angle is rounded up to a whole number of steps from the start angle, and the laws are
// counted from that adjusted stop, not from the one the user typed.
TEST_F(ScanFocalLawTest, lawCountFollowsTheAdjustedStopAngle)
{
    SScan* scan = sectorial();
    // Row one: (70.2 - 35) / 0.5 = 70.4 steps, rounded up to 71, so the stop becomes 70.5 and
    // there are 72 laws. Row four: 30.01 / 0.1 = 300.1 steps, rounded up to 301, which gives 60.1
    // and 302 laws. Equal start and stop give no step and one law.
    const struct
    {
        double start;
        double stop;
        double resolution;
        double adjusted;
        int laws;
    } cases[] = {
        {35, 70.2, 0.5, 70.5, 72},
        {40, 40, 0.5, 40, 1},
        {30, 60, 1, 60, 31},
        {30, 60.01, 0.1, 60.1, 302},
    };
    for (const auto& c : cases) {
        Transaction guard;
        scan->angularResolution.setValue(zor::datatype::Angle(c.resolution));
        scan->startAngle.setValue(zor::datatype::Angle(c.start));
        scan->stopAngleUser.setValue(zor::datatype::Angle(c.stop));
        EXPECT_NEAR(scan->stopAngleAdj.get().value(), c.adjusted, 1e-9) << c.stop;
        EXPECT_EQ(scan->focalLawList.get().size(), c.laws) << c.stop;
        EXPECT_NEAR(scan->focalLawList.get().last().rx.refractedAngleDeg, c.adjusted, 1e-6) << c.stop;
        // Drops the row's angles, so the next row starts from the scan's defaults and not from its
        // predecessor's values.
        Transaction::cancel();
    }
}

// A fill that fails is reported three ways: recalculate() returns false, the old laws are dropped,
// and result() carries the code that isValid() later puts into words.
TEST_F(ScanFocalLawTest, failedFillLeavesNoLawsAndRefusesTheListWithItsCode)
{
    SScan* scan = sectorial();
    Transaction guard;
    // Computes the laws first, so that the empty list below is proved to come from the failed
    // recalculation and not from a list that was never filled.
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    scan->probeNameTx.setValue(QString());
    EXPECT_FALSE(scan->focalLawList.recalculate());
    EXPECT_TRUE(scan->focalLawList.get().isEmpty());
    EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::InvalidArguments);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawList.isValid(reason));
    EXPECT_TRUE(reason.contains(zor::flc::Error::text(zor::flc::Error::InvalidArguments))) << reason.toStdString();
    Transaction::cancel();
}

// The list must follow whichever probe is named at the moment, so its dependencies have to be
// renewed when a probe name changes and not only when a value of the first probe does.
TEST_F(ScanFocalLawTest, changingTheTransmitProbeAfterReadingTheLawsInTheSameTransactionRecomputesThem)
{
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    {
        // The pitch-catch setup is committed on its own, because the end of the test refuses a
        // second transaction and expects to fall back on exactly this state.
        Transaction guard;
        scan->pitchCatch.setValue(zor::BaseType<bool>(true));
        scan->probeNameRx.setValue(QStringLiteral("probe2"));
        // With the receive probe 10 mm away, the distance between the two exits tells which probes
        // the laws were computed for.
        probeAt(config, 1)->wedgePos->scanOffset.setValue(zor::datatype::Position(10));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    setChecks(*open.file, true);
    Transaction guard;
    // Reads the list anew on each call, so calling it also triggers any pending recomputation. The
    // distance between the exits does not depend on the frame they are expressed in.
    const auto spacing = [&] {
        const auto& law = scan->focalLawList.get().first();
        return (law.tx.exitPoint - law.rx.exitPoint).norm();
    };
    // The laws must have been read once in this transaction before the probe changes; otherwise
    // the test would not show that an already computed list becomes dirty again.
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    ASSERT_NEAR(spacing(), 10, 1e-6);
    // Transmitting from the receive probe: one probe, no spacing.
    scan->probeNameTx.setValue(QStringLiteral("probe2"));
    // Asked before spacing(), because spacing() reads the list and so brings it up to date.
    EXPECT_TRUE(scan->focalLawList.isDirty());
    EXPECT_NEAR(spacing(), 0, 1e-9);
    scan->probeNameTx.setValue(QStringLiteral("probe1"));
    EXPECT_NEAR(spacing(), 10, 1e-6);
    // The newly selected transmit probe is followed: moving it moves the laws.
    probeAt(config, 0)->wedgePos->scanOffset.setValue(zor::datatype::Position(10));
    EXPECT_TRUE(scan->focalLawList.isDirty());
    // Both probes now stand at 10, so the exits coincide: 10 - 10 = 0.
    EXPECT_NEAR(spacing(), 0, 1e-6);
    // Without a transmit probe the laws cannot be recomputed: the list stays dirty and refuses.
    scan->probeNameTx.setValue(QString());
    EXPECT_TRUE(scan->focalLawList.isDirty());
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawList.isValid(reason));
    EXPECT_FALSE(reason.isEmpty());
    // Asking for validity attempted the computation and failed; the list must not pass for up to
    // date after that.
    EXPECT_TRUE(scan->focalLawList.isDirty());
    // The stale laws are not committed; the cancelled changes give the committed laws again.
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
    // A new transaction is needed for reading, since the previous one ended with its refusal.
    // Probe 1 is back at 0 and probe 2 still at the committed 10, hence the distance of 10.
    Transaction after;
    EXPECT_NEAR(spacing(), 10, 1e-6);
}

// The probe is still named and found here, only its wedge is gone. That gives another code than an
// empty probe name, which yields InvalidArguments, though both leave the list empty.
TEST_F(ScanFocalLawTest, probeWithoutWedgeGivesTheNoProbeCode)
{
    SScan* scan = sectorial();
    Transaction guard;
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    probeAt(config, 0)->wedgeHolder->removeChild();
    EXPECT_FALSE(scan->focalLawList.recalculate());
    EXPECT_TRUE(scan->focalLawList.get().isEmpty());
    EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::NoProbesForScan);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawList.isValid(reason));
    EXPECT_TRUE(reason.contains(zor::flc::Error::text(zor::flc::Error::NoProbesForScan))) << reason.toStdString();
    Transaction::cancel();
}

// Elements reaching past the wedge: the reason gives the aperture and the wedge's length, in the user's units.
TEST_F(ScanFocalLawTest, aProbeThatDoesNotFitItsWedgeIsToldWithBothSizesInTheUsersUnits)
{
    SScan* scan = sectorial();
    // Returns the refusal text as worded in the given unit system. The result of isValid() is
    // ignored on purpose, since only the text is wanted; each call opens a transaction of its own.
    const auto reasonIn = [&](zor::enums::Prefs::UnitSystem::E system) {
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(system));
        QString reason(QLatin1String(""));
        scan->focalLawList.isValid(reason);
        return reason;
    };
    {
        // This block ends without a cancel: the wedge type and the 128 elements have to remain in
        // place for the calls to reasonIn() that follow.
        Transaction guard;
        Probe* probe = probeAt(config, 0);
        probe->wedge()->type.setValue(zor::config::WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
        probe->nbElementsDim1->setValue(decltype(probe->nbElementsDim1->get())(128));
        // Called for its effect only: reading the list runs the calculation, so that result()
        // speaks of the 128 elements.
        scan->focalLawList.get();
        ASSERT_EQ(scan->focalLawList.result().code, zor::flc::Error::ElementOutsideWedge);
    }
    const QString metric = reasonIn(zor::enums::Prefs::UnitSystem::METRIC);
    const QString imperial = reasonIn(zor::enums::Prefs::UnitSystem::IMPERIAL);
    // The text is not used; the call puts the unit system back to metric. That preference is
    // reached through instance() and not through this test's config, so it would otherwise stay
    // imperial.
    reasonIn(zor::enums::Prefs::UnitSystem::METRIC);
    EXPECT_TRUE(metric.startsWith("Focal Law calculation: the probe does not fit its wedge: its 128 elements span "))
        << metric.toStdString();
    EXPECT_TRUE(metric.contains(" mm, the wedge is ") && metric.contains(" mm long.")) << metric.toStdString();
    EXPECT_TRUE(imperial.contains(" in, the wedge is ") && imperial.contains(" in long.")) << imperial.toStdString();
    Transaction guard;
    Transaction::cancel();
}

// Here the input can be filled but the calculator rejects it. Unlike a failed fill, recalculate()
// returns true, so callers must look at result() as well to know whether the laws are usable.
TEST_F(ScanFocalLawTest, calculatorRefusalRefusesTheListWithItsTextAndTheTransaction)
{
    SScan* scan = sectorial();
    setChecks(*open.file, true);
    {
        Transaction guard;
        scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_OFFSET));
        // From -10 to 10 degrees the sweep crosses the normal, which the calculator refuses for
        // this focalisation with AnglesNotInSameQuadrant.
        scan->startAngle.setValue(zor::datatype::Angle(-10));
        scan->stopAngleUser.setValue(zor::datatype::Angle(10));
        // The computation itself ran: the stored result tells why its laws are unusable.
        EXPECT_TRUE(scan->focalLawList.recalculate());
        EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::AnglesNotInSameQuadrant);
        const QString text =
            "Focal Law calculation: " + zor::flc::Error::text(zor::flc::Error::AnglesNotInSameQuadrant);
        QString reason(QLatin1String(""));
        EXPECT_EQ(scan->focalLawList.validate(reason), 0);
        EXPECT_EQ(reason, text);
        // A default-constructed QString is null. Validation still refuses with 0 but must leave
        // such a string null, so a caller can ask for the verdict without receiving a text.
        QString none;
        EXPECT_EQ(scan->focalLawList.validate(none), 0);
        EXPECT_TRUE(none.isNull());
        // The empty list refuses its beam count too; which refusal the transaction reports first follows the
        // hash order of the changed parameters.
        reason = QLatin1String("");
        EXPECT_FALSE(Transaction::Validate(reason));
        EXPECT_FALSE(reason.isEmpty());
        Transaction::cancel();
    }
    setChecks(*open.file, false);
    // The cancelled change brings the committed result back with the laws.
    Transaction guard;
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    EXPECT_EQ(scan->focalLawList.get().size(), 71);
}

// Both offsets of a probe's position must be inputs of the laws. Moves of 10 and then 5 at right
// angles put the exits sqrt(10 * 10 + 5 * 5) = sqrt(125), about 11.18, apart.
TEST_F(ScanFocalLawTest, movingAPitchCatchProbeAlongAnyAxisRecomputesTheLaws)
{
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        scan->pitchCatch.setValue(zor::BaseType<bool>(true));
        scan->probeNameRx.setValue(QStringLiteral("probe2"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    ASSERT_FALSE(scan->isSameProbeTxRx());
    // The two probes' exits, in whatever frame the calculator places them.
    const auto spacing = [&] {
        const auto& law = scan->focalLawList.get().first();
        return (law.tx.exitPoint - law.rx.exitPoint).norm();
    };
    // Starting from coincident exits makes the later distances the size of the moves themselves.
    ASSERT_NEAR(spacing(), 0, 1e-9);
    WedgePosition* position = probeAt(config, 1)->wedgePos;
    position->scanOffset.setValue(zor::datatype::Position(10));
    // The offset reaches the laws through the position's derived translation; checking it here
    // separates a fault in the placement from one in the laws.
    ASSERT_NEAR(position->translateY.get().value(), 10, 1e-9);
    EXPECT_TRUE(scan->focalLawList.isDirty());
    EXPECT_NEAR(spacing(), 10, 1e-6);
    position->indexOffset.setValue(zor::datatype::Position(5));
    EXPECT_TRUE(scan->focalLawList.isDirty());
    EXPECT_NEAR(spacing(), std::sqrt(125.0), 1e-6);
    Transaction::cancel();
}

TEST_F(ScanFocalLawTest, lawsAreFoundByTheirRefractedAngle)
{
    SScan* scan = sectorial();
    Transaction guard;
    // Laws at 40, 41 and 42 degrees.
    scan->angularResolution.setValue(zor::datatype::Angle(1));
    scan->startAngle.setValue(zor::datatype::Angle(40));
    scan->stopAngleUser.setValue(zor::datatype::Angle(42));
    ASSERT_EQ(scan->focalLawList.get().size(), 3);
    // The above and below lookups are strict: at 41, which is law 1, they give 2 and 0. Where no
    // law qualifies they step outside the list: 39 has nothing below it and gives -1, 43 has
    // nothing above it and gives 3, the number of laws. The nearest lookup stays inside, so 39
    // gives 0 and 43 gives 2.
    const struct
    {
        double angle;
        int from;
        int above;
        int below;
    } cases[] = {
        {40.5, 0, 1, 0}, // a tie goes to the first law
        {39, 0, 0, -1},  {41, 1, 2, 0}, {41.2, 1, 2, 1}, {43, 2, 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan->focalLawIndexFromAngle(c.angle, 1), c.from) << c.angle;
        EXPECT_EQ(scan->focalLawIndexAboveAngle(c.angle, 1), c.above) << c.angle;
        EXPECT_EQ(scan->focalLawIndexBelowAngle(c.angle, 1), c.below) << c.angle;
    }
    // Without laws.
    scan->probeNameTx.setValue(QString());
    // With an empty list the nearest lookup still answers 0, which is then no valid index; callers
    // have to check the size of the list before using it.
    scan->focalLawList.recalculate();
    EXPECT_EQ(scan->focalLawIndexFromAngle(40, 1), 0);
    EXPECT_EQ(scan->focalLawIndexAboveAngle(40, 1), 0);
    EXPECT_EQ(scan->focalLawIndexBelowAngle(40, 1), -1);
    Transaction::cancel();
}

// The laws lie in the receiving wedge's frame, the boundaries in the scan's (where the cursors stand).
TEST_F(ScanFocalLawTest, beamBoundariesLieHalfwayBetweenNeighbouringLawsInTheScansFrame)
{
    SScan* scan = sectorial();
    Transaction guard;
    const auto& laws = scan->focalLawList.get();
    const auto& points = scan->interExitPointList.get();
    // Takes the scan's transform once, to carry the exits of the laws into the frame in which the
    // boundaries are given.
    const zor::param::FrozenTransformStack toScan(scan->transform(0));
    // This wedge stands off the scan's origin: a boundary left in the wedge's frame would fail here.
    ASSERT_GT((toScan.map(laws[0].rx.exitPoint) - laws[0].rx.exitPoint).norm(), 1.0);
    ASSERT_EQ(points.size(), 71);
    // In radians, as are the boundary angles; refractedAngleDeg is the same angle in degrees. The
    // outer beams lack a neighbour on one side, so half a step is added there: with laws from 35
    // to 70 by 0.5, the fan reaches from 34.75 to 70.25 degrees.
    const double step = laws[1].rx.refractedAngle - laws[0].rx.refractedAngle;
    EXPECT_NEAR(points.first().leftAngle, laws.first().rx.refractedAngle - step / 2, 1e-12);
    EXPECT_NEAR(points.last().rightAngle, laws.last().rx.refractedAngle + step / 2, 1e-12);
    // The right edge of a beam and the left edge of the next must be one and the same boundary, or
    // the drawn beams would overlap or leave gaps. The loop stops one short because it reads i +
    // 1.
    for (int i = 0; i + 1 < points.size(); ++i) {
        const double middle = (laws[i].rx.refractedAngle + laws[i + 1].rx.refractedAngle) / 2;
        EXPECT_DOUBLE_EQ(points[i].rightAngle, middle) << i;
        EXPECT_DOUBLE_EQ(points[i + 1].leftAngle, middle) << i;
        const zor::math::Point3d middleExit =
            (toScan.map(laws[i].rx.exitPoint) + toScan.map(laws[i + 1].rx.exitPoint)) / 2;
        EXPECT_NEAR((points[i].rightExit - middleExit).norm(), 0.0, 1e-4) << i;
    }
    // The window's ends along each beam: the start path, and one bucket after the last stored sample at the
    // digitiser's step.
    const auto& p = points[10];
    // Beam 10 is the one at 35 + 10 * 0.5 = 40 degrees. Angles are measured from the z axis, so a
    // path s along the beam adds s * sin to x and s * cos to z.
    const zor::math::Point3d e = toScan.map(laws[10].rx.exitPoint);
    const double start = scan->startPath.get().value();
    const zor::config::SoundPath soundPath = zor::config::SoundPath::of(*scan);
    const double stop = start + double(scan->bucketsPerBeam.get().value()) * soundPath.perBucket();
    // Without this a window of no length would let the start and stop checks pass on the same
    // point.
    ASSERT_GT(stop, start);
    EXPECT_NEAR(p.startPoint.x(), e.x() + start * std::sin(p.angle), 1e-9);
    EXPECT_NEAR(p.startPoint.z(), e.z() + start * std::cos(p.angle), 1e-9);
    EXPECT_NEAR(p.stopPoint.x(), e.x() + stop * std::sin(p.angle), 1e-9);
    EXPECT_DOUBLE_EQ(p.angle, laws[10].rx.refractedAngle);
    EXPECT_NEAR(p.angleSin, std::sin(laws[10].rx.refractedAngle), 1e-15);
    Transaction::cancel();
}

// A single beam has no neighbour to share a boundary with, so its width comes from a fixed 1 mm or
// from the index step instead of from the laws.
TEST_F(ScanFocalLawTest, oneBeamSpansAMillimetreOrTheIndexStepWhenBothAxesAreEncoded)
{
    SScan* scan = sectorial();
    Transaction guard;
    // Equal start and stop angles leave no step, hence one law.
    scan->startAngle.setValue(zor::datatype::Angle(40));
    scan->stopAngleUser.setValue(zor::datatype::Angle(40));
    ASSERT_EQ(scan->focalLawList.get().size(), 1);
    const zor::math::Point3d e =
        zor::param::FrozenTransformStack(scan->transform(0)).map(scan->focalLawList.get().first().rx.exitPoint);
    // Fetches the boundaries again on each call, so the same check can be repeated after each
    // change to the encoders. It takes half the width: 0.5 on either side makes a beam of 1 mm.
    const auto expectHalfWidths = [&](double half) {
        const auto& p = scan->interExitPointList.get().first();
        EXPECT_DOUBLE_EQ(e.x() - p.leftExit.x(), half);
        EXPECT_DOUBLE_EQ(p.rightExit.x() - e.x(), half);
    };
    expectHalfWidths(0.5);
    EncodersConfig& encoders = config.encoders();
    encoders.indexAxis.step.setValue(zor::datatype::Length(2));
    // The index step alone changes nothing. It counts only once the encoder setup is changed too,
    // and then the 2 mm step gives 1 mm on either side.
    expectHalfWidths(0.5);
    encoders.setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::E(2)));
    expectHalfWidths(1.0);
    // The outer limits of the whole list. With one beam they are simply its own two edges.
    EXPECT_DOUBLE_EQ(Scan::InterExitPointList::minExitX(scan->interExitPointList.get()), e.x() - 1);
    EXPECT_DOUBLE_EQ(Scan::InterExitPointList::maxExitX(scan->interExitPointList.get()), e.x() + 1);
    Transaction::cancel();
}

namespace {

// Radians in one degree: multiply by it to get radians for std::sin, divide by it to get degrees
// from std::asin.
constexpr double degree = 3.141592653589793 / 180;

// A pitch-catch conventional scan on a pipe of radius 100 whose two probes sit on angular wedges, the receive
// one moved round the pipe by the index offset.
class ScanCrossingTest : public ScanFocalLawTest
{
protected:
    // Opens no transaction itself; both callers hold one and cancel it at the end. The offset is
    // an arc on the pipe and not a straight distance, so an offset of 60 on radius 100 turns the
    // receive probe by 0.6 radian.
    Scan* pitchCatchOnPipe(double indexOffset, double refracted)
    {
        setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
        Scan* scan = scanAt(config, 0);
        Part& part = config.part();
        part.partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::OUTSIDE_PIPE));
        part.diameter.setValue(zor::datatype::Length(200));
        scan->pitchCatch.setValue(zor::BaseType<bool>(true));
        scan->probeNameRx.setValue(QStringLiteral("probe2"));
        for (unsigned i = 0; i < 2; ++i) {
            Wedge* wedge = probeAt(config, i)->wedge();
            wedge->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
            wedge->refractedAngle.setValue(zor::datatype::Angle(refracted));
        }
        probeAt(config, 1)->wedgePos->indexOffset.setValue(zor::datatype::Position(indexOffset));
        return scan;
    }

    // The distance between the two wedges' centres in the scene.
    double wedgeDistance() const
    {
        zor::math::Point3d centres[2];
        for (unsigned i = 0; i < 2; ++i) {
            Wedge* wedge = probeAt(config, i)->wedge();
            const auto* world =
                dynamic_cast<zor::param::LeafT<zor::datatype::Point>*>(wedge->center[QStringLiteral("center_world")]);
            const zor::datatype::Point p = world->get();
            centres[i] = zor::math::Point3d(p.x, p.y, p.z);
        }
        return (centres[1] - centres[0]).norm();
    }

    // The angle (degrees) between the chord of the two centres and the receive wedge's radius at its end.
    double chordAngle() const
    {
        const double r = probeAt(config, 1)->wedge()->radius.get().value();
        const double d = wedgeDistance();
        return std::asin(std::sqrt(r * r - d * d / 4) / r) / degree;
    }

    // Two beams whose foci lie 50 mm along them.
    static QVector<zor::flc::FocalLawTxRx> twoBeams()
    {
        // Made afresh on each call, so a test can compare changed laws with an untouched copy. The
        // beams are 3-4-5 triangles: 30 across and 40 down is 50 along, from exits 60 apart to the
        // common focus (30, 0, 40).
        zor::flc::FocalLawTxRx law;
        law.tx.exitPoint = zor::math::Point3d(0, 0, 0);
        law.tx.focusPoint = zor::math::Point3d(30, 0, 40);
        law.rx.exitPoint = zor::math::Point3d(60, 0, 0);
        law.rx.focusPoint = zor::math::Point3d(30, 0, 40);
        return {law};
    }
};

} // namespace

TEST_F(ScanCrossingTest, equalRefractedAnglesPutBothFociAtTheSameDistanceAlongTheirBeams)
{
    Transaction guard;
    Scan* scan = pitchCatchOnPipe(60, 45);
    const double d = wedgeDistance();
    // The arc of 60 on radius 100 spans 0.6 radian, and its chord is 2 * 100 * sin(0.3), about
    // 59.1.
    ASSERT_NEAR(d, 200 * std::sin(0.3), 1e-3);
    // The crossing of the two beams, each leaving at 45 degrees to its normal.
    const double toChord = chordAngle() - 45;
    // Law of sines in the triangle of the chord and the two beams: both base angles are toChord,
    // so the apex is 180 - 2 * toChord and the two beams are equally long. With toChord = 30 and d
    // = 60 it gives 30 / sin(120), about 34.6.
    const double l = std::sin(toChord * degree) * d / std::sin((180 - 2 * toChord) * degree);
    auto laws = twoBeams();
    scan->convergePitchCatchFoci(laws);
    const auto& law = laws.first();
    EXPECT_NEAR((law.tx.focusPoint - law.tx.exitPoint).norm(), l, 1e-4);
    EXPECT_NEAR((law.rx.focusPoint - law.rx.exitPoint).norm(), l, 1e-4);
    // Still on their beams.
    EXPECT_NEAR(law.tx.focusPoint.z() / law.tx.focusPoint.x(), 40.0 / 30, 1e-5);
    // The receive beam leans back from its exit at x = 60, so its horizontal run is 60 - x. An
    // unchanged slope shows that the focus slid along the beam and did not leave it.
    EXPECT_NEAR(law.rx.focusPoint.z() / (60 - law.rx.focusPoint.x()), 40.0 / 30, 1e-5);
    Transaction::cancel();
}

// Two geometries without a crossing: one where the triangle cannot be built and one where the
// division would be by zero. In both the foci must stay exactly as they were given, not become NaN
// or infinite.
TEST_F(ScanCrossingTest, beamsThatCannotCrossKeepTheirFociFinite)
{
    Transaction guard;
    // The wedges further apart than the receive wedge's diameter.
    Scan* scan = pitchCatchOnPipe(150, 45);
    // Half the distance beyond the radius makes r * r - d * d / 4 negative, so no angle between
    // chord and radius exists.
    ASSERT_GT(wedgeDistance() / 2, probeAt(config, 1)->wedge()->radius.get().value());
    auto laws = twoBeams();
    scan->convergePitchCatchFoci(laws);
    EXPECT_EQ(laws.first().tx.focusPoint, twoBeams().first().tx.focusPoint);
    EXPECT_EQ(laws.first().rx.focusPoint, twoBeams().first().rx.focusPoint);
    // Both beams along the chord: the sine of the crossing's angle is 0.
    probeAt(config, 1)->wedgePos->indexOffset.setValue(zor::datatype::Position(60));
    // The wedges' cut follows the angle and moves their centres: settle on the angle of the chord.
    double along = 0;
    // Setting the angle moves the centres, which changes the chord's angle in turn, so this
    // repeats until two readings are exactly equal. The limit of 50 rounds prevents an endless
    // loop if they never settle, and the assertion after it catches that case.
    for (int n = 0; n < 50 && along != chordAngle(); ++n) {
        along = chordAngle();
        for (unsigned i = 0; i < 2; ++i)
            probeAt(config, i)->wedge()->refractedAngle.setValue(zor::datatype::Angle(along));
    }
    // Exact equality on purpose: only then is the difference between chord and beam angle 0, which
    // is the case under test.
    ASSERT_EQ(along, chordAngle());
    // The same laws can be used again, because the first call has just been shown to leave them
    // untouched.
    scan->convergePitchCatchFoci(laws);
    EXPECT_EQ(laws.first().tx.focusPoint, twoBeams().first().tx.focusPoint);
    EXPECT_EQ(laws.first().rx.focusPoint, twoBeams().first().rx.focusPoint);
    Transaction::cancel();
}

TEST_F(ScanFocalLawTest, bounceListsHoldOneRayPerLawWithAtMostTheBounceLimitOfPoints)
{
    SScan* scan = sectorial();
    // The bounce limit is a preference kept under the System instance and not in this test's
    // config. It is changed inside the transaction below, so that the cancel restores it.
    auto* prefs = dynamic_cast<Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    ASSERT_NE(prefs, nullptr);
    Transaction guard;
    config.part().thickness.setValue(zor::datatype::Length(10));
    // Long enough for several reflections in the thin plate. At 35 degrees one leg is 10 /
    // cos(35), about 12.2 mm, so 200 mm holds some 16 of them: well above 4 points and below 31.
    scan->rangePath.setValue(zor::datatype::TravelLength(200));
    const auto mostPoints = [](const QList<zor::i3d::ReboundRay>& rays) {
        int most = 0;
        for (const auto& ray : rays)
            most = std::max(most, int(ray.points.size()));
        return most;
    };
    // Through a 10 mm plate a 70 degree beam bounces about once every 30 mm.
    ASSERT_EQ(scan->bouncePointListRx.get().size(), 71);
    EXPECT_GT(mostPoints(scan->bouncePointListRx.get()), 4);
    EXPECT_LE(mostPoints(scan->bouncePointListRx.get()), 31);
    // The drawn ray runs to the end of the window.
    EXPECT_NEAR(scan->bouncePointListRx.get().first().points.last().path, scan->stopPath.get().value(), 1e-3);
    prefs->nbBounceMax.setValue(Prefs::CountValue(2u));
    const auto& rays = scan->bouncePointListRx.get();
    ASSERT_EQ(rays.size(), 71);
    // The exit point counts as a point of the ray, so a limit of 2 bounces gives at most 3 points.
    EXPECT_EQ(mostPoints(rays), 3);
    // Each ray starts at its law's exit, in the scene's axes of the wedge.
    const auto& laws = scan->focalLawList.get();
    // Samples every tenth ray, from 0 to 70. The scene's axes are (x, -z, -y) of the law's frame,
    // so depth in the part points down the scene's y axis. The points are single precision, hence
    // the wider tolerance.
    for (int i = 0; i < rays.size(); i += 10) {
        const zor::math::Point3d e = laws.at(i).rx.exitPoint;
        const zor::math::Point3f first = rays.at(i).points.first().point;
        EXPECT_NEAR(first.x(), e.x(), 1e-3) << i;
        EXPECT_NEAR(first.y(), -e.z(), 1e-3) << i;
        EXPECT_NEAR(first.z(), -e.y(), 1e-3) << i;
    }
    EXPECT_EQ(scan->bouncePointListTx.get().size(), 71);
    EXPECT_EQ(mostPoints(scan->bouncePointListTx.get()), 3);
    Transaction::cancel();
}

namespace {

// Mono-element scans: the focal distances and the one law of the calculator input.
class ScanMonoFillTest : public ScanFocalLawTest
{
protected:
    // Fills the calculator input as the focal-law list does; false when the scan refuses.
    static bool fill(const Scan* scan, zor::flc::ScanSetup& setup, zor::flc::ProbeSetup& tx, zor::flc::ProbeSetup& rx)
    {
        // The pulse-echo test has no transaction open when it calls this, while the pitch-catch
        // test does; there this one is nested, and the outer one goes on afterwards.
        Transaction guard;
        return scan->fillFlcStructs(setup, tx, rx);
    }

    // In the open transaction: longitudinal waves (steel, 5.89) under an angular wedge at 2.33 with that cut.
    Wedge* angularOverSteel(Scan* scan, double cut)
    {
        // The wave mode selects the velocity of the part that the scan uses, so it belongs to the
        // setup as much as the wedge does: the expected angles depend on the ratio of the two
        // velocities.
        scan->waveMode.setValue(Scan::WaveMode::TType(zor::enums::WaveMode::LW_VELOCITY));
        probeAt(config, 0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
        Wedge* wedge = probeAt(config, 0)->wedge();
        wedge->lwVelocity.setValue(zor::datatype::Velocity(2.33));
        wedge->cutAngle.setValue(zor::datatype::Angle(cut));
        return wedge;
    }

    // The world centre of the probe's wedge.
    zor::math::Point3d centreOf(unsigned probe) const
    {
        Wedge* wedge = probeAt(config, probe)->wedge();
        const auto* world =
            dynamic_cast<zor::param::LeafT<zor::datatype::Point>*>(wedge->center[QStringLiteral("center_world")]);
        const zor::datatype::Point p = world->get();
        return zor::math::Point3d(p.x, p.y, p.z);
    }
};

} // namespace

// With a single probe there is no crossing of beams to focus on, so a fixed distance of 100 is
// used for both transmit and receive.
TEST_F(ScanMonoFillTest, pulseEchoFocusesBothSidesAtOneHundredMillimetres)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    ASSERT_TRUE(fill(scanAt(config, 0), setup, tx, rx));
    EXPECT_EQ(setup.focalisation, 0);
    EXPECT_DOUBLE_EQ(setup.focalDistance, 100);
    EXPECT_DOUBLE_EQ(setup.focalDistanceTx, 100);
}

TEST_F(ScanMonoFillTest, pitchCatchFocusesAtHalfTheCentreDistanceOverTheSineOfTheBeamInThePart)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    scan->pitchCatch.setValue(zor::BaseType<bool>(true));
    scan->probeNameRx.setValue(QStringLiteral("probe2"));
    for (unsigned i = 0; i < 2; ++i)
        probeAt(config, i)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
    // The cut that gives 45 degrees in the part at the scan's velocity.
    Wedge* wedge = probeAt(config, 1)->wedge();
    const double v = scan->velocity.get().value();
    const double vw = wedge->lwVelocity.get().value();
    // Snell's law solved for the wedge side: sin(cut) = sin(45) * vw / v. With vw = 2.33 and v =
    // 5.89 that would be a cut of about 16.2 degrees.
    wedge->cutAngle.setValue(zor::datatype::Angle(std::asin(std::sin(45 * degree) * vw / v) / degree));
    probeAt(config, 1)->wedgePos->scanOffset.setValue(zor::datatype::Position(60));
    ASSERT_NEAR((centreOf(1) - centreOf(0)).norm(), 60, 1e-9);
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    ASSERT_TRUE(fill(scan, setup, tx, rx));
    // Confirms from the filled structure, whose cut is in radians, that the beam really leaves at
    // 45 degrees; the focal distances below rest on it.
    ASSERT_NEAR(std::asin(std::sin(rx.wedge.cutAngle) * v / rx.wedge.wedgeVelocity), 45 * degree, 1e-9);
    // The beams meet midway, 30 mm from either centre, so the path along a beam is 30 / sin(45) =
    // 42.43.
    EXPECT_NEAR(setup.focalDistance, 42.43, 0.005);
    EXPECT_NEAR(setup.focalDistance, 30 / std::sin(45 * degree), 1e-9);
    EXPECT_DOUBLE_EQ(setup.focalDistanceTx, setup.focalDistance);
    // Without a cut (flat wedges: an angular one takes at least 1 degree) the beam is not bent: half the distance.
    for (unsigned i = 0; i < 2; ++i)
        probeAt(config, i)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::FLAT));
    // The flat wedge's seat is placed in single precision.
    const double spacing = (centreOf(1) - centreOf(0)).norm();
    ASSERT_NEAR(spacing, 60, 1e-5);
    // New structures, so that nothing left over from the first fill can make the checks on the
    // flat wedges pass.
    zor::flc::ScanSetup flatSetup;
    zor::flc::ProbeSetup flatTx;
    zor::flc::ProbeSetup flatRx;
    ASSERT_TRUE(fill(scan, flatSetup, flatTx, flatRx));
    ASSERT_EQ(flatRx.wedge.cutAngle, 0);
    // A cut of 0 has a sine of 0, so the formula above would divide by zero; half the distance is
    // taken as it is. The measured spacing is used instead of 60, which is not met closely enough
    // for this tolerance.
    EXPECT_NEAR(flatSetup.focalDistance, spacing / 2, 1e-9);
    EXPECT_NEAR(flatSetup.focalDistanceTx, spacing / 2, 1e-9);
    Transaction::cancel();
}

TEST_F(ScanMonoFillTest, twentyDegreeAngularWedgeOverSteelGivesOneLawNearSixtyDegreesWithItsDelays)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    angularOverSteel(scan, 20);
    // The expected angle is worked out with this velocity: 5.89 * sin(20) / 2.33 is about 0.8646,
    // whose arcsine is 59.84 degrees.
    ASSERT_DOUBLE_EQ(scan->velocity.get().value(), 5.89);
    const auto& laws = scan->focalLawList.get();
    ASSERT_EQ(laws.size(), 1);
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    // Snell: asin(5.89 sin 20 / 2.33).
    EXPECT_NEAR(laws.first().rx.refractedAngleDeg, 59.84, 0.01);
    EXPECT_NEAR(laws.first().tx.refractedAngleDeg, 59.84, 0.01);
    const auto& delays = scan->focalLawDelays.get();
    ASSERT_EQ(delays.size(), 1);
    EXPECT_FALSE(delays.first().tx.delays.isEmpty());
    EXPECT_FALSE(delays.first().rx.delays.isEmpty());
    Transaction::cancel();
}

// At a cut of 30 degrees Snell's law asks for a sine of 5.89 * 0.5 / 2.33, about 1.26. No such
// angle exists, so the beam stays in the wedge and both the list and the scan must refuse.
TEST_F(ScanMonoFillTest, conventionalScanWhoseBeamCannotEnterThePartIsRefusedWithTheCalculatorText)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // Past the critical angle asin(2.33 / 5.89) of about 23.3 degrees.
    Wedge* wedge = angularOverSteel(scan, 30);
    scan->focalLawList.get();
    EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::BeamReflectedIntoWedge);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawList.isValid(reason));
    EXPECT_EQ(reason, "Focal Law calculation: " + zor::flc::Error::text(zor::flc::Error::BeamReflectedIntoWedge));
    QString scanReason(QLatin1String(""));
    EXPECT_FALSE(scan->isValid(scanReason));
    // Back under the critical angle the laws come back and the list is accepted.
    wedge->cutAngle.setValue(zor::datatype::Angle(20));
    EXPECT_EQ(scan->focalLawList.get().size(), 1);
    // Cleared so that a failure message below shows only what the second check wrote.
    reason = QLatin1String("");
    EXPECT_TRUE(scan->focalLawList.isValid(reason)) << reason.toStdString();
    Transaction::cancel();
}

TEST_F(ScanFocalLawTest, aPartVelocityOfZeroLeavesNoDelaysAndRefusesThemWithTheCalculatorsText)
{
    SScan* scan = sectorial();
    Transaction guard;
    config.part().longWaveVelocity.setValue(zor::datatype::Velocity(0));
    // The laws need no velocity without a wedge; their times do.
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    EXPECT_TRUE(scan->focalLawDelays.get().isEmpty());
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawDelays.isValid(reason));
    // The text stands without the "Focal Law calculation: " prefix, because the laws are good and
    // the delays are refused on their own account.
    EXPECT_EQ(reason, zor::flc::Error::text(zor::flc::Error::InvalidArguments));
    Transaction::cancel();
}

namespace {

// A delay list that loses its last record, as a calculator out of step with the laws would.
class ShortDelays : public Scan::FocalLawDelaysList
{
public:
    using FocalLawDelaysList::FocalLawDelaysList;
    // Lets the real calculation run and then drops the last record, while returning the base
    // result unchanged: the caller sees a success whose length is wrong.
    bool recalculate() const override
    {
        const bool done = FocalLawDelaysList::recalculate();
        // removeLast() may not be called on an empty list, which is what a failed calculation can
        // leave.
        if (!currentValue().isEmpty())
            currentValue().removeLast();
        return done;
    }
};

} // namespace

TEST_F(ScanFocalLawTest, delaysOutOfStepWithTheLawsReplaceTheReasonByTheirOwnText)
{
    SScan* scan = sectorial();
    Transaction guard;
    // A separate list attached to the same scan; the scan's own focalLawDelays is not affected. It
    // reads the same laws, so it ends up with 70 records against 71.
    const ShortDelays delays(scan, QStringLiteral("shortDelays"));
    ASSERT_EQ(delays.get().size(), scan->focalLawList.get().size() - 1);
    // Starts with a text in place to show that this refusal overwrites the reason and does not
    // append to it.
    QString reason(QStringLiteral("earlier text"));
    EXPECT_EQ(delays.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Number of delays not in sinc with focal law beam geometry"));
    QString none;
    EXPECT_EQ(delays.validate(none), 0);
    EXPECT_TRUE(none.isNull());
    Transaction::cancel();
}

// When the laws themselves are refused, the delays must pass on that reason, prefix included,
// rather than complain about a missing or mismatched list of their own.
TEST_F(ScanFocalLawTest, delaysOfRefusedLawsGiveTheLawsReason)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // Past the critical angle of an angular wedge over steel.
    scan->waveMode.setValue(Scan::WaveMode::TType(zor::enums::WaveMode::LW_VELOCITY));
    probeAt(config, 0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
    probeAt(config, 0)->wedge()->lwVelocity.setValue(zor::datatype::Velocity(2.33));
    probeAt(config, 0)->wedge()->cutAngle.setValue(zor::datatype::Angle(30));
    scan->focalLawList.get();
    ASSERT_EQ(scan->focalLawList.result().code, zor::flc::Error::BeamReflectedIntoWedge);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawDelays.isValid(reason));
    EXPECT_EQ(reason, "Focal Law calculation: " + zor::flc::Error::text(zor::flc::Error::BeamReflectedIntoWedge));
    Transaction::cancel();
}
