/*
 * Checks how an L-Scan's parameters depend on one another: element count against steering and
 * double resolution, pitch-catch against tandem, and receive focal distance against the transmit
 * one. Edits run inside a Transaction. Committing makes them the starting state for the next
 * transaction in the same test, while cancelling drops them once the expectations have run. One
 * test follows the values further, into the structs that fillFlcStructs fills.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/LScan.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Length;
using zor::param::Transaction;

namespace {

// Compared character for character with the end of the angle's help text, so the leading space and
// the spelling must match what the parameter produces.
const char* const singleElementNote = " (When only 1 element is used, no beam stearing is possible.)";

// GoogleTest builds a new fixture for each test, so every test opens its own configuration and
// edits committed in one do not carry over to the next.
class ScanLinearTest : public ::testing::Test
{
protected:
    ScanLinearTest()
        : open(QStringLiteral("linearFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        // The static_cast below is unchecked and relies on this call having placed an LScan at
        // index 0.
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::LScan")});
        scan = static_cast<LScan*>(scanAt(config, 0));
    }

    // Commits the count, then reads it back in a second transaction to show that it was kept. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void setElements(unsigned n)
    {
        Transaction guard;
        scan->activatedElements.setValue(Scan::ActivatedElements::TType(n));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        Transaction check;
        ASSERT_EQ(scan->activatedElements.get().value(), n);
    }

    static LScan::BoolIn::TType yes() { return LScan::BoolIn::TType(true); }

    // Must stay declared before config: members are initialised in declaration order, and config
    // refers into the file that open holds.
    const OpenFile open;
    Config& config;
    LScan* scan = nullptr;
};

} // namespace

TEST_F(ScanLinearTest, newScanHasNoSteeringNoTandemAndTheFocalDistanceOnTransmit)
{
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->angle.get().value(), 0);
    EXPECT_FALSE(bool(scan->doubleResolution.get()));
    EXPECT_FALSE(bool(scan->tandemModeToggle.get()));
    EXPECT_FALSE(bool(scan->tandemAutoFindAngle.get()));
    EXPECT_DOUBLE_EQ(scan->focalDistanceTx.get().value(), 30);
    EXPECT_FALSE(scan->tandemModeToggle.isShown());
    EXPECT_FALSE(scan->tandemAutoFindAngle.isShown());
    // Only the receive side is written; the transmit distance moves from 30 to 44 within the same
    // transaction, before any commit.
    scan->focalDistance.setValue(Length(44));
    EXPECT_DOUBLE_EQ(scan->focalDistanceTx.get().value(), 44);
    Transaction::cancel();
}

TEST_F(ScanLinearTest, transmitFocalDistanceRefusesDirectWrites)
{
    Transaction guard;
    // The refused write is detected through its log message, so the level is raised before stderr
    // is captured and set back once the text has been collected.
    HLogger::setRunTimeLevel(HLogger::Info);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(scan->focalDistanceTx.setValue(Length(40)));
    // An equal value is not even tried.
    EXPECT_FALSE(scan->focalDistanceTx.setValue(Length(30)));
    const std::string text = ::testing::internal::GetCapturedStderr();
    HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    EXPECT_DOUBLE_EQ(scan->focalDistanceTx.get().value(), 30);
    EXPECT_NE(text.find("focalDistanceTx.param::LeafOutput<datatype::Length>::setValue(40) called!"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("setValue(30)"), std::string::npos) << text;
    Transaction::cancel();
}

TEST_F(ScanLinearTest, singleElementCannotSteerNorDoubleTheResolution)
{
    {
        Transaction guard;
        scan->angle.setValue(zor::datatype::Angle(20));
        scan->doubleResolution.setValue(yes());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        EXPECT_TRUE(scan->angle.isEnabled());
        EXPECT_TRUE(scan->doubleResolution.isUiEnabled());
        EXPECT_EQ(scan->angle.helpString(), QStringLiteral("L-Scan angle"));
    }
    // Reducing the aperture to one element resets the values committed above: the angle goes from
    // 20 to 0 and double resolution from true to false.
    setElements(1);
    Transaction guard;
    EXPECT_FALSE(scan->angle.isEnabled());
    EXPECT_DOUBLE_EQ(scan->angle.get().value(), 0);
    EXPECT_TRUE(scan->angle.helpString().endsWith(QLatin1String(singleElementNote)));
    EXPECT_EQ(scan->angle.helpString(), QStringLiteral("L-Scan angle") + QLatin1String(singleElementNote));
    EXPECT_FALSE(bool(scan->doubleResolution.get()));
    EXPECT_FALSE(scan->doubleResolution.isUiEnabled());
}

TEST_F(ScanLinearTest, doubleResolutionWithOneElementIsRefused)
{
    setElements(1);
    Transaction guard;
    // The write itself goes through, and the conflict with the single element only shows up in
    // validate, which returns 0.
    scan->doubleResolution.setValue(yes());
    QString reason(QLatin1String(""));
    EXPECT_EQ(scan->doubleResolution.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Double Resolution cannot be active if only one element is used."));
    // With a null string the verdict is still 0, but no reason is written and the string stays
    // null.
    QString none;
    EXPECT_EQ(scan->doubleResolution.validate(none), 0);
    EXPECT_TRUE(none.isNull());
    scan->doubleResolution.setValue(LScan::BoolIn::TType(false));
    EXPECT_EQ(scan->doubleResolution.validate(reason), 2);
    Transaction::cancel();
}

TEST_F(ScanLinearTest, lockedDoubleResolutionIsNotUiEnabled)
{
    Transaction guard;
    ASSERT_TRUE(scan->doubleResolution.isUiEnabled());
    // A lock blocks writes from code as well as the UI: the setValue below returns false.
    scan->doubleResolution.setLockState(zor::param::Param::LOCKED);
    EXPECT_FALSE(scan->doubleResolution.isUiEnabled());
    EXPECT_FALSE(scan->doubleResolution.setValue(yes()));
    Transaction::cancel();
}

TEST_F(ScanLinearTest, tandemIsOnlyForPitchCatchAndAnyTypeChangeClearsIt)
{
    {
        Transaction guard;
        EXPECT_FALSE(scan->tandemModeToggle.isEnabled());
        EXPECT_FALSE(scan->tandemAutoFindAngle.isEnabled());
        scan->pitchCatch.setValue(Scan::PitchCatch::TType(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        EXPECT_TRUE(scan->tandemModeToggle.isEnabled());
        EXPECT_TRUE(scan->tandemAutoFindAngle.isEnabled());
        // As a stored configuration gives it.
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QStringLiteral("<tandemModeToggle leafValue=\"true\"/>")));
        // Loads the toggle from XML rather than through setValue, and the loaded value has to
        // survive the commit for the next block.
        scan->tandemModeToggle.fromElement(document.documentElement());
        scan->tandemAutoFindAngle.setValue(yes());
        ASSERT_TRUE(bool(scan->tandemModeToggle.get()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        ASSERT_TRUE(bool(scan->tandemModeToggle.get()));
        // Leaving pitch-catch clears both tandem switches at once, before any commit. The cancel
        // brings them back to true, which the last block depends on.
        scan->pitchCatch.setValue(Scan::PitchCatch::TType(false));
        EXPECT_FALSE(bool(scan->tandemModeToggle.get()));
        EXPECT_FALSE(bool(scan->tandemAutoFindAngle.get()));
        EXPECT_FALSE(scan->tandemModeToggle.isEnabled());
        Transaction::cancel();
    }
    Transaction guard;
    // Clearing the receive probe name resets only the automatic angle search; the tandem toggle
    // keeps its value.
    scan->probeNameRx.setValue(QString());
    EXPECT_FALSE(bool(scan->tandemAutoFindAngle.get()));
    EXPECT_TRUE(bool(scan->tandemModeToggle.get()));
    Transaction::cancel();
}

TEST_F(ScanLinearTest, fillTakesTheAngleApertureAndTransmitDistanceAndNeverTandem)
{
    Transaction guard;
    scan->angle.setValue(zor::datatype::Angle(15));
    scan->doubleResolution.setValue(yes());
    scan->activatedElements.setValue(Scan::ActivatedElements::TType(8));
    scan->focalDistance.setValue(Length(25));
    zor::flc::ScanSetup setup;
    zor::flc::ProbeSetup tx;
    zor::flc::ProbeSetup rx;
    // Reads the pending values of the open transaction; nothing has been committed at this point.
    ASSERT_TRUE(scan->fillFlcStructs(setup, tx, rx));
    // The parameter holds degrees and the struct radians: 15 becomes about 0.2618. Start and stop
    // are equal because the scan has a single fixed angle.
    EXPECT_DOUBLE_EQ(setup.startAngle, 15 * 3.141592653589793 / 180);
    EXPECT_DOUBLE_EQ(setup.stopAngle, setup.startAngle);
    EXPECT_EQ(setup.apertureSize, 8u);
    EXPECT_TRUE(setup.doubleResolution);
    EXPECT_DOUBLE_EQ(setup.focalDistanceTx, 25);
    EXPECT_FALSE(setup.tandem);
    EXPECT_FALSE(setup.tandemAutoAngle);
    Transaction::cancel();
}

TEST_F(ScanLinearTest, equalAngleOrSwitchChangesNothing)
{
    Transaction guard;
    const quint64 stamp = scan->angle.lastModified(false, false);
    // The angle is 0 here, and a difference of 5e-10 counts as equal: setValue returns false, and
    // neither the modification stamp nor the affected flag changes. A real change such as -12.5
    // returns true.
    EXPECT_FALSE(scan->angle.setValue(zor::datatype::Angle(5e-10)));
    EXPECT_FALSE(scan->doubleResolution.setValue(LScan::BoolIn::TType(false)));
    EXPECT_EQ(scan->angle.lastModified(false, false), stamp);
    EXPECT_FALSE(scan->angle.isAffected());
    EXPECT_TRUE(scan->angle.setValue(zor::datatype::Angle(-12.5)));
    Transaction::cancel();
}
