/*
 * Tests the DAC cursor of an A-scan view: its creation, point selection, drawing, peak and
 * interface search, calibration edits and measurement readings. The fixture commits scan settings
 * and curve points into an open test file, adds the cursor through the view's cursor manager, then
 * compares the cursor's results with values computed from the same sizing curve. Echoes come in
 * one of two ways: as hand-built slices passed to calculatePeaks, or as a peak placed on a gate
 * before addPointFromReferenceGate. Settings go in through commit, parameters are mostly read back
 * under a Transaction, and settle comes before checks that depend on the view having caught up.
 */
#include "views/draw/curve/HCurveCursorDac.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DACCurveList.h"
#include "config/curve/SizingCurve.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "datasource/slice/SliceList.h"
#include "param/model/Prefs.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "ptwutils/lib/MessageQueue.h"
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

namespace {

// Gives each test an open file with known part and scan settings and an active DAC without
// sub-levels. Tests that need sub-levels call setDac again or start from shownWithCurve.
class HCurveCursorDacTest : public CurveCursorTest
{
protected:
    HCurveCursorDacTest()
    {
        commit([&] {
            config::Config& config = open.file->config();
            // Both wave velocities get the same value, so the sound path does not depend on which
            // wave type the scan uses.
            config.part().longWaveVelocity.setValue(datatype::Velocity(5.92));
            config.part().shearWaveVelocity.setValue(datatype::Velocity(5.92));
            scan().startPath.setValue(datatype::TravelLength(0));
            scan().rangePath.setValue(datatype::TravelLength(150));
        });
        setDac(true, 0);
    }
    // Selects DAC rather than TCG with full rectification, then switches it on or off. The number
    // of sub-levels is left untouched when active is false, so setDac(false, 0) does not clear a
    // count set earlier.
    void setDac(bool active, int levels)
    {
        commit([&] {
            scan().dacOrTcgSelection.setValue(config::Scan::CurveTypeValue(enums::Scan::CurveType::DAC));
            scan().signalRectification.setValue(
                config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::FULL));
            scan().dacActive.setValue(BaseType<bool>(active));
        });
        // The level count goes into a second commit, made once the DAC is already active.
        if (active)
            commit([&] { scan().dacNbrSubdac.setValue(BaseType<unsigned>(unsigned(levels))); });
    }

    // Gives focal law 0 a curve with these points.
    void setCurve(const QList<Point>& points)
    {
        // Points are added to whatever law 0 already holds. A test that wants a fresh curve must
        // empty the list first, as the loop over curve shapes does.
        commit([&] {
            config::DACCurveList& list = scan().dacCurveList;
            // The scan's changes are taken in first, so that they do not reset the curve later.
            list.update();
            // curveForEdit supplies the entry even for a focal law that had no curve so far, so
            // the same call serves the first and later additions.
            const QSharedPointer<CurveProxy> entry = list.curveForEdit(0);
            for (const Point& p : points)
                entry->curve->addPoint(p.path, p.sample, p.amplitude);
        });
    }

    int samples()
    {
        Transaction guard;
        return int(scan().bucketsPerBeam.get().value());
    }

    // Returns null when the manager refuses the cursor: the name is then empty and no cursor
    // matches it. Callers therefore assert on the pointer before using it.
    HCurveCursorDac* addDac()
    {
        const QString name = view.cursorManager().addDacCursor();
        return cursorNamed<HCurveCursorDac>(name);
    }

    // Two sub-levels, the curve on focal law 0, the A-scan shown with its DAC cursor.
    HCurveCursorDac* shownWithCurve(const QList<Point>& points)
    {
        // Levels and curve are committed before the view is shown and the cursor added, so the
        // cursor finds its data from the start. The closing settle lets pending updates run before
        // a test paints or searches.
        setDac(true, 2);
        setCurve(points);
        showStill(600, 200);
        HCurveCursorDac* dac = addDac();
        settle();
        return dac;
    }

    QSharedPointer<SizingCurve> curve()
    {
        // The guard ends with this function while the shared pointer lives on, so callers open a
        // Transaction of their own when they read values from the curve. The result is null if law
        // 0 has no sizing curve.
        Transaction guard;
        return scan().dacCurveList.sizingCurve(0).dynamicCast<SizingCurve>();
    }

    int pointCount()
    {
        Transaction guard;
        // hasCurve is asked first, so that a law without a curve counts as 0 points instead of
        // being dereferenced.
        return scan().dacCurveList.hasCurve(0) ? scan().dacCurveList.sizingCurve(0)->points.size() : 0;
    }

    void setGains(double gain, double gainRef)
    {
        // Both gains change in one commit, so no state is seen in which just one of them has
        // moved. Adding a point compares the two and rescales the curves when they differ.
        commit([&] {
            scan().gain.setValue(datatype::Gain(gain));
            scan().gainRef.setValue(datatype::Gain(gainRef));
        });
    }

    QString shortNameOf(HViewCursor* cursor)
    {
        Transaction guard;
        // The short name is the prefix of the cursor's readings in the measurement pool, for
        // example this name followed by "flankAmp".
        return session::test::sessionOf(*open.file).cursorByName(cursor->name())->shortName.get().value();
    }

    // The reading of that name in the file's measurement pool, or null.
    param::Leaf* reading(const QString& name)
    {
        return dynamic_cast<param::Leaf*>(open.file->measurementsPool().findChild(name));
    }

    // The sample units of a main-curve percentage at a sample, as the A-scan draws it.
    static int units(double percent) { return int(percent * 16376 * 0.01); }
};

} // namespace

// A refused cursor is shown by an empty name and a log line, and a second request in the same view
// is refused as well. The session must hold a Gate under the cursor's name, because the peak and
// flank values are kept there.
TEST_F(HCurveCursorDacTest, isAddedOnlyWhileTheDacIsActiveAndOncePerView)
{
    setDac(false, 0);
    {
        LogCapture log;
        EXPECT_EQ(addDac(), nullptr);
        const std::string text = log.take();
        const auto line = text.find("Adding DAC cursor cancelled, DAC not active.");
        ASSERT_NE(line, std::string::npos);
        // Checks that the message's own line begins with INFO. If it is the first line, rfind
        // finds no newline and returns npos, and npos + 1 wraps to 0, which is the start of the
        // text.
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    setDac(true, 2);
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    EXPECT_EQ(dac->cursorType(), int(enums::CursorType::DAC_CURSOR));
    EXPECT_TRUE(dac->isCurveCursor());
    EXPECT_TRUE(view.cursorManager().addDacCursor().isEmpty());
    Transaction guard;
    EXPECT_NE(dynamic_cast<session::Gate*>(session::test::sessionOf(*open.file).cursorByName(dac->name())), nullptr);
}

// With no points both directions leave the selection at -1. With three points, next from 2 gives 0
// and previous from 0 gives 2.
TEST_F(HCurveCursorDacTest, pointSelectionWrapsAroundAndEveryTogglePressSelectsTheNextPoint)
{
    showStill(600, 200);
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    dac->setPosFromData();
    dac->selectNextPoint();
    EXPECT_EQ(dac->currentPoint(), -1);
    dac->selectPreviousPoint();
    EXPECT_EQ(dac->currentPoint(), -1);
    setCurve({{10, 20, 80}, {30, 100, 60}, {50, 200, 40}});
    settle();
    // The markers are rebuilt from the curve here; the selection wraps at their number, so this
    // has to come before the first setCurrentPoint.
    dac->setPosFromData();
    ASSERT_EQ(dac->markerPoints().size(), 3);
    dac->setCurrentPoint(2);
    dac->selectNextPoint();
    EXPECT_EQ(dac->currentPoint(), 0);
    dac->selectPreviousPoint();
    EXPECT_EQ(dac->currentPoint(), 2);
    // Setting the toggle acts as a button press: it moves the selection on, here 2 to 0 and then 0
    // to 1, and the state reads back as false, so the next press works again.
    dac->setLastPointActive(true);
    EXPECT_EQ(dac->currentPoint(), 0);
    dac->setLastPointActive(true);
    EXPECT_EQ(dac->currentPoint(), 1);
    EXPECT_FALSE(dac->lastPointActive());
}

// Looks for the curve's colours at pixels computed independently from the sizing curve. Sample 210
// lies between the points at 20 and 400, so it tests the interpolated line and not a marker.
TEST_F(HCurveCursorDacTest, theCurveIsDrawnForTheShownBeamWithItsSubLevelsInTheirColours)
{
    HCurveCursorDac* dac = shownWithCurve({{10, 20, 80}, {50, 400, 40}});
    ASSERT_NE(dac, nullptr);
    const QSharedPointer<SizingCurve> c = curve();
    ASSERT_TRUE(c);
    // The refresh is requested explicitly so that the paint has something to clear; the check
    // after it shows that painting alone rebuilds the geometry.
    dac->needToRefresh();
    QImage image = drawn(dac);
    EXPECT_FALSE(dac->isRefreshNeeded()) << "a paint rebuilds the geometry";
    ASSERT_EQ(dac->subCurveCount(), 2);
    double levels[2];
    {
        Transaction guard;
        levels[0] = c->tolerance(0);
        levels[1] = c->tolerance(1);
    }
    ASSERT_NE(levels[0], levels[1]);
    // The colour follows the height of a level and not its index: the higher tolerance is red, the
    // lower yellow. The assertion before it rules out equal levels, for which this choice would
    // mean nothing.
    const int high = levels[0] > levels[1] ? 0 : 1;
    EXPECT_EQ(dac->subCurveColor(high), HCurveCursorSizing::red);
    EXPECT_EQ(dac->subCurveColor(1 - high), HCurveCursorSizing::yellow);
    // Each level lies where the A-scan puts its value at a sample between the points.
    const int s = 210;
    for (int level = 0; level < 2; ++level) {
        double v = 0.0;
        {
            Transaction guard;
            v = c->subCurveValue(level, s);
        }
        const QPoint p = view.dataToScreen(units(v), s, false);
        bool hit = false;
        // One pixel up or down is accepted, because rounding to the screen may differ by a row
        // between the line drawn and the point computed here.
        for (int dy = -1; dy <= 1; ++dy)
            hit = hit || image.pixel(p.x(), p.y() + dy) == (0xFF000000u | dac->subCurveColor(level));
        EXPECT_TRUE(hit) << level << " at " << p.x() << "," << p.y();
    }
    // The main curve is in the interface palette's background colour: drawn over white to be seen.
    image.fill(0xFFFFFFFFu);
    {
        QPainter painter(&image);
        // Draws a second time onto the whitened image, so a hit in the background colour must come
        // from this paint and not from what the image held before.
        dac->draw(&painter);
    }
    double main = 0.0;
    {
        Transaction guard;
        main = c->sampleValue(s);
    }
    const QPoint p = view.dataToScreen(units(main), s, false);
    const QRgb background = 0xFF000000u | param::Prefs::uiPaletteBackground();
    bool hit = false;
    for (int dy = -1; dy <= 1; ++dy)
        hit = hit || image.pixel(p.x(), p.y() + dy) == background;
    EXPECT_TRUE(hit);
    // The grabbed A-scan shows the same curve.
    const QImage grabbed = shown.grabbed();
    double v = 0.0;
    {
        Transaction guard;
        v = c->subCurveValue(high, s);
    }
    const QPoint q = view.dataToScreen(units(v), s, false);
    bool shownHit = false;
    // The alpha byte is masked off here, since the colour constant is compared without one. The
    // drawn image above was compared with full alpha instead.
    for (int dy = -1; dy <= 1; ++dy)
        shownHit = shownHit || (grabbed.pixel(q.x(), q.y() + dy) & 0xFFFFFFu) == HCurveCursorSizing::red;
    EXPECT_TRUE(shownHit);
}

// The curve and its levels exist and would be visible, so an image that is still opaque black at
// each pixel shows that the active flag alone suppresses the drawing.
TEST_F(HCurveCursorDacTest, anInactiveCursorDrawsNothing)
{
    HCurveCursorDac* dac = shownWithCurve({{10, 20, 80}, {50, 400, 40}});
    ASSERT_NE(dac, nullptr);
    dac->setActive(false);
    const QImage image = drawn(dac);
    for (int y = 0; y < image.height(); y += 1)
        for (int x = 0; x < image.width(); x += 1)
            ASSERT_EQ(image.pixel(x, y), 0xFF000000u) << x << "," << y;
}

// The peak is the sample with the highest ratio to the curve, the flank the place where the echo
// first rose above the lowest level. Samples 100, 300 and 301 carry 80, 90 and 90 % of a flat 50 %
// curve, so 300 wins and the first of two equal ratios is kept.
TEST_F(HCurveCursorDacTest, thePeakIsTheEchoStrongestAgainstTheCurveAndTheGateReadsInPercentOfIt)
{
    // A flat curve at 50 %: the ratios of equal samples are equal.
    HCurveCursorDac* dac = shownWithCurve({{10, 20, 50}, {50, 400, 50}});
    ASSERT_NE(dac, nullptr);
    const QSharedPointer<SizingCurve> c = curve();
    double main300 = 0.0;
    double lowest = 0.0;
    {
        Transaction guard;
        main300 = c->sampleValue(300);
        // The sub-curves are computed before their values are read. The lowest level at 299 must
        // lie under 30 %, or the 30 % sample placed there would not count as the start of the
        // echo.
        c->computeSubCurves();
        lowest = std::min(c->subCurveValue(0, 299), c->subCurveValue(1, 299));
        ASSERT_DOUBLE_EQ(c->sampleValue(100), main300);
    }
    ASSERT_NEAR(main300, 50.0, 1e-6);
    ASSERT_LT(lowest, 30.0);
    datasource::Slice slice = datasource::Slice::owning(quint32(samples()), 0);
    slice.setSample(100, qint16(units(main300) * 0.8));
    slice.setSample(299, qint16(units(30.0)));
    slice.setSample(300, qint16(units(main300) * 0.9));
    slice.setSample(301, qint16(units(main300) * 0.9));
    datasource::SliceList list;
    list.slices.append(slice);
    // The peak search runs for the call with 1 and 2; the same call with 2 and 2 finds the
    // interface sample instead and leaves the peak and flank records alone.
    dac->updatePeakFlankPos();
    dac->calculatePeaks(list, 1, 2);
    const PeakRecord peak = dac->peakRecord();
    ASSERT_TRUE(peak.found);
    EXPECT_EQ(peak.sample, 300);
    // The ratio is cut to a whole number before it is scaled. At 50 % the curve is 8188 units, the
    // echo 7369, and 7369 / 50 = 147.38 becomes 147; 147 * 200 / 32752 * 100 gives about 89.8 %,
    // hence the tolerance of 1.0 in the next check.
    const double q = std::trunc(double(qint16(units(main300) * 0.9)) / main300);
    EXPECT_NEAR(peak.refAmplitude, q * 200.0 / 32752.0 * 100.0, 1e-9);
    EXPECT_NEAR(peak.refAmplitude, 90.0, 1.0);
    // The plain amplitude skips the truncation: 32752 is twice 16376, so sample * 200 / 32752
    // undoes units() and 7369 reads as about 45 %.
    EXPECT_NEAR(peak.amplitude, qint16(units(main300) * 0.9) * 200.0 / 32752.0, 1e-9);
    const PeakRecord flank = dac->flankRecord();
    ASSERT_TRUE(flank.found);
    EXPECT_EQ(flank.sample, 299) << "where the echo rose above the lowest level";
    EXPECT_NEAR(dac->amplitudeRelativeToCurve(slice, 100, 0), 80.0, 1.0);
    // Another extractor leaves the records as they were.
    dac->updatePeakFlankPos();
    dac->calculatePeaks(datasource::SliceList{}, 1, 2);
    dac->calculatePeaks(list, 2, 2);
    EXPECT_FALSE(dac->isPeakPending());

    // A gate over the echo at 100 reads its reference in percent of the curve.
    const QString overEcho = view.cursorManager().addGateCursor(-1);
    HViewCursor* gate = view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(overEcho));
    ASSERT_NE(gate, nullptr);
    // The window from 90 to 110 keeps the stronger echo at 300 out, and the 10 % level lies well
    // under the 40 % echo at 100, so the gate must find that one.
    commit([&] {
        auto& g = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(overEcho));
        g.point[0u]->sampleLeaf().setValue(datatype::IntegerIndex(90));
        g.point[1u]->sampleLeaf().setValue(datatype::IntegerIndex(110));
        g.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(10.0));
        g.wasPositioned.storeDirectly(true);
    });
    gate->updatePeakFlankPos();
    gate->calculatePeaks(list, 1, 2);
    ASSERT_TRUE(gate->peakRecord().found);
    EXPECT_EQ(gate->peakRecord().sample, 100);
    EXPECT_NEAR(gate->peakRecord().refAmplitude, dac->amplitudeRelativeToCurve(slice, 100, 0), 1e-12);
    EXPECT_NEAR(gate->peakRecord().refAmplitude, 80.0, 1.0);
}

// Runs drawing, search and ratio over awkward curves and slices. A peak, if found, must lie inside
// the slice, and a ratio must be finite, also for samples before, between and past the data.
TEST_F(HCurveCursorDacTest, curvesOfAnyShapeAreDrawnAndSearchedWithinTheSliceAndTheCurve)
{
    setDac(true, 3);
    showStill(600, 200);
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    const struct
    {
        const char* what;
        QList<Point> points;
        int sliceSamples;
    } cases[] = {
        {"one point", {{10, 50, 60}}, 2000},
        {"points past the A-scan", {{10, 20, 80}, {100, 5000, 40}, {200, 9000, 20}}, 2000},
        {"a slice shorter than the curve", {{10, 20, 80}, {50, 1000, 40}}, 300},
        {"zero amplitudes", {{10, 20, 0}, {50, 400, 0}}, 2000},
        {"negative amplitudes", {{10, 20, -30}, {50, 400, -10}}, 2000},
        {"a point at sample 0 and one at the last", {{0, 0, 50}, {60, 1583, 50}}, 2000},
    };
    for (const auto& c : cases) {
        // setCurve adds to an existing curve, so the points of the previous case are cleared
        // first.
        commit([&] { scan().dacCurveList.clear(); });
        setCurve(c.points);
        settle();
        datasource::Slice slice = datasource::Slice::owning(quint32(c.sliceSamples), 0);
        // Each seventh sample gets a value; the modulo keeps them under 20000, inside the range of
        // qint16.
        for (quint32 s = 0; s < slice.count(); s += 7)
            slice.setSample(s, qint16(s * 13 % 20000));
        datasource::SliceList list;
        list.slices.append(slice);
        dac->setPosFromData();
        drawn(dac);
        dac->updatePeakFlankPos();
        dac->calculatePeaks(list, 1, 2);
        const PeakRecord peak = dac->peakRecord();
        if (peak.found) {
            EXPECT_LT(peak.sample, c.sliceSamples) << c.what;
            EXPECT_TRUE(std::isfinite(peak.refAmplitude)) << c.what;
        }
        for (int s : {-5, 0, 100, 1583, 5000, 9000}) {
            const double r = dac->amplitudeRelativeToCurve(slice, s, 0);
            EXPECT_TRUE(std::isfinite(r)) << c.what << " " << s;
            double main = 0.0;
            {
                Transaction guard;
                const QSharedPointer<SizingCurve> k = curve();
                main = k ? k->sampleValue(s) : 0.0;
            }
            // A curve at or below zero gives no usable ratio, so the result must be exactly 0
            // instead of a division by zero or a negative percentage.
            if (main <= 0.0)
                EXPECT_EQ(r, 0.0) << c.what << " " << s;
        }
    }
}

// The refusal is reported as an INFO line, and the curve keeps both points.
TEST_F(HCurveCursorDacTest, aStepIsRefusedWithTheSizingCurveMessage)
{
    setCurve({{10, 20, 80}, {50, 400, 40}});
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    LogCapture log;
    dac->moveByStep(1, 1);
    const std::string text = log.take();
    const auto line = text.find("Moving points of a sizing curve is not a permitted operation");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    EXPECT_EQ(pointCount(), 2);
}

// Deleting the current cursor removes the selected curve point in calibration and never the cursor
// itself. Outside calibration, or on a file opened for analysis, the curve stays as it is.
TEST_F(HCurveCursorDacTest, deleteRemovesTheSelectedPointInCalibrationOnly)
{
    showStill(600, 200);
    setCurve({{10, 20, 80}, {30, 100, 60}, {50, 200, 40}});
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    settle();
    dac->setPosFromData();
    // Outside calibration nothing goes, and the cursor stays.
    dac->setCurrentPoint(0);
    view.cursorManager().deleteCurrentCursor();
    EXPECT_EQ(pointCount(), 3);
    ASSERT_EQ(view.cursorManager().currentCursor(), dac);
    setInCalibration(true);
    // Removing point 0 of three leaves samples 100 and 200 and moves the selection to index 1, the
    // last one. Repeated deletes therefore work back from the end until the curve is empty, where
    // the selection rests at 0.
    dac->setCurrentPoint(0);
    view.cursorManager().deleteCurrentCursor();
    EXPECT_EQ(pointCount(), 2);
    EXPECT_EQ(dac->currentPoint(), 1) << "the new last point";
    {
        Transaction guard;
        EXPECT_EQ(curve()->points.first().sample, 100);
    }
    dac->removeCurrentPoint();
    EXPECT_EQ(pointCount(), 1);
    dac->removeCurrentPoint();
    EXPECT_EQ(pointCount(), 0);
    EXPECT_EQ(dac->currentPoint(), 0);
    EXPECT_EQ(view.cursorManager().currentCursor(), dac);
    // On a file opened for analysis nothing changes.
    setCurve({{10, 20, 80}, {30, 100, 60}});
    settle();
    dac->setPosFromData();
    // Calibration mode is still on from above, so it is the analysis flag by itself that keeps the
    // two points.
    commit([&] { open.file->config().analysis().setValue(BaseType<bool>(true)); });
    dac->setCurrentPoint(1);
    dac->removeCurrentPoint();
    EXPECT_EQ(pointCount(), 2);
}

// Calling calculatePeaks with 2 and 2 gives the first sample in the interface gate that reaches
// the threshold. If none does, or the slice ends before the gate, the result is the gate's end.
TEST_F(HCurveCursorDacTest, theInterfaceSampleIsWhereTheInterfaceGateFirstReachesItsThreshold)
{
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    commit([&] {
        scan().iftActive.setValue(BaseType<bool>(true));
        scan().iftGateStart.setValue(datatype::Lapse(1.0));
        scan().iftGateRange.setValue(datatype::Lapse(2.0));
        scan().iftGateThreshold.setValue(datatype::Amplitude(20.0));
    });
    int start = 0;
    int end = 0;
    {
        Transaction guard;
        const double rate =
            double(scan().acquisitionFreq.get().value()) / std::max(1u, unsigned(scan().subSampling.get().value()));
        // Turns the gate's microseconds into samples, rounded to the nearest. At 100 MHz without
        // sub-sampling, for instance, 1.0 gives 100 and a range of 2.0 gives 200 more, so the gate
        // ends at 300.
        start = int(1.0 / 1e6 * rate + 0.5);
        end = start + int(2.0 / 1e6 * rate + 0.5);
    }
    ASSERT_LT(start + 5, end);
    const struct
    {
        const char* what;
        int value;
        int sliceSamples;
        int want;
    } cases[] = {
        {"20 % is 3,275", 3275, end + 100, start + 3},
        {"one unit below", 3274, end + 100, end},
        {"the gate past the slice", 3275, end - 1, end},
    };
    for (const auto& c : cases) {
        datasource::Slice slice = datasource::Slice::owning(quint32(c.sliceSamples), 0);
        slice.setSample(quint32(start + 3), qint16(c.value));
        datasource::SliceList list;
        list.slices.append(slice);
        dac->calculatePeaks(list, 2, 2);
        EXPECT_EQ(dac->interfaceSample(), c.want) << c.what;
    }
    // Without interface triggering, or without slices, it is 0 and the refresh flag stays.
    dac->setPosFromData();
    // The flag must be clear before the calls below, or a refresh left over from earlier would
    // look like one they had asked for.
    ASSERT_FALSE(dac->isRefreshNeeded());
    dac->calculatePeaks(datasource::SliceList{}, 2, 2);
    EXPECT_EQ(dac->interfaceSample(), 0);
    EXPECT_FALSE(dac->isRefreshNeeded());
    commit([&] { scan().iftActive.setValue(BaseType<bool>(false)); });
    datasource::SliceList list;
    // The slice holds 20000 throughout, far above the 3275 threshold, so an interface search that
    // still ran would stop inside the gate and not return 0.
    list.slices.append(datasource::Slice::owning(quint32(end + 100), 20000));
    dac->setPosFromData();
    dac->calculatePeaks(list, 2, 2);
    EXPECT_EQ(dac->interfaceSample(), 0);
    EXPECT_FALSE(dac->isIftCulling());
    EXPECT_FALSE(dac->isRefreshNeeded());
}

// Each refusal must queue exactly one critical message and add no point. An amplitude of 0 is
// treated like a missing peak, and 100.1 is just over the 100 % display range.
TEST_F(HCurveCursorDacTest, aPointFromTheReferenceGateIsRefusedWithoutGatePeakOrBelowSaturation)
{
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    const QString refused = QStringLiteral("Unable to add DAC point, ");
    const RefusedRun cases[] = {
        {"no gate", false, true, 50.0, "no reference gate found."},
        {"no peak", true, false, 50.0, "no peak was detected in the reference gate."},
        {"a zero peak", true, true, 0.0, "no peak was detected in the reference gate."},
        {"past the display range", true, true, 100.1, "the peak signal is saturated."},
    };
    for (const auto& c : cases) {
        // The case without a gate has to come first: nothing in the loop removes a gate once
        // gateWithPeak has made it.
        if (c.gate)
            gateWithPeak(120, c.amplitude, c.found);
        session::test::MessageCatcher catcher;
        dac->addPointFromReferenceGate();
        settle();
        ASSERT_EQ(catcher.messages.size(), 1) << c.what;
        EXPECT_EQ(catcher.messages.first().text, refused + QLatin1String(c.message)) << c.what;
        EXPECT_EQ(catcher.messages.first().icon, int(gui::MessageQueue::Critical)) << c.what;
        EXPECT_EQ(pointCount(), 0) << c.what;
    }
}

TEST_F(HCurveCursorDacTest, aPointFromTheReferenceGateTakesThePeakUpToTheDisplayRangeAndItsMagnitude)
{
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    {
        Transaction guard;
        auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance());
        ASSERT_NE(prefs, nullptr);
        // The limit is asserted because the peak of 100.0 below is meant to sit exactly on it,
        // where it is still accepted.
        ASSERT_DOUBLE_EQ(prefs->aScanDisplayRange.maxAmplitude(), 100.0);
    }
    session::Gate& gate = gateWithPeak(120, 100.0);
    double path = 0.0;
    {
        Transaction guard;
        // The expected path is taken from the gate's raw peak before the point is added; the new
        // point must carry this same value.
        path = gate.rawPeak.metalPath();
    }
    session::test::MessageCatcher catcher;
    dac->addPointFromReferenceGate();
    settle();
    EXPECT_TRUE(catcher.messages.isEmpty());
    ASSERT_EQ(pointCount(), 1);
    {
        Transaction guard;
        const Point p = curve()->points.first();
        EXPECT_EQ(p.sample, 120);
        EXPECT_DOUBLE_EQ(p.amplitude, 100.0) << "the maximum itself is accepted";
        EXPECT_DOUBLE_EQ(p.path, path);
    }
    EXPECT_EQ(dac->currentPoint(), 0);
    // A negative peak of an unrectified signal adds its size.
    gateWithPeak(300, -40.0);
    dac->addPointFromReferenceGate();
    ASSERT_EQ(pointCount(), 2);
    Transaction guard;
    EXPECT_EQ(curve()->points.at(1).sample, 300);
    EXPECT_DOUBLE_EQ(curve()->points.at(1).amplitude, 40.0);
    EXPECT_EQ(dac->currentPoint(), 1);
}

// With splitting on, the part of the curve past a split is shown raised by the split step. A
// measured peak refers to the raised curve, so it is divided by that step before it is stored.
TEST_F(HCurveCursorDacTest, aPointAfterOneSplitIsStoredDividedByTheSplitStep)
{
    commit([&] { scan().dacSplit.setValue(BaseType<bool>(true)); });
    // Room for a 12 dB split above the gain.
    setGains(20.0, 20.0);
    setCurve({{10, 20, 80}, {50, 800, 5}});
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    int sample = -1;
    {
        Transaction guard;
        const QSharedPointer<SizingCurve> c = curve();
        c->computeSplits();
        ASSERT_FALSE(c->splits().isEmpty()) << "a curve falling below 20 % splits";
        // Ten samples past the first split; the next assertion makes sure that just one split step
        // applies there, as a second one would call for another divisor.
        sample = c->splits().first() + 10;
        ASSERT_DOUBLE_EQ(c->splitFactor(sample), SizingCurve::splitStep);
    }
    gateWithPeak(sample, 60.0);
    dac->addPointFromReferenceGate();
    Transaction guard;
    const QSharedPointer<SizingCurve> c = curve();
    const int index = c->indexForSample(sample);
    ASSERT_GE(index, 0);
    // The divisor is 10^(12/20), so a peak of 60 % is stored as about 15.07 %.
    EXPECT_DOUBLE_EQ(c->points.at(index).amplitude, 60.0 / 3.9810717055349722);
}

// Both the cursor's own search and the ratio used by gates must include the split factor. If it
// were left out, the 90 % echo would read about 358 %, which is 90 times 3.98.
TEST_F(HCurveCursorDacTest, pastASplitTheCursorFindsAndReadsAnEchoAgainstTheCurveAsItIsDrawn)
{
    commit([&] { scan().dacSplit.setValue(BaseType<bool>(true)); });
    setGains(20.0, 20.0);
    HCurveCursorDac* dac = shownWithCurve({{10, 20, 80}, {50, 800, 5}});
    ASSERT_NE(dac, nullptr);
    int sample = -1;
    double drawn = 0.0;
    {
        Transaction guard;
        const QSharedPointer<SizingCurve> c = curve();
        c->computeSplits();
        ASSERT_FALSE(c->splits().isEmpty());
        sample = c->splits().first() + 10;
        // 12 dB up: the curve is drawn 10^(12/20) times higher past the split.
        ASSERT_NEAR(c->splitFactor(sample), std::pow(10.0, 12.0 / 20.0), 1e-12);
        drawn = c->splitFactor(sample) * c->sampleValue(sample);
    }
    ASSERT_GT(drawn, 20.0);
    // Under 100 % the echo at 0.9 of the drawn curve stays within the display range and fits into
    // a qint16.
    ASSERT_LT(drawn, 100.0);
    // An echo at 90 % of the curve as drawn there, and one at 60 % of it before the split.
    datasource::Slice slice = datasource::Slice::owning(quint32(samples()), 0);
    slice.setSample(quint32(sample), qint16(units(0.9 * drawn)));
    slice.setSample(30, qint16(units(0.6 * curve()->sampleValue(30))));
    datasource::SliceList list;
    list.slices.append(slice);
    dac->updatePeakFlankPos();
    dac->calculatePeaks(list, 1, 2);
    const PeakRecord peak = dac->peakRecord();
    ASSERT_TRUE(peak.found);
    EXPECT_EQ(peak.sample, sample);
    EXPECT_NEAR(peak.refAmplitude, 90.0, 0.5);
    EXPECT_NEAR(peak.refAmplitude, dac->amplitudeRelativeToCurve(slice, sample, 0), 1e-9)
        << "the cursor's reading and a gate's over the same echo";
}

// Before a point is added, a difference between gain and reference gain is worked into the curves
// of all focal laws, and the reference gain then takes the value of the gain. The accepted
// calibration status must survive this.
TEST_F(HCurveCursorDacTest, aGainOffTheReferenceGainScalesEveryCurveFirstAndKeepsTheCalibration)
{
    setCurve({{10, 20, 50}, {50, 400, 20}});
    commit([&] {
        config::DACCurveList& list = scan().dacCurveList;
        const QSharedPointer<CurveProxy> entry = list.curveForEdit(1);
        entry->curve->addPoint(10, 20, 30);
    });
    setGains(30.0, 24.0);
    // The status is set after the gains and curves, so that adding the point is the one step left
    // that could change it.
    commit([&] { scan().dacCalStatus.setValue(config::CalibrationStatusValue(enums::CalibrationStatus::ACCEPTED)); });
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    gateWithPeak(200, 70.0);
    dac->addPointFromReferenceGate();
    // The gain is 30 - 24 = 6 dB above the reference, a factor of 10^(6/20), about 1.995. The old
    // points 50 and 20 become about 99.8 and 39.9, while the new 70 is added after the scaling and
    // stays 70.
    const double factor = std::pow(10.0, 0.3);
    Transaction guard;
    const QList<Point> law0 = scan().dacCurveList.sizingCurve(0)->points;
    ASSERT_EQ(law0.size(), 3);
    EXPECT_NEAR(law0.at(0).amplitude, 50.0 * factor, 1e-9);
    // The new point at sample 200 takes index 1, as points are kept in order between samples 20
    // and 400.
    EXPECT_NEAR(law0.at(1).amplitude, 70.0, 1e-9) << "the new point as measured";
    EXPECT_NEAR(law0.at(2).amplitude, 20.0 * factor, 1e-9);
    EXPECT_NEAR(scan().dacCurveList.sizingCurve(1)->points.at(0).amplitude, 30.0 * factor, 1e-9);
    EXPECT_DOUBLE_EQ(scan().gainRef.get().value(), 30.0);
    EXPECT_EQ(int(scan().dacCalStatus.get().value()), enums::CalibrationStatus::ACCEPTED);
}

// A difference of 1e-10 dB counts as equal. Scaling by it would move the 50 by about 6e-10, which
// the exact comparison at the end would notice.
TEST_F(HCurveCursorDacTest, aGainAtTheReferenceGainLeavesTheCurvesAsTheyAre)
{
    setCurve({{10, 20, 50}});
    setGains(30.0, 30.0 + 1e-10);
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    gateWithPeak(200, 70.0);
    dac->addPointFromReferenceGate();
    Transaction guard;
    ASSERT_EQ(pointCount(), 2);
    EXPECT_DOUBLE_EQ(curve()->points.at(0).amplitude, 50.0);
}

// The extra readings of a curve cursor must exist in the pool under the cursor's short name,
// follow the base readings in a fixed order, and show what the session's gate holds.
TEST_F(HCurveCursorDacTest, theFlankAndReferenceDbReadingsShowTheValuesOfTheCursorsGate)
{
    HCurveCursorDac* dac = shownWithCurve({{10, 20, 50}, {50, 400, 50}});
    ASSERT_NE(dac, nullptr);
    const QString s = shortNameOf(dac);
    const QString flank = QStringLiteral(" / ");
    const struct
    {
        const char* key;
        QString label;
    } readings[] = {
        {"flankAmp", flank + QStringLiteral("%")},
        {"flankDepthNonCorr", flank + QChar(0x21D3)},
        {"flankDepthCorr", flank + QChar(0x21D3) + QChar(0x22BB)},
        {"flankMP", flank + QChar(0x21D8)},
        {"flankSurface", flank + QChar(0x21D2)},
        {"refDb", QStringLiteral(" ^ dB")},
    };
    {
        Transaction guard;
        const QList<param::Param*> leaves = dac->measurementLeaves();
        int at = -1;
        for (const auto& r : readings) {
            param::Leaf* leaf = reading(s + QLatin1String(r.key));
            ASSERT_NE(leaf, nullptr) << r.key;
            EXPECT_EQ(leaf->uiNameShort(), s + r.label) << r.key;
            // indexOf gives -1 for a leaf that is not listed, and since at starts at -1 this fails
            // the check too, so presence and order are tested together.
            const int index = leaves.indexOf(leaf);
            EXPECT_GT(index, at) << r.key << " after the base readings, in order";
            at = index;
        }
    }
    // An echo at 90 % of the curve, risen above the lowest level one sample before.
    datasource::Slice slice = datasource::Slice::owning(quint32(samples()), 0);
    slice.setSample(299, qint16(units(30.0)));
    slice.setSample(300, qint16(units(45.0)));
    datasource::SliceList list;
    list.slices.append(slice);
    // The search fills the cursor's records first; updatePeakFlankPos and settle then follow,
    // since the readings below are taken from the session side and not from the cursor.
    dac->calculatePeaks(list, 1, 2);
    dac->updatePeakFlankPos();
    settle();
    Transaction guard;
    auto& gate = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(dac->name()));
    EXPECT_NEAR(reading(s + QStringLiteral("flankAmp"))->value().toDouble(), units(30.0) * 200.0 / 32752.0, 1e-9);
    // The metal path may have a separate leaf for display; the reading has to match that one if it
    // exists, and the plain leaf otherwise.
    EXPECT_DOUBLE_EQ(reading(s + QStringLiteral("flankMP"))->value().toDouble(),
                     gate.flank.metalPathLeaf().uiLeaf() ? gate.flank.metalPathLeaf().uiLeaf()->value().toDouble()
                                                         : gate.flank.metalPathLeaf().value().toDouble());
    EXPECT_GT(reading(s + QStringLiteral("flankMP"))->value().toDouble(), 0.0);
    const double percent = gate.peak.refAmplitude.get().value();
    EXPECT_NEAR(percent, 90.0, 1.0);
    // The reading is the ratio to the curve in decibels, with 0 dB on the curve itself; an echo at
    // about 89.8 % gives about -0.94 dB.
    EXPECT_NEAR(reading(s + QStringLiteral("refDb"))->value().toDouble(), 20.0 * std::log10(percent / 100.0), 1e-6);
}

// Swaps the session's gate for a plain cursor of the same name. Rebuilding the list must then log
// a warning and drop the flank and decibel readings, while the base readings remain.
TEST_F(HCurveCursorDacTest, aSessionCursorThatIsNotAGateGetsTheWarningAndNoCurveReadings)
{
    HCurveCursorDac* dac = addDac();
    ASSERT_NE(dac, nullptr);
    const QString s = shortNameOf(dac);
    commit([&] {
        session::Session& session = session::test::sessionOf(*open.file);
        session::Cursor* gate = session.cursorByName(dac->name());
        // The move properties and owner are copied before removeChild, as the gate must not be
        // used once it has left the list.
        const cursor::MoveProperties moves = gate->moveProperties();
        const QString owner = gate->ownerView.get().value();
        session.cursors.removeChild(gate);
        auto* plain =
            new session::Cursor(&session.cursors, dac->name(), -1, enums::CursorType::DAC_CURSOR, moves, owner);
        // The old short name is given to the new cursor, so its readings would appear under the
        // same keys as before and the null checks below look in the right place.
        plain->shortName.setValue(BaseType<QString>(s));
    });
    LogCapture log;
    dac->rebuildMeasurementList();
    const std::string text = log.take();
    const std::string warning =
        "- HCurveCursorSizing(): Can't access zor::session::Cursor, not accessible or already deleted";
    const auto line = text.find(warning);
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_EQ(text.rfind("WARN ", line), text.rfind('\n', line) + 1);
    EXPECT_NE(text.find("thread:\""), std::string::npos);
    Transaction guard;
    EXPECT_EQ(reading(s + QStringLiteral("flankAmp")), nullptr);
    EXPECT_EQ(reading(s + QStringLiteral("refDb")), nullptr);
    EXPECT_NE(reading(s + QStringLiteral("peakAmp")), nullptr) << "the base readings stay";
}
