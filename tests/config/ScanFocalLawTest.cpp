/*
 * These tests check how a scan computes its focal laws: how many there are, which angles they
 * have, when they are recomputed and how a failure is reported. The fixture opens a file and sets
 * up probes and scans, then the tests change parameters inside a transaction and read
 * focalLawList. Two kinds of failure are kept apart: recalculate() returns false and the list is
 * empty, or the calculation runs but its stored result makes the list invalid. Most changes are
 * cancelled at the end, so that no invalid state is committed.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/SScan.h"
#include "config/WedgePosition.h"
#include "flc/Error.h"
#include "param/PolyParamHolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;

namespace {

class ScanFocalLawTest : public ::testing::Test
{
protected:
    ScanFocalLawTest()
        : open(QStringLiteral("lawsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    SScan* sectorial()
    {
        setUp(config, {"config::Probe1d"}, {"config::SScan"});
        // The cast is unchecked; it holds because setUp was just given config::SScan as the only
        // scan.
        return static_cast<SScan*>(scanAt(config, 0));
    }

    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanFocalLawTest, defaultSectorialScanComputesSeventyOneLawsAndTheirDelays)
{
    SScan* scan = sectorial();
    Transaction guard;
    const auto& laws = scan->focalLawList.get();
    // An ASSERT is needed here, because first() and last() below may not be called on an empty
    // list. From 35 to 70 degrees by 0.5 there are 70 steps, hence 71 laws.
    ASSERT_EQ(laws.size(), 71);
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    // The string is empty but not null. A null string tells the validation that no message is
    // wanted, and the reason would then stay blank.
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

TEST_F(ScanFocalLawTest, lawCountFollowsTheAdjustedStopAngle)
{
    SScan* scan = sectorial();
    // The stop angle is moved up to a whole number of steps. From 35 to 70.2 by 0.5 is 70.4 steps,
    // which becomes 71 and gives 70.5 degrees and 72 laws; from 30 to 60.01 by 0.1 is 300.1 steps,
    // which becomes 301 and gives 60.1 and 302. Equal angles still give one law.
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
        // Cancelling lets each case start from the same committed scan.
        Transaction::cancel();
    }
}

TEST_F(ScanFocalLawTest, failedFillLeavesNoLawsAndRefusesTheListWithItsCode)
{
    SScan* scan = sectorial();
    Transaction guard;
    // The list is filled first, so that its emptiness further down shows that the old laws were
    // dropped and not kept.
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

TEST_F(ScanFocalLawTest, probeWithoutWedgeGivesTheNoProbeCode)
{
    SScan* scan = sectorial();
    Transaction guard;
    ASSERT_EQ(scan->focalLawList.get().size(), 71);
    // The probe is still selected by name, only its wedge position is gone. That gives a different
    // code from the one for a cleared probe name in the previous test.
    probeAt(config, 0)->wedgeHolder->removeChild();
    EXPECT_FALSE(scan->focalLawList.recalculate());
    EXPECT_TRUE(scan->focalLawList.get().isEmpty());
    EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::NoProbesForScan);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->focalLawList.isValid(reason));
    EXPECT_TRUE(reason.contains(zor::flc::Error::text(zor::flc::Error::NoProbesForScan))) << reason.toStdString();
    Transaction::cancel();
}

TEST_F(ScanFocalLawTest, calculatorRefusalRefusesTheListAndTheScanWithItsText)
{
    SScan* scan = sectorial();
    setChecks(*open.file, true);
    {
        Transaction guard;
        scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_OFFSET));
        // The range from -10 to 10 degrees crosses zero, so the angles lie on both sides of the
        // normal.
        scan->startAngle.setValue(zor::datatype::Angle(-10));
        scan->stopAngleUser.setValue(zor::datatype::Angle(10));
        // The computation itself ran: the stored result tells why its laws are unusable.
        EXPECT_TRUE(scan->focalLawList.recalculate());
        EXPECT_EQ(scan->focalLawList.result().code, zor::flc::Error::AnglesNotInSameQuadrant);
        const QString text = zor::flc::Error::text(zor::flc::Error::AnglesNotInSameQuadrant);
        QString reason(QLatin1String(""));
        // A return value of 0 means refused. The reason must equal the text exactly, as it started
        // empty.
        EXPECT_EQ(scan->focalLawList.validate(reason), 0);
        EXPECT_EQ(reason, text);
        // With a null string the verdict is the same but no text is written.
        QString none;
        EXPECT_EQ(scan->focalLawList.validate(none), 0);
        EXPECT_TRUE(none.isNull());
        // The reason still holds the text from validate, which would make the contains check below
        // pass by itself.
        reason = QLatin1String("");
        EXPECT_FALSE(Transaction::Validate(reason));
        EXPECT_TRUE(reason.contains(text)) << reason.toStdString();
        Transaction::cancel();
    }
    setChecks(*open.file, false);
    // The cancelled change brings the committed result back with the laws.
    Transaction guard;
    EXPECT_TRUE(scan->focalLawList.result().isOk());
    EXPECT_EQ(scan->focalLawList.get().size(), 71);
}

TEST_F(ScanFocalLawTest, movingAPitchCatchProbeAlongAnyAxisRecomputesTheLaws)
{
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        // Pitch-catch and the second receiver are committed together and become the state from
        // which the moves below start.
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
    ASSERT_NEAR(spacing(), 0, 1e-9);
    WedgePosition* position = probeAt(config, 1)->wedgePos;
    position->scanOffset.setValue(zor::datatype::Position(10));
    ASSERT_NEAR(position->translateY.get().value(), 10, 1e-9);
    // The flag is checked before spacing() reads the list, which shows that the move itself marked
    // the laws as outdated.
    EXPECT_TRUE(scan->focalLawList.isDirty());
    EXPECT_NEAR(spacing(), 10, 1e-6);
    position->indexOffset.setValue(zor::datatype::Position(5));
    EXPECT_TRUE(scan->focalLawList.isDirty());
    // The two offsets are perpendicular, so the distance is the root of 10 squared plus 5 squared,
    // about 11.18.
    EXPECT_NEAR(spacing(), std::sqrt(125.0), 1e-6);
    Transaction::cancel();
}
