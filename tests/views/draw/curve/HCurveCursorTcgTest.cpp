/*
 * Checks the TCG curve cursor from both sides: what it draws and where, and how keys, a drag, a
 * deletion and the gate-driven gain procedure change the stored curve. The fixture puts the scan
 * into a known state, adds the cursor through the view's cursor manager and reads the points back
 * from the scan's curve list. Scan values change inside commit(), and the view is settled or the
 * cursor refreshed before its geometry is read. In the gain procedure the first try comes from
 * addPointFromGate(), the later ones from timerTryAddPoint(), called by hand so that no case waits
 * for the timer.
 */
#include "views/draw/curve/HCurveCursorTcg.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/TCGCurveList.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/curve/CurveCursorTestKit.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;
using Point = Curve::Point;
using Mode = enums::wizard::TcgWizardType;
using Params = config::wizard::tcg::common::Params;

namespace {

// The helpers read and write the curve at index 0 of the list. That is also the curve the cursor
// edits in these cases, so whatever the cursor changes shows up in points().
class HCurveCursorTcgTest : public CurveCursorTest
{
protected:
    HCurveCursorTcgTest()
    {
        // The TCG must be active before a cursor is added, as the manager refuses one otherwise.
        // Manual mode follows because the other two modes tried below take nothing from the keys.
        commit([&] {
            scan().startPath.setValue(datatype::TravelLength(0));
            scan().rangePath.setValue(datatype::TravelLength(150));
            scan().tcg.active.setValue(BaseType<bool>(true));
        });
        setMode(Mode::MANUAL);
    }
    void setMode(Mode::E mode)
    {
        commit([&] { scan().tcg.wizardType.setValue(Params::WizardTypeValue(mode)); });
    }

    // Adds to whatever the curve already holds. A case that wants exactly these points on a curve
    // in use has to call clearPoints() first.
    void setCurve(const QList<Point>& points)
    {
        commit([&] {
            config::TCGCurveList& list = scan().tcgCurveList;
            list.update();
            const QSharedPointer<CurveProxy> entry = list.curveForEdit(0);
            for (const Point& p : points)
                entry->curve->addPoint(p.path, p.sample, p.amplitude);
        });
    }

    // Returns the points by value, so a list taken before an action can be compared with one taken
    // after it. Without a curve at index 0 the list is empty.
    QList<Point> points()
    {
        Transaction guard;
        config::TCGCurveList& list = scan().tcgCurveList;
        return list.hasCurve(0) ? list.sizingCurve(0)->points : QList<Point>();
    }

    // Shows the view at 600 by 200 before adding the cursor, so that pixel positions can be worked
    // out. The result is null when the manager refuses the cursor, so callers assert it first.
    HCurveCursorTcg* shownTcg()
    {
        showStill(600, 200);
        const QString name = view.cursorManager().addTcgCursor();
        settle();
        return cursorNamed<HCurveCursorTcg>(name);
    }

    // Enough for cases that look only at stored points and at the state of the procedure, where no
    // pixel position is needed.
    HCurveCursorTcg* unshownTcg() { return cursorNamed<HCurveCursorTcg>(view.cursorManager().addTcgCursor()); }

    void setReference(double percent)
    {
        commit([&] { scan().refAmplitude.setValue(datatype::Amplitude(percent)); });
    }

    double frameTimeUs()
    {
        Transaction guard;
        return double(open.file->config().inspection().frameAcqDuration.get().value());
    }

    // Counts exact matches only: alpha is forced to opaque and a blended edge pixel does not
    // count. The area is clipped to the image, so a square around a point at the border reads no
    // pixel outside it.
    static int countOf(const QImage& image, QRgb colour, const QRect& area)
    {
        int n = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                n += image.pixel(x, y) == (0xFF000000u | colour) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(HCurveCursorTcgTest, isAddedOnlyWhileTheTcgIsActive)
{
    commit([&] { scan().tcg.active.setValue(BaseType<bool>(false)); });
    {
        LogCapture log;
        EXPECT_EQ(shownTcg(), nullptr);
        const std::string text = log.take();
        const auto line = text.find("Adding TCG cursor cancelled, TCG not active.");
        ASSERT_NE(line, std::string::npos);
        // The level word must open the very line that holds the message. When that is the first
        // line, rfind('\n') gives npos, and npos + 1 wraps to 0, the start of the text.
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    commit([&] { scan().tcg.active.setValue(BaseType<bool>(true)); });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    EXPECT_EQ(tcg->cursorType(), int(enums::CursorType::TCG_CURSOR));
    // A second request while the first cursor is there yields no name, so a view holds one TCG
    // cursor.
    EXPECT_TRUE(view.cursorManager().addTcgCursor().isEmpty());
}

TEST_F(HCurveCursorTcgTest, theCurveIsDrawnInCyanAndItsGainScaleWidensButNeverNarrows)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    ASSERT_GE(points().size(), 2);
    QImage image = drawn(tcg);
    // The largest gain given is 3 dB and the half range becomes 4, so the axis runs from -4 to +4
    // dB.
    EXPECT_DOUBLE_EQ(tcg->gainHalfRange(), 4.0);
    ASSERT_FALSE(tcg->pointPixels().isEmpty());
    const QPoint p = tcg->pointPixels().last();
    EXPECT_GT(countOf(image, HCurveCursorTcg::curveColor, QRect(p.x() - 1, p.y() - 1, 3, 3)), 0);
    // The gain axis maps -range to amplitude 0 and +range to full scale.
    const int y = int((points().last().amplitude + 4.0) * 16376 / 8.0);
    // With a half range of 4, a gain of 3 dB lands at (3 + 4) * 16376 / 8 = 14329, and 0 dB in the
    // middle at 8188.
    EXPECT_EQ(p.y(), view.dataToScreen(y, points().last().sample, false).y());
    const struct
    {
        double gain;
        double range;
    } cases[] = {{5.0, 8.0}, {13.0, 16.0}, {0.0, 16.0}};
    // The order of the rows matters because one cursor runs through them all: 5 dB widens 4 to 8,
    // 13 dB widens 8 to 16, and the flat 0 dB curve must then still find 16.
    for (const auto& c : cases) {
        commit([&] { scan().tcgCurveList.curveForEdit(0)->curve->clearPoints(); });
        setCurve({{0, 0, c.gain}, {10, 200, c.gain}});
        settle();
        tcg->setPosFromData();
        EXPECT_DOUBLE_EQ(tcg->gainHalfRange(), c.range) << c.gain;
    }
}

TEST_F(HCurveCursorTcgTest, inCalibrationTheReferenceBandIsDrawnInGreenWithItsNegativesWhenUnrectified)
{
    setCurve({{0, 0, 0}, {10, 200, 2}});
    commit([&] {
        scan().refAmplitude.setValue(datatype::Amplitude(60.0));
        scan().tcg.refTolerance.setValue(scan().tcg.refTolerance.get());
    });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    const struct
    {
        enums::Scan::SignalRectification::E rectification;
        int lines;
    } cases[] = {{enums::Scan::SignalRectification::NONE, 6}, {enums::Scan::SignalRectification::FULL, 3}};
    // Without rectification the signal has negative values too, so the three lines of the band
    // appear again mirrored: 6 in all. Full rectification leaves 3. The lines are computed even
    // outside calibration; only their drawing depends on it.
    for (const auto& c : cases) {
        commit([&] { scan().signalRectification.setValue(config::Scan::SignalRectificationValue(c.rectification)); });
        settle();
        tcg->setPosFromData();
        EXPECT_EQ(tcg->referenceLines().size(), c.lines);
    }
    // Outside calibration no band is drawn.
    QImage image = drawn(tcg);
    const QLine r = tcg->referenceLines().first();
    // Three rows around the first line, so that the colour is found even when the pen lands one
    // row off. The same strip is counted before and after calibration is switched on.
    const QRect band(0, r.y1() - 1, image.width(), 3);
    EXPECT_EQ(countOf(image, HCurveCursorTcg::referenceColor, band), 0);
    setInCalibration(true);
    image = drawn(tcg);
    // A reference of 60 % is 0.6 * 16376 = 9825.6, cut to 9825 before it is turned into a screen
    // row.
    EXPECT_EQ(r.y1(), view.dataToScreen(int(60.0 / 100.0 * 16376), 0, false).y());
    EXPECT_GT(countOf(image, HCurveCursorTcg::referenceColor, band), image.width() / 4);
    // Dashed: the reference line has gaps.
    EXPECT_LT(countOf(image, HCurveCursorTcg::referenceColor, QRect(0, r.y1(), image.width(), 1)), image.width() - 10);
}

TEST_F(HCurveCursorTcgTest, hiddenItShowsOnlyItsNameAtTheTopRight)
{
    commit([&] { scan().tcg.hidden.setValue(BaseType<bool>(true)); });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    const QImage image = drawn(tcg);
    const int w = image.width();
    const QRect name(w - 45, 25, 45, 16);
    EXPECT_GT(countOf(image, HCurveCursorTcg::curveColor, name), 0);
    // Equal counts for the whole image and for the name's rectangle mean that no curve pixel lies
    // anywhere else.
    EXPECT_EQ(countOf(image, HCurveCursorTcg::curveColor, image.rect()),
              countOf(image, HCurveCursorTcg::curveColor, name));
}

TEST_F(HCurveCursorTcgTest, keysMoveTheSelectedPointOnlyInManualModeInCalibration)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->setPosFromData();
    const QList<Point> before = points();
    ASSERT_EQ(before.size(), 3);
    tcg->setCurrentPoint(2);
    // The second argument picks the direction: 2 changes the gain, where one step is 0.1 dB
    // downwards, and 1 changes the sample. Before calibration the same call must leave the point
    // as it was.
    tcg->moveByStep(1, 2);
    EXPECT_DOUBLE_EQ(points().at(2).amplitude, before.at(2).amplitude) << "outside calibration";
    setInCalibration(true);
    tcg->setCurrentPoint(2);
    tcg->moveByStep(1, 2);
    EXPECT_NEAR(points().at(2).amplitude, before.at(2).amplitude - 0.1, 1e-9);
    tcg->moveByStep(-10, 1);
    EXPECT_LT(points().at(2).sample, before.at(2).sample);
    // The other modes take nothing from the keys; a change of mode may rebuild the curve, which is given again.
    for (Mode::E mode : {Mode::AUTOMATED, Mode::CONSTANT_DB}) {
        setMode(mode);
        if (points().size() < 3)
            setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
        settle();
        tcg->setPosFromData();
        const QList<Point> now = points();
        ASSERT_GE(now.size(), 3) << mode;
        // A valid point is selected before the steps, so that an unchanged curve is due to the
        // mode and not to a missing selection.
        tcg->setCurrentPoint(2);
        tcg->moveByStep(1, 2);
        tcg->moveByStep(5, 1);
        const QList<Point> after = points();
        ASSERT_EQ(after.size(), now.size()) << mode;
        for (int i = 0; i < now.size(); ++i) {
            EXPECT_DOUBLE_EQ(after.at(i).amplitude, now.at(i).amplitude) << mode << " " << i;
            EXPECT_EQ(after.at(i).sample, now.at(i).sample) << mode << " " << i;
        }
    }
}

TEST_F(HCurveCursorTcgTest, deleteRemovesTheSelectedPointAndSelectsTheOneBefore)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 400, 3}, {30, 600, 4}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    setInCalibration(true);
    tcg->setPosFromData();
    ASSERT_EQ(points().size(), 4);
    tcg->setCurrentPoint(2);
    // Deletion goes through the manager here, which must hand it to the selected point and keep
    // the cursor itself. Of four points three remain, and the selection moves from 2 to 1.
    view.cursorManager().deleteCurrentCursor();
    EXPECT_EQ(points().size(), 3);
    EXPECT_EQ(tcg->currentPoint(), 1);
    EXPECT_EQ(view.cursorManager().currentCursor(), tcg);
    // The start point stays, as the curve keeps it; the selection wraps to the last point.
    tcg->setCurrentPoint(0);
    tcg->removeCurrentPoint();
    EXPECT_EQ(points().size(), 3);
    EXPECT_EQ(tcg->currentPoint(), tcg->pointPixels().size() - 1);
}

TEST_F(HCurveCursorTcgTest, theRetryPeriodIsTwiceTheFrameTimeWithAFloorOf200Ms)
{
    // The rows fit twice the frame time in milliseconds plus 10, but at least 200: 95000 us gives
    // 190 + 10 = 200, just at the floor, 96000 us gives 202 and 400000 us gives 810.
    const struct
    {
        double us;
        int ms;
    } cases[] = {{20000, 200}, {0, 200}, {95000, 200}, {96000, 202}, {400000, 810}};
    for (const auto& c : cases)
        EXPECT_EQ(HCurveCursorTcg::retryPeriodMs(c.us), c.ms) << c.us;
}

TEST_F(HCurveCursorTcgTest, aPointFromTheGateOnAnEmptyCurveGetsTwoPointsAtTheGainThatReachesTheReference)
{
    setReference(80.0);
    HCurveCursorTcg* tcg = unshownTcg();
    ASSERT_NE(tcg, nullptr);
    session::Gate& gate = gateWithPeak(300, 40.0);
    tcg->addPointFromGate(&gate);
    // Going from 40 % to 80 % doubles the echo, which takes 20 * log10(2), about 6.02 dB. The
    // tolerance of 0.05 leaves room for a stored gain in tenths, here 6.0.
    const double g1 = 20.0 * std::log10(80.0 / 40.0);
    const QList<Point> after = points();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).sample, 0);
    EXPECT_EQ(after.at(1).sample, 300);
    EXPECT_NEAR(after.at(0).amplitude, g1, 0.05);
    EXPECT_NEAR(after.at(1).amplitude, g1, 0.05);
    EXPECT_EQ(tcg->currentPoint(), 1);
    EXPECT_EQ(tcg->attempt(), 1u);
    EXPECT_TRUE(tcg->isRetryPending());
    EXPECT_EQ(tcg->retryInterval(), HCurveCursorTcg::retryPeriodMs(frameTimeUs()));
    // No peak: nothing at all.
    commit([&] { scan().tcgCurveList.clear(); });
    session::Gate& none = gateWithPeak(300, 40.0, false);
    HCurveCursorTcg* other = tcg;
    other->addPointFromGate(&none);
    EXPECT_TRUE(points().isEmpty());
}

TEST_F(HCurveCursorTcgTest, theProcedureTriesAtMostThreeGainsAndStepsTowardTheReference)
{
    setReference(80.0);
    setCurve({{0, 0, 0}, {10, 200, 0}, {20, 600, 0}});
    HCurveCursorTcg* tcg = unshownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->addPointFromGate(&gateWithPeak(400, 40.0));
    const double g1 = 20.0 * std::log10(2.0);
    const int index = tcg->currentPoint();
    ASSERT_GE(index, 0);
    ASSERT_EQ(points().at(index).sample, 400);
    EXPECT_NEAR(points().at(index).amplitude, g1, 0.05);
    // The echo rose to 70 % with 6 dB: the next gain extrapolates the measured slope.
    gateWithPeak(400, 70.0);
    tcg->timerTryAddPoint();
    // Worked through: the echo rose by 4.86 dB for 6.02 dB of gain, a slope of about 0.81. From 70
    // % to 80 % another 1.16 dB is missing, so the second gain is near 6.02 + 0.81 * 1.16 = 6.96
    // dB.
    const double slope = 20.0 * std::log10(70.0 / 40.0) / g1;
    const double g2 = g1 + slope * 20.0 * std::log10(80.0 / 70.0);
    EXPECT_EQ(tcg->attempt(), 2u);
    EXPECT_TRUE(tcg->isRetryPending());
    EXPECT_EQ(points().size(), 4) << "the later tries move the same point";
    EXPECT_NEAR(points().at(index).amplitude, g2, 0.05);
    // Past the reference: the slope measured between the last two tries brings it back.
    gateWithPeak(400, 85.0);
    tcg->timerTryAddPoint();
    EXPECT_EQ(tcg->attempt(), 3u);
    EXPECT_FALSE(tcg->isRetryPending()) << "no timer after the third try";
    const double third = points().at(index).amplitude;
    // From 70 % to 85 % the echo rose 1.69 dB for about 0.94 dB of gain, a slope of 1.8. The 0.53
    // dB above the reference then take the gain back to about 6.01 dB.
    EXPECT_NEAR(third, g2 + (20.0 * std::log10(85.0 / 70.0) / (g2 - g1)) * 20.0 * std::log10(80.0 / 85.0), 0.05);
    tcg->timerTryAddPoint();
    EXPECT_DOUBLE_EQ(points().at(index).amplitude, third) << "three tries at most";
}

TEST_F(HCurveCursorTcgTest, anEchoMovingAwayFromTheReferenceStepsTheGainBackByATenth)
{
    setReference(80.0);
    setCurve({{0, 0, 0}, {10, 200, 0}, {20, 600, 0}});
    HCurveCursorTcg* tcg = unshownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->addPointFromGate(&gateWithPeak(400, 90.0));
    const int index = tcg->currentPoint();
    const double g1 = points().at(index).amplitude;
    EXPECT_NEAR(g1, -1.0, 1e-9) << "20 log10(80 / 90), in tenths";
    // Less gain, yet the echo rose further above the reference.
    gateWithPeak(400, 95.0);
    tcg->timerTryAddPoint();
    EXPECT_EQ(tcg->attempt(), 2u);
    // Extrapolating would not help when the echo moves against the gain, so the step is a fixed
    // 0.1 dB in the direction already taken: from -1.0 to -1.1.
    EXPECT_NEAR(points().at(index).amplitude, -1.1, 1e-9);
}

TEST_F(HCurveCursorTcgTest, theProcedureStopsWhenTheEchoDoesNotChangeOrVanishes)
{
    setReference(80.0);
    setCurve({{0, 0, 0}, {10, 200, 0}, {20, 600, 0}});
    HCurveCursorTcg* tcg = unshownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->addPointFromGate(&gateWithPeak(400, 40.0));
    const int index = tcg->currentPoint();
    const double first = points().at(index).amplitude;
    gateWithPeak(400, 40.0);
    tcg->timerTryAddPoint();
    // The attempt count stays at 1 because the gain of a second try is not applied. An unchanged
    // echo has no slope to extrapolate from.
    EXPECT_EQ(tcg->attempt(), 1u) << "an unchanged echo ends it";
    EXPECT_DOUBLE_EQ(points().at(index).amplitude, first);
    // An echo gone to zero would ask for an infinite gain: the point keeps the last good one.
    tcg->addPointFromGate(&gateWithPeak(400, 40.0));
    const double restarted = points().at(index).amplitude;
    EXPECT_NEAR(restarted, 2.0 * first, 0.1) << "a new run starts from the gain the point has";
    gateWithPeak(400, 0.0);
    tcg->timerTryAddPoint();
    EXPECT_EQ(tcg->attempt(), 1u);
    EXPECT_DOUBLE_EQ(points().at(index).amplitude, restarted);
    // A zero echo or a zero reference at the start gives nothing to try.
    const QList<Point> before = points();
    // Sample 500 has no point yet, so a run that started wrongly would show as an extra point in
    // the count below.
    tcg->addPointFromGate(&gateWithPeak(500, 0.0));
    setReference(0.0);
    settle();
    tcg->addPointFromGate(&gateWithPeak(500, 40.0));
    const QList<Point> after = points();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(std::isfinite(after.at(i).amplitude)) << i;
        EXPECT_EQ(after.at(i).sample, before.at(i).sample) << i;
    }
}

TEST_F(HCurveCursorTcgTest, appendClearAndTakeForEditChangeTheShownLawsCurve)
{
    HCurveCursorTcg* tcg = unshownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->appendPoint();
    QList<Point> now = points();
    ASSERT_EQ(now.size(), 2) << "an empty curve gets its start point first";
    EXPECT_EQ(now.at(0).sample, 0);
    EXPECT_GT(now.at(1).sample, 0);
    EXPECT_EQ(tcg->currentPoint(), 1);
    // Twenty more calls go well beyond the 15 points a curve may hold, so the last of them meet a
    // full curve and leave nothing selected.
    for (int i = 0; i < 20; ++i)
        tcg->appendPoint();
    EXPECT_LE(points().size(), 15);
    EXPECT_EQ(tcg->currentPoint(), -1) << "a full curve takes no more";
    // Clearing needs an editable curve: manual mode in calibration.
    tcg->clearCurve();
    // Outside calibration clearCurve() must change nothing; the same call empties the curve once
    // calibration is on.
    EXPECT_FALSE(points().isEmpty());
    setInCalibration(true);
    tcg->clearCurve();
    EXPECT_TRUE(points().isEmpty());
    // Taking the curve for edit gives the law an entry of its own.
    quint64 stamp = 0;
    {
        Transaction guard;
        // The stamp is read in a transaction of its own that ends before the curve is taken, so
        // the later value can be compared with it.
        stamp = scan().tcgCurveList.lastModified(false, false);
    }
    tcg->takeCurveForEdit();
    Transaction guard;
    const QSharedPointer<CurveProxy> entry = scan().tcgCurveList.curve(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->interpolated, 0);
    EXPECT_GT(scan().tcgCurveList.lastModified(false, false), stamp);
}

TEST_F(HCurveCursorTcgTest, aDragTakesTheSampleToTheMouseAndWalksTheGainTowardIt)
{
    setCurve({{0, 0, 0}, {10, 200, 0}, {20, 600, 0}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    setInCalibration(true);
    tcg->setPosFromData();
    // The device's profile may end in one more point past the last.
    ASSERT_GE(tcg->pointPixels().size(), 3);
    const QPoint at = tcg->pointPixels().at(1);
    // To the pixel of sample 300, above the point: the gain rises by 0.2 dB.
    const QPoint target = view.dataToScreen(16376, 300, false);
    tcg->mouseMoveTo(11, target.x(), target.y(), 1);
    QList<Point> now = points();
    EXPECT_NEAR(now.at(1).sample, 300, 2);
    EXPECT_EQ(tcg->currentPoint(), 1);
    ASSERT_NE(target.y(), at.y());
    // Screen rows grow downwards, so a smaller y means the mouse is above the point and the gain
    // goes up. The drag moves the gain by one 0.2 dB step, not all the way to the mouse, while the
    // sample jumps there at once.
    const double step = target.y() < at.y() ? 0.2 : -0.2;
    EXPECT_NEAR(now.at(1).amplitude, step, 1e-9);
    // A view whose axes are neither time nor amplitude moves nothing and says so.
    *view.cursorManager().axisFrame() =
        cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), false, false, false);
    LogCapture log;
    tcg->mouseMoveTo(11, at.x(), at.y(), 1);
    const std::string text = log.take();
    const auto line = text.find("tcg curve axis are neither Metal Path or Amplitude. Vertical is Z, Horizontal is X");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_EQ(text.rfind("ERROR ", line), text.rfind('\n', line) + 1);
    EXPECT_EQ(points().at(1).sample, now.at(1).sample);
}
