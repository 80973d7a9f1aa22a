/*
 * Tests the follower switch iftActive and the gate settings that belong to it on conventional,
 * linear, sectorial and TOFD scans. Each test builds one scan of the wanted kind with checks on,
 * changes its switches or its rectification and reads back what the scan derived from them. Values
 * are read either after a commit or inside a transaction that is still open. The tests cover who
 * is offered the follower, what switches it off, the limits of the gate and the choice of the gate
 * type.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::datatype::Amplitude;
using zor::param::Param;
using zor::param::Transaction;
using Rectification = zor::enums::Scan::SignalRectification;
using GateType = zor::enums::Scan::IftGateType;

namespace {

class ScanIftTest : public ::testing::Test
{
protected:
    ScanIftTest()
        : open(QStringLiteral("iftFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
    }

    // Builds a configuration with a single scan of the given class and the probes it needs: a
    // Probe1d for the sectorial and linear kinds, one ProbeMono for a conventional scan and two
    // for TOFD.
    Scan* only(const char* scanClass)
    {
        const QString kind = QLatin1String(scanClass);
        const bool pa = kind == QLatin1String("config::SScan") || kind == QLatin1String("config::LScan");
        if (kind == QLatin1String("config::TOFD")) {
            // A TOFD scan is valid only once its pair of probes is.
            setChecks(*open.file, false);
            setUp(config, {QStringLiteral("config::ProbeMono"), QStringLiteral("config::ProbeMono")}, {kind});
            {
                Transaction guard;
                // The pairing has to be committed before the checks are switched on again below,
                // since the scan would not pass them without it.
                pairForTofd(scanAt(config, 0), probeAt(config, 0), probeAt(config, 1));
                guard.validateAndCommitOrCancel();
            }
            setChecks(*open.file, true);
            return scanAt(config, 0);
        }
        setUp(config, {pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono")}, {kind});
        return scanAt(config, 0);
    }

    // Commits the switch and drops the verdict. The commit is also the event that makes a scan
    // reconsider its follower, which several tests use.
    static void setPitchCatch(Scan* scan, bool on)
    {
        Transaction guard;
        scan->pitchCatch.setValue(BaseType<bool>(on));
        guard.validateAndCommitOrCancel();
    }

    // Opens its own transaction for the read, so it can be called between two committed changes.
    static bool followerOn(Scan* scan)
    {
        Transaction guard;
        return bool(scan->iftActive.get());
    }

    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanIftTest, followerIsOfferedToConventionalAndLinearPulseEchoScansOnly)
{
    struct Case
    {
        const char* kind;
        bool pitchCatch;
        bool enabled;
    };
    // Pitch-catch makes a difference only for the linear scan: it is offered the follower in
    // pulse-echo and loses it in pitch-catch. The conventional scan keeps it in both, the
    // sectorial one has it in neither.
    const Case cases[] = {
        {"config::SScan", false, false}, {"config::SScan", true, false},        {"config::LScan", false, true},
        {"config::LScan", true, false},  {"config::Conventional", false, true}, {"config::Conventional", true, true},
        {"config::TOFD", false, false},
    };
    for (const Case& c : cases) {
        Scan* scan = only(c.kind);
        setPitchCatch(scan, c.pitchCatch);
        Transaction guard;
        EXPECT_EQ(scan->iftActive.isEnabled(), c.enabled) << c.kind << " pitch-catch " << c.pitchCatch;
        // Being offered is not the same as being on: the switch reads false in every row, also
        // where it is enabled.
        EXPECT_FALSE(bool(scan->iftActive.get())) << c.kind;
    }
}

TEST_F(ScanIftTest, becomingPitchCatchSwitchesTheLinearFollowerOffButNotTheConventionalOne)
{
    for (const char* kind : {"config::LScan", "config::Conventional"}) {
        Scan* scan = only(kind);
        {
            Transaction guard;
            ASSERT_TRUE(scan->iftActive.setValue(BaseType<bool>(true)));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        setPitchCatch(scan, true);
        EXPECT_EQ(followerOn(scan), QLatin1String(kind) == QLatin1String("config::Conventional")) << kind;
        // Going back to pulse-echo does not restore the follower. On the linear scan it was
        // switched off by pitch-catch and stays off, while on the conventional scan it was on all
        // along.
        setPitchCatch(scan, false);
        EXPECT_EQ(followerOn(scan), QLatin1String(kind) == QLatin1String("config::Conventional")) << kind;
    }
}

TEST_F(ScanIftTest, followerSetDirectlyOnASectorialScanStaysUntilTheNextNotification)
{
    Scan* scan = only("config::SScan");
    {
        Transaction guard;
        // The setter and the commit both accept the follower although the switch is not enabled on
        // a sectorial scan. Enabling only tells whether the setting applies, it does not guard the
        // value.
        EXPECT_TRUE(scan->iftActive.setValue(BaseType<bool>(true)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_TRUE(followerOn(scan));
    // The change of pitch-catch is the next notification the scan receives, and this is where it
    // drops the follower.
    setPitchCatch(scan, true);
    EXPECT_FALSE(followerOn(scan));
}

TEST_F(ScanIftTest, settingTheSameValueChangesNothingAndALockedSwitchRefuses)
{
    Scan* scan = only("config::Conventional");
    Transaction guard;
    // The switch is already off, so setting false reports no change and must not put the parameter
    // on the affected list.
    EXPECT_FALSE(scan->iftActive.setValue(BaseType<bool>(false)));
    EXPECT_FALSE(scan->iftActive.isInAffectedList());
    // With the lock set, even a real change from false to true is refused. The lock state is put
    // back by hand before the cancel.
    scan->iftActive.setLockState(Param::LOCKED);
    EXPECT_FALSE(scan->iftActive.setValue(BaseType<bool>(true)));
    EXPECT_FALSE(bool(scan->iftActive.get()));
    scan->iftActive.setLockState(Param::NOT_SET);
    Transaction::cancel();
}

TEST_F(ScanIftTest, gateSettingsApplyOnlyWhileTheFollowerIsOnAndKeepTheirValues)
{
    Scan* scan = only("config::Conventional");
    Transaction guard;
    // A directly initialised initializer_list keeps its array alive as long as the list itself, so
    // it can be walked twice.
    const std::initializer_list<Param*> gate{&scan->iftGateStart, &scan->iftGateRange, &scan->iftGateThreshold,
                                             &scan->iftGateType};
    for (Param* p : gate)
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    EXPECT_DOUBLE_EQ(scan->iftGateStart.get().value(), 0);
    EXPECT_DOUBLE_EQ(scan->iftGateRange.get().value(), 10);
    EXPECT_DOUBLE_EQ(scan->iftGateThreshold.get().value(), 20);
    // The range is set to 4 while the gate is still disabled, which the setter allows. The value
    // must then survive both commits, the one with the follower on and the one with it off again.
    scan->iftGateRange.setValue(zor::datatype::Lapse(4));
    scan->iftActive.setValue(BaseType<bool>(true));
    for (Param* p : gate)
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    scan->iftActive.setValue(BaseType<bool>(false));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_DOUBLE_EQ(scan->iftGateRange.get().value(), 4);
    // The start and the threshold are each represented by another leaf in the user interface.
    EXPECT_NE(scan->iftGateStart.uiLeaf(), &scan->iftGateStart);
    EXPECT_NE(scan->iftGateThreshold.uiLeaf(), &scan->iftGateThreshold);
}

TEST_F(ScanIftTest, gateWindowHasNoUpperBoundAndARangeOfAtLeastOneHundredthMicrosecond)
{
    Scan* scan = only("config::Conventional");
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->iftGateStart.max().value(), 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(scan->iftGateRange.max().value(), 1.7976931348623157e308);
    EXPECT_DOUBLE_EQ(scan->iftGateStart.min().value(), 0);
    EXPECT_DOUBLE_EQ(scan->iftGateRange.min().value(), 0.01);
    // The transaction used for reading the limits is finished before refusalOf tries its own
    // changes.
    guard.validateAndCommitOrCancel();
    // The value 0.005 is half of the least range of 0.01 and is refused, while a start of 1e6 is
    // accepted for want of a real upper bound.
    EXPECT_FALSE(refusalOf([&] { scan->iftGateRange.setValue(zor::datatype::Lapse(0.005)); }).isNull());
    EXPECT_TRUE(refusalOf([&] { scan->iftGateStart.setValue(zor::datatype::Lapse(1e6)); }).isNull());
}

TEST_F(ScanIftTest, thresholdMayGoNegativeOnlyWithoutRectification)
{
    Scan* scan = only("config::Conventional");
    // Commits a rectification and returns the verdict, so the callers can expect a refusal as well
    // as a success.
    const auto rectify = [&](Rectification::E r) {
        Transaction guard;
        scan->signalRectification.setValue(Scan::SignalRectificationValue(r));
        return guard.validateAndCommitOrCancel();
    };
    ASSERT_TRUE(rectify(Rectification::NONE));
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(scan->iftGateThreshold.min().value(), -200);
        EXPECT_DOUBLE_EQ(scan->iftGateThreshold.max().value(), 200);
    }
    EXPECT_TRUE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-30)); }).isNull());
    EXPECT_FALSE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-201)); }).isNull());
    // Rectifying again puts the negative threshold out of range.
    EXPECT_FALSE(rectify(Rectification::FULL));
    // The refused change left the rectification at NONE and the threshold at -30. A threshold of 5
    // lies inside both the range from -200 to 200 and the rectified one, so the second attempt
    // succeeds.
    ASSERT_TRUE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(5)); }).isNull());
    ASSERT_TRUE(rectify(Rectification::FULL));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->iftGateThreshold.min().value(), 0);
    guard.validateAndCommitOrCancel();
    EXPECT_FALSE(refusalOf([&] { scan->iftGateThreshold.setValue(Amplitude(-1)); }).isNull());
}

TEST_F(ScanIftTest, gateTypeFollowsRectificationThresholdSignAndKind)
{
    struct Case
    {
        const char* kind;
        Rectification::E rectification;
        double threshold;
        GateType::E expected;
    };
    // Without rectification a conventional scan gets ABSOLUTE whatever the sign, and a TOFD scan
    // follows the sign of the threshold. With rectification a threshold of zero or more gives
    // POSITIVE, as the last row shows with 0.
    const Case cases[] = {
        {"config::Conventional", Rectification::NONE, -30, GateType::ABSOLUTE},
        {"config::Conventional", Rectification::NONE, 30, GateType::ABSOLUTE},
        {"config::TOFD", Rectification::NONE, -30, GateType::NEGATIVE},
        {"config::TOFD", Rectification::NONE, 30, GateType::POSITIVE},
        {"config::Conventional", Rectification::FULL, 20, GateType::POSITIVE},
        {"config::LScan", Rectification::UNIPOLAR_NEG, 0, GateType::POSITIVE},
    };
    for (const Case& c : cases) {
        Scan* scan = only(c.kind);
        Transaction guard;
        scan->signalRectification.setValue(Scan::SignalRectificationValue(c.rectification));
        scan->iftGateThreshold.setValue(Amplitude(c.threshold));
        EXPECT_EQ(int(scan->iftGateType.get().value()), int(c.expected)) << c.kind << " " << c.threshold;
        // The type follows a later change of the threshold without any other trigger.
        if (c.rectification != Rectification::NONE || QLatin1String(c.kind) == QLatin1String("config::TOFD")) {
            // The sign is turned round: -30 becomes 10 and must give POSITIVE, 20 becomes -10 and
            // must give NEGATIVE. On a rectified scan -10 is below the minimum, but nothing is
            // validated before the cancel. The unrectified conventional rows are left out because
            // their type ignores the sign.
            scan->iftGateThreshold.setValue(Amplitude(c.threshold < 0 ? 10 : -10));
            EXPECT_EQ(int(scan->iftGateType.get().value()),
                      int(c.threshold < 0 ? GateType::POSITIVE : GateType::NEGATIVE))
                << c.kind;
        }
        Transaction::cancel();
    }
}
