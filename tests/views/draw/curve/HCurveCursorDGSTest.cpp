/*
 * Runs the DGS curve cursor on a live A-scan view and checks what a user would see of it: its
 * readings, the gain steps toward 90 % echo height, the calibration status and the messages. The
 * tests put a raw peak of chosen amplitude into the view's gate, start a check by hand, then let
 * the event loop run so that the later checks and the queued messages arrive. State is shared
 * through the scan's gain and status and the cursor's count of tries, which outlives a single
 * check. The DGS has to be switched on before its cursor is added, and a gate peak has to be set
 * before a run that should find one.
 */
#include "views/draw/curve/HCurveCursorDGS.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DGSCurve.h"
#include "config/curve/DGSCurveList.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "ptwutils/lib/MessageQueue.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/curve/CurveCursorTestKit.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The destructor body runs before catcher and the base class's view and file are destroyed, so
// messages still queued are delivered while their receivers exist.
class HCurveCursorDGSTest : public CurveCursorTest
{
protected:
    // What the runs posted last is taken here, not by the next test.
    ~HCurveCursorDGSTest() override { settle(); }

    // A refused commit marks the test failed inside commit() but does not stop the caller, so code
    // that depends on the switch has to check it or the cursor it gets.
    void setDgs(bool active)
    {
        commit([&] { scan().dgsActive.setValue(BaseType<bool>(active)); });
    }

    // A 5 MHz probe of 10 mm on a back-wall reference, the DGS on, its cursor on the view.
    HCurveCursorDGS* calibrating()
    {
        // Set in one transaction, before the DGS is switched on. The near field follows from these
        // values: 10 mm squared times 5 MHz, over 4 times 5.9 mm/µs, is about 21.2 mm. Both wave
        // velocities are equal, so the result does not depend on which wave the scan uses. The
        // path of 0 to 150 mm is what peakSample() counts on.
        commit([&] {
            open.file->config().probes()[0u]->frequency.setValue(datatype::Frequency(5e6));
            scan().dgsTbVel.setValue(datatype::Velocity(5));
            scan().dgsNFL.setValue(datatype::Length(25));
            scan().delayOffset.setValue(datatype::Lapse(0));
            scan().startPath.setValue(datatype::TravelLength(0));
            scan().rangePath.setValue(datatype::TravelLength(150));
            open.file->config().part().longWaveVelocity.setValue(datatype::Velocity(5.9));
            open.file->config().part().shearWaveVelocity.setValue(datatype::Velocity(5.9));
            scan().dgsRefType.setValue(param::EnumValueOf<enums::Scan::DGSRefType>(enums::Scan::DGSRefType::BACK_WALL));
            scan().dgsRefSize.setValue(datatype::Length(0));
        });
        // The order matters: with the DGS off, addDgsCursor() returns an empty name, for which
        // cursorNamed() gives null. Callers therefore check the pointer first.
        setDgs(true);
        return cursorNamed<HCurveCursorDGS>(view.cursorManager().addDgsCursor());
    }

    // Three near fields (about 64 mm) into the part.
    int peakSample()
    {
        Transaction guard;
        // Turns depth into a sample index as a share of the 150 mm range starting at 0: with 600
        // buckets, 64 mm is sample 256. Another start or range in calibrating() would move the
        // peak to a different depth.
        return int(std::lround(double(scan().bucketsPerBeam.get().value()) * 64.0 / 150.0));
    }

    void setGain(double gain)
    {
        commit([&] { scan().gain.setValue(datatype::Gain(gain)); });
    }

    double gain()
    {
        Transaction guard;
        return scan().gain.get().value();
    }

    int status()
    {
        Transaction guard;
        return int(scan().dgsCalStatus.get().value());
    }

    // Runs the events for that long.
    static void waitMs(int ms)
    {
        // Events have to keep running while the time passes; a plain sleep on this thread would
        // hold back the very retry a test waits for or wants to rule out.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Every message of the fixture's runs, so that none is left for the next test.
    session::test::MessageCatcher catcher;
};

} // namespace

TEST_F(HCurveCursorDGSTest, isAddedOnlyWhileTheDgsIsActiveOncePerViewAndIsNeverDeleted)
{
    setDgs(false);
    {
        LogCapture log;
        EXPECT_TRUE(view.cursorManager().addDgsCursor().isEmpty());
        const std::string text = log.take();
        const auto line = text.find("Adding DGS cursor cancelled, DGS not active.");
        ASSERT_NE(line, std::string::npos);
        // The last "INFO " before the message must stand at the start of the message's own line.
        // If the text has no earlier line break, rfind gives npos, and npos + 1 wraps to 0, the
        // start of the text.
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    setDgs(true);
    bool active = false;
    {
        Transaction guard;
        active = scan().dgsActive.get().value();
    }
    ASSERT_TRUE(active) << "the scan takes the DGS switch";
    showStill(600, 200);
    auto* dgs = cursorNamed<HCurveCursorDGS>(view.cursorManager().addDgsCursor());
    ASSERT_NE(dgs, nullptr);
    EXPECT_EQ(dgs->cursorType(), int(enums::CursorType::DGS_CURSOR));
    EXPECT_TRUE(dgs->isActive());
    EXPECT_TRUE(view.cursorManager().addDgsCursor().isEmpty());
    // No point handles: nothing to select.
    settle();
    dgs->setPosFromData();
    EXPECT_TRUE(dgs->markerPoints().isEmpty());
    dgs->selectNextPoint();
    EXPECT_EQ(dgs->currentPoint(), -1);
    LogCapture log;
    view.cursorManager().deleteCurrentCursor();
    EXPECT_NE(log.take().find("Deleting DGS or IFT cursors not allowed"), std::string::npos);
    EXPECT_EQ(view.cursorManager().cursorOfKind(enums::CursorType::DGS_CURSOR), dgs);
}

TEST_F(HCurveCursorDGSTest, itReadsTheReflectorSizeOfItsGatesPeakAfterTheSizingReadings)
{
    setDgs(true);
    auto* dgs = cursorNamed<HCurveCursorDGS>(view.cursorManager().addDgsCursor());
    ASSERT_NE(dgs, nullptr);
    Transaction guard;
    // The session keeps the cursor's gate under the view cursor's name; its short name, DGS1, is
    // the prefix of the reading names looked up in the pool below.
    auto& gate = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(dgs->name()));
    const QString s = gate.shortName.get().value();
    EXPECT_EQ(s, QStringLiteral("DGS1"));
    config::File::MeasurementsPool& pool = open.file->measurementsPool();
    auto* ers = dynamic_cast<param::Leaf*>(pool.findChild(QStringLiteral("DGS1peakErs")));
    auto* refDb = dynamic_cast<param::Leaf*>(pool.findChild(QStringLiteral("DGS1refDb")));
    ASSERT_NE(ers, nullptr);
    ASSERT_NE(refDb, nullptr);
    EXPECT_EQ(ers->uiNameShort(), QStringLiteral("DGS1 ^ ERS"));
    const QList<param::Param*> leaves = dgs->measurementLeaves();
    // The reflector size has to come last. On an empty list both sides would be -1 and agree, but
    // the next check would then fail, as -1 is not greater than -1.
    EXPECT_EQ(leaves.indexOf(ers), leaves.size() - 1);
    EXPECT_GT(leaves.indexOf(ers), leaves.indexOf(refDb));
    // The leaf shown to the user is compared when there is one, otherwise the size itself.
    param::Leaf* target = gate.peak.ers.uiLeaf() ? gate.peak.ers.uiLeaf() : &gate.peak.ers;
    EXPECT_EQ(ers->value(), target->value());
}

TEST_F(HCurveCursorDGSTest, aMissingGateOrPeakOrAZeroEchoFailsTheRunAtOnceWithItsMessage)
{
    HCurveCursorDGS* dgs = calibrating();
    ASSERT_NE(dgs, nullptr);
    setGain(40.0);
    // The case without a gate has to stay first: gateWithPeak() creates the gate at its first call
    // and it remains on the view for the cases after it.
    const RefusedRun cases[] = {
        {"no gate", false, true, 90.0, "Unable to add DGS point, no reference gate found."},
        {"no peak", true, false, 90.0, "Unable to add DGS point, no peak was detected in the reference gate."},
        {"a zero echo", true, true, 0.0, "Failed to set DGS reference echo to 90% FSH."},
    };
    for (const auto& c : cases) {
        if (c.gate)
            gateWithPeak(peakSample(), c.amplitude, c.found);
        // Cleared after the gate is set up, so that the single message counted below comes from
        // this run.
        catcher.messages.clear();
        dgs->timerTrySettingPointTo90();
        settle();
        ASSERT_EQ(catcher.messages.size(), 1) << c.what;
        EXPECT_EQ(catcher.messages.first().text, QLatin1String(c.message)) << c.what;
        EXPECT_EQ(catcher.messages.first().icon, int(gui::MessageQueue::Critical)) << c.what;
        EXPECT_EQ(status(), int(enums::CalibrationStatus::FAILURE)) << c.what;
        EXPECT_DOUBLE_EQ(gain(), 40.0) << c.what;
        EXPECT_EQ(dgs->tries(), 0) << c.what;
    }
    // Longer than the 300 ms between checks, so a retry wrongly scheduled by one of the failures
    // would have changed the gain by now.
    waitMs(350);
    EXPECT_DOUBLE_EQ(gain(), 40.0) << "no retry";
}

TEST_F(HCurveCursorDGSTest, anEchoOffNinetyPercentStepsTheGainAndIsCheckedAgain300MsLater)
{
    HCurveCursorDGS* dgs = calibrating();
    ASSERT_NE(dgs, nullptr);
    // For 95 % the exact correction is 20 log10(90/95), about -0.47 dB, and the gain drops by 0.5.
    // For 250 % it would be about -8.9 dB, yet only 6 dB are taken in one step. The negative echo
    // steps like the positive one of the same size.
    const struct
    {
        double amplitude;
        double stepped;
    } cases[] = {{95.0, 39.5}, {250.0, 34.0}, {-95.0, 39.5}};
    for (const auto& c : cases) {
        setGain(40.0);
        gateWithPeak(peakSample(), c.amplitude);
        // The run of one case continues into the next, so tries are counted from here: normally 0,
        // 2 and 4 at the start of the three cases.
        const int before = dgs->tries();
        dgs->timerTrySettingPointTo90();
        EXPECT_DOUBLE_EQ(gain(), c.stepped) << c.amplitude;
        EXPECT_EQ(status(), int(enums::CalibrationStatus::FAILURE)) << c.amplitude;
        EXPECT_EQ(dgs->tries(), before + 1) << c.amplitude;
        waitMs(100);
        EXPECT_DOUBLE_EQ(gain(), c.stepped) << "not before 300 ms";
        EXPECT_TRUE(session::test::waitFor([&] { return dgs->tries() == before + 2; })) << "checked again";
        // Left to itself, the run stops at the tenth request.
        gateWithPeak(peakSample(), 50.0);
    }
    // With about six requests used, the remaining four take little more than a second; waiting for
    // the reset keeps the run from going on during teardown.
    EXPECT_TRUE(session::test::waitFor([&] { return dgs->tries() == 0; }, 10000));
}

TEST_F(HCurveCursorDGSTest, theTenthStepRequestFailsTheRunAndALockedGainStaysAsItIs)
{
    HCurveCursorDGS* dgs = calibrating();
    ASSERT_NE(dgs, nullptr);
    setGain(40.0);
    // Locked only after the gain is at 40, the value it has to keep through all ten requests.
    commit([&] { scan().gain.setLockState(param::Param::LOCKED); });
    settle();
    catcher.messages.clear();
    // Calls the step directly and runs no events in between, so no scheduled check can add to the
    // count.
    for (int i = 1; i <= 9; ++i) {
        dgs->adjustGainToward90(50.0);
        EXPECT_EQ(dgs->tries(), i);
    }
    settle();
    EXPECT_TRUE(catcher.messages.isEmpty());
    EXPECT_DOUBLE_EQ(gain(), 40.0) << "locked";
    dgs->adjustGainToward90(50.0);
    settle();
    EXPECT_EQ(dgs->tries(), 0);
    ASSERT_EQ(catcher.messages.size(), 1);
    EXPECT_EQ(catcher.messages.first().text, QStringLiteral("Failed to set DGS reference echo to 90% FSH."));
    EXPECT_EQ(status(), int(enums::CalibrationStatus::FAILURE));
}

TEST_F(HCurveCursorDGSTest, anEchoAtNinetyPercentBecomesTheReferenceAndItsPointIsSelected)
{
    HCurveCursorDGS* dgs = calibrating();
    ASSERT_NE(dgs, nullptr);
    setGain(40.0);
    gateWithPeak(peakSample(), 95.0);
    dgs->timerTrySettingPointTo90();
    ASSERT_EQ(dgs->tries(), 1);
    // The echo is at 90 % by the next check.
    gateWithPeak(peakSample(), 90.0);
    catcher.messages.clear();
    // The peak was changed to 90 % before any event ran, so the pending check is the first to see
    // it. Acceptance sets the count back to 0, as failure does, which is why the status is checked
    // too.
    ASSERT_TRUE(session::test::waitFor([&] { return dgs->tries() == 0; })) << "checked again 300 ms later";
    EXPECT_EQ(status(), int(enums::CalibrationStatus::PARTIAL));
    EXPECT_EQ(dgs->tries(), 0);
    EXPECT_DOUBLE_EQ(gain(), 39.5) << "no further step";
    // The message reaches the queue's listeners after the check that accepted the echo.
    EXPECT_TRUE(
        session::test::waitFor([&] { return catcher.has(QStringLiteral("The DGS reference echo accepted.")); }));
    {
        Transaction guard;
        const QSharedPointer<DGSCurve> curve = scan().dgsCurveList.sizingCurve(0).dynamicCast<DGSCurve>();
        ASSERT_TRUE(curve);
        // The tolerance covers the rounding to a whole sample: with 600 buckets over 150 mm a
        // sample is 0.25 mm.
        EXPECT_NEAR(curve->referencePath(), 64.0, 1.0);
    }
    // On a curve with its points, the one of the reference echo becomes the selected point.
    commit([&] {
        const QSharedPointer<DGSCurve> curve = scan().dgsCurveList.curveForEdit(0)->curve.dynamicCast<DGSCurve>();
        ASSERT_TRUE(curve);
        curve->computeMainCurve();
    });
    // Starts from point 0 so that the selection has to move; the check that the reference index is
    // above 0 keeps an unchanged selection from passing.
    dgs->setCurrentPoint(0);
    dgs->timerTrySettingPointTo90();
    Transaction guard;
    const QSharedPointer<DGSCurve> curve = scan().dgsCurveList.sizingCurve(0).dynamicCast<DGSCurve>();
    ASSERT_TRUE(curve);
    ASSERT_FALSE(curve->points.isEmpty());
    EXPECT_GT(curve->referencePointIndex(), 0);
    EXPECT_EQ(dgs->currentPoint(), curve->referencePointIndex());
}

// The reflector size the DGS cursor's reading shows: a size while its gate holds an echo, "--" when no echo is found,
// as the echo's level in dB reads then.
TEST_F(HCurveCursorDGSTest, theReflectorSizeReadsNoValueWhenTheGateFindsNoEcho)
{
    HCurveCursorDGS* dgs = calibrating();
    ASSERT_NE(dgs, nullptr);
    setGain(40.0);
    // The reference echo has to be accepted first, since both readings are relative to it.
    gateWithPeak(peakSample(), 90.0);
    dgs->timerTrySettingPointTo90();
    ASSERT_EQ(status(), int(enums::CalibrationStatus::PARTIAL)) << "the reference echo is accepted at once";
    const auto readings = [&] {
        Transaction guard;
        config::File::MeasurementsPool& pool = open.file->measurementsPool();
        QStringList texts;
        for (const char* name : {"DGS1peakErs", "DGS1peakAmpRefDb"}) {
            // A reading absent from the pool gives "missing", which differs from "--", so it
            // cannot pass for a reading without a value.
            auto* leaf = dynamic_cast<param::Leaf*>(pool.findChild(QLatin1String(name)));
            texts << (leaf ? leaf->contentsString() : QStringLiteral("missing"));
        }
        return texts;
    };
    const auto publish = [&](bool found, double amplitude) {
        dgs->setPeakUT(false, found, nullptr, found ? peakSample() : 0, 0, 0, 0, amplitude, amplitude);
        dgs->updatePeakFlankPos();
        settle();
    };

    // 45 % is half the 90 % reference, about 6 dB below it.
    publish(true, 45.0);
    QString size;
    {
        Transaction guard;
        auto& gate = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(dgs->name()));
        ASSERT_TRUE(gate.peak.ers.isValid()) << "an echo at half the reference has a reflector size";
        size = gate.peak.ers.uiLeaf()->contentsString();
    }
    EXPECT_EQ(readings(), QStringList({size, readings().at(1)}));
    EXPECT_NE(readings().at(0), QStringLiteral("--"));
    EXPECT_NE(readings().at(1), QStringLiteral("--"));

    // Published after a valid echo, so the readings have to drop the values they just showed.
    publish(false, 0.0);
    EXPECT_EQ(readings(), QStringList({QStringLiteral("--"), QStringLiteral("--")}));
}
