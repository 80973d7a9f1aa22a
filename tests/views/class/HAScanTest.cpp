/*
 * Runs an A-scan view against an open test file and checks what it draws, converts, stores and
 * exports. The fixture opens the file, fixes the trace's colours and width, and offers commit()
 * for changing parameters and peakSlice() for input. Tests commit settings, call an updateParamSys
 * method on the view and feed it a slice: through DataViewShow::render, to look at the grabbed
 * pixels, or straight through updateCursorsFromSliceList, to look at the view's state. The TOFD
 * test opens a file of its own, and the reference frame test needs no view, as it reads beams from
 * frames built in memory.
 */
#include "views/class/HAScan.h"

#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/WedgePosition.h"
#include "config/scan/TOFD.h"
#include "config/scan/CalibrationStatus.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/slice/SliceList.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "support/ThreadKit.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "datasource/DatasourceTestUtil.h"
#include "hcl/ScanHeader.h"

#include <QFile>
#include <QTemporaryDir>

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <cmath>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The A-scan with the settings fills and the records a test reads.
class AScanUnderTest : public HAScan
{
public:
    using HAScan::fillExtractorSettings;
    using HAScan::fillReaderSettings;
    using HAScan::HAScan;
    // Needs a view whose scan exists: for a missing scan the view logs that allocating these
    // properties failed, and this dereferences the pointer unchecked.
    ExtendedProperties& record() { return *mViewState.extendedProperties; }
    // The interface trigger as a rendering finds it, published to the conversions.
    void setFoundTrigger(int sample)
    {
        // The shift is written before the tables are published, since the conversions read what
        // was published last and not the record itself.
        record().syncShift = sample;
        publishConversionTables();
    }
    // Sets the number of scan frames on one index line, by which the reader settings turn a
    // cursor's scan and index frame into one frame number.
    void setScanFrames(int frames) { mScanFrameCount = frames; }
};

class HAScanTest : public ::testing::Test
{
protected:
    HAScanTest()
    {
        viewAppearance.aScanLineColor = 0x00FF00;
        viewAppearance.aScanLineHighContrastColor = 0xFF0000;
        viewAppearance.aScanLineWidth = 1;
    }
    ~HAScanTest() override { viewAppearance = saved; }

    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }

    int samplesPerBeam()
    {
        Transaction guard;
        return firstScan(*open.file)["bucketsPerBeam"]->value().toInt();
    }

    // A slice of the scan's samples, all 0 but a run at 100 % of full screen height.
    datasource::Slice peakSlice(int from, int to)
    {
        datasource::Slice slice = datasource::Slice::owning(quint32(samplesPerBeam()), 0);
        // The run covers from up to but not including to, so equal bounds, as in peakSlice(0, 0),
        // give a silent slice. 16376 is the sample value of 100 %, which makes 8188 a 50 % echo
        // elsewhere in these tests.
        for (int i = from; i < to; ++i)
            slice.setSample(quint32(i), 16376);
        return slice;
    }

    // Opens and closes the Transaction within the call, so the view updates that follow do not run
    // under it. The ASSERT returns from this helper alone: a refused commit fails the test, but
    // the lines after the call still run.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Initialised before the constructor's body changes viewAppearance, so it holds the earlier
    // appearance. The destructor writes it back, because viewAppearance outlives the fixture and
    // later tests would otherwise inherit these colours.
    const ViewAppearance saved = viewAppearance;
    const config::test::OpenFile open{QStringLiteral("aScanFile"), QString()};
};

} // namespace

TEST_F(HAScanTest, isABeamViewOfTypeOneWithItsAxesLinksAndMirrors)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    EXPECT_EQ(view.viewType(), 1);
    EXPECT_EQ(view.extractorKind(), 1);
    EXPECT_EQ(view.cumulatorKind(), 2);
    QList<enums::Axis::E> links;
    for (const cursor::AxisDescriptor& descriptor : view.linkableAxes()) {
        links.append(descriptor.axis);
        EXPECT_EQ(descriptor.fileKey, QStringLiteral("aScanFile"));
        EXPECT_EQ(descriptor.cursorName, view.masterCursorName());
    }
    EXPECT_EQ(links,
              QList<enums::Axis::E>({enums::Axis::FOCAL_LAW, enums::Axis::SCAN_ENCODER, enums::Axis::INDEX_ENCODER}));
    // The mirror flags belong to the orientation as pairs: orientation 1 mirrors both axes, 2
    // neither, and 0 and 3 the vertical one alone.
    const struct
    {
        int orientation;
        bool horizontal;
        bool vertical;
    } cases[] = {{0, false, true}, {1, true, true}, {2, false, false}, {3, false, true}};
    for (const auto& c : cases) {
        view.setOrientation(c.orientation, true);
        EXPECT_EQ(view.isHorizontalAxisMirrored(), c.horizontal) << c.orientation;
        EXPECT_EQ(view.isVerticalAxisMirrored(), c.vertical) << c.orientation;
    }
    // The loop leaves orientation 3 set; the axis types below are those of orientation 0, where
    // the sound path runs horizontally.
    view.setOrientation(0, true);
    EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::METAL_PATH);
    EXPECT_EQ(view.verticalAxis().type(), enums::Axis::AMPLITUDE);
}

TEST_F(HAScanTest, aFullScaleEchoIsDrawnAtTheTopInTheTraceColour)
{
    struct Case
    {
        int orientation;
        bool horizontal;
    };
    for (const Case& c : {Case{0, true}, Case{2, false}}) {
        AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
        commit([&] {
            view.model()->options.orientation.setValue(
                session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(c.orientation)));
        });
        view.updateParamSysCritical();
        DataViewShow shown;
        shown.show(view, *open.file, 320, 200);
        const int n = samplesPerBeam();
        // The echo begins at half the samples, so it lands near x 160 of the 320 columns in
        // orientation 0 and near y 100 of the 200 rows in orientation 2. The pixel searches below
        // look 20 columns or 10 rows to either side of that.
        DataViewShow::render(view, peakSlice(n / 2, n / 2 + 20));
        const QImage picture = shown.grabbed();
        const QRect lit = litRect(picture, 0xFF000000u);
        ASSERT_FALSE(lit.isNull()) << c.orientation;
        if (c.horizontal) {
            // The echo reaches the top row in the middle; the silent samples lie on the bottom row.
            EXPECT_LE(lit.top(), 1);
            EXPECT_EQ(lit.bottom(), 199);
            EXPECT_EQ(picture.pixel(lit.left() + 1, 199), 0xFF00FF00u);
            bool peak = false;
            for (int x = 140; x < 180; ++x)
                peak = peak || picture.pixel(x, 0) == 0xFF00FF00u;
            EXPECT_TRUE(peak);
        } else {
            // Time runs down, amplitude to the right.
            EXPECT_EQ(lit.left(), 0);
            EXPECT_GE(lit.right(), 318);
            bool peak = false;
            // The echo's tip may end in the last column, 319, or the one before it, so either
            // counts.
            for (int y = 90; y < 110; ++y)
                peak = peak || picture.pixel(319, y) == 0xFF00FF00u || picture.pixel(318, y) == 0xFF00FF00u;
            EXPECT_TRUE(peak);
        }
    }
}

TEST_F(HAScanTest, halfSkipDrawsTwoDashedLinesOnAFlatPlate)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    commit([&] {
        view.model()->options.partOverlay.setValue(BaseType<bool>(true));
        view.model()->options.nbSkips.setValue(QVariant(1));
    });
    view.updateParamSysCritical();
    DataViewShow shown;
    shown.show(view, *open.file, 600, 100);
    double leg = 0.0;
    int lines = 0;
    ASSERT_TRUE(view.skipOverlayGeometry(leg, lines));
    EXPECT_EQ(lines, 2);
    double angle = 0.0;
    double thickness = 0.0;
    {
        Transaction guard;
        angle = view.masterCursor()->point[0u]->angleValue();
        thickness = open.file->config().part().thickness.get().value();
    }
    // One leg is the slanted path through the plate at the beam's angle: a thickness of 10 at 60
    // degrees would give 10 / 0.5 = 20. The angle is in degrees and has to be converted for
    // std::cos.
    EXPECT_NEAR(leg, thickness / std::cos(angle * M_PI / 180.0), 1e-9);
    const QImage picture = shown.grabbed();
    const QRgb dash = qRgb(0, 128, 255);
    // Path 0 and one leg, on a sound path of 0 to 60 across 600 pixels, dashed down the whole height.
    QList<int> columns;
    for (int x = 0; x < 600; ++x) {
        int hits = 0;
        for (int y = 0; y < 100; ++y)
            hits += picture.pixel(x, y) == dash ? 1 : 0;
        if (hits > 0) {
            columns.append(x);
            // A solid line would hit all 100 rows of its column. Fewer than 100 shows the gaps,
            // more than 30 that it is a line and not stray pixels.
            EXPECT_LT(hits, 100) << x;
            EXPECT_GT(hits, 30) << x;
        }
    }
    float start = 0.0f;
    float stop = 0.0f;
    view.horizontalLimits(start, stop, false);
    // Maps a path to its pixel column by its share of the axis: on an axis of 0 to 60 over 600
    // pixels a leg of 20 falls on column 200. The cast cuts the fraction off, and the comparison
    // below is exact, so the drawing must round the same way. It also fails when a further column
    // holds the dash colour.
    const int second = int((leg - start) * 600.0 / std::fabs(double(stop) - start));
    EXPECT_EQ(columns, QList<int>({int((0.0 - start) * 600.0 / std::fabs(double(stop) - start)), second}));
}

TEST_F(HAScanTest, clearingTheEnvelopeZeroesTheUpperAndGivesAnRfLowerEnvelopeOf255)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    const int n = samplesPerBeam();
    // Three values of 7 match neither the length nor the content a cleared envelope would have, so
    // a lower envelope that was touched shows.
    view.viewState().envelopeMin = QVector<short>(3, 7);
    // The default scan is rectified: its lower envelope stays as it was.
    view.clearEnvelope();
    EXPECT_EQ(view.viewState().envelopeMax, QVector<short>(n, 0));
    EXPECT_EQ(view.viewState().envelopeMin, QVector<short>(3, 7));
    commit([&] {
        firstScan(*open.file)
            .signalRectification.setValue(
                config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::E(0)));
    });
    view.updateParamSysCritical();
    view.clearEnvelope();
    // The three planted values are gone: with this rectification the lower envelope gets one entry
    // for each sample of the beam, as the upper one does.
    EXPECT_EQ(view.viewState().envelopeMin, QVector<short>(n, 255));
    view.clearReference();
    EXPECT_EQ(view.viewState().referenceTrace, QVector<short>(n, 0));
}

TEST_F(HAScanTest, theReaderGetsTheMasterCursorsFrameAndTheExtractorItsBeam)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    view.setScanFrames(50);
    commit([&] {
        session::CursorPos* point = view.masterCursor()->point[0u];
        point->setScanFrame(7);
        point->setIndexFrame(3);
        point->calculateFromUTPos(10, 5);
    });
    Transaction guard;
    datasource::ReaderSettings reader;
    view.fillReaderSettings(guard, reader);
    // The frame number counts whole index lines of 50 scan frames first: index frame 3 and scan
    // frame 7 give 3 x 50 + 7 = 157.
    EXPECT_EQ(reader.frameIds, QList<quint32>({7u + 3u * 50u}));
    datasource::ExtractorSettings extractor;
    view.fillExtractorSettings(guard, extractor);
    // The beam is the second argument of calculateFromUTPos above.
    EXPECT_EQ(extractor.beamIndex, 5u);
}

TEST_F(HAScanTest, theInterfaceFollowsTheFirstSliceByTheScansIftSettings)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    const int n = samplesPerBeam();
    // Fixes the clock and sub-sampling along with the gate, because the gate is set as times and
    // the expected triggers are sample numbers. At 50 MHz the start of 1.0 is sample 50, and the
    // range of 1.0 adds another 50.
    const auto setIft = [&](bool active, bool culling, double threshold) {
        commit([&] {
            config::Scan& scan = firstScan(*open.file);
            scan.acquisitionFreqSelect.setValue(
                config::Scan::ClockFrequencyValue(enums::ClockFrequency::CLOCK_100_MHZ));
            scan["subSamplingSelector"]->setValue(1);
            scan.iftActive.setValue(BaseType<bool>(active));
            scan.iftGateStart.setValue(datatype::Lapse(1.0));
            scan.iftGateRange.setValue(datatype::Lapse(1.0));
            scan.iftGateThreshold.setValue(datatype::Amplitude(threshold));
            view.model()->options.iftCulling.setValue(BaseType<bool>(culling));
        });
    };
    const auto follow = [&](const datasource::Slice& slice) {
        datasource::SliceList list;
        list.slices.append(slice);
        view.updateCursorsFromSliceList(list);
    };
    // 50 MHz: the gate is samples 50 to 100.
    datasource::Slice slice = datasource::Slice::owning(quint32(n), 0);
    // Both echoes stand at 50 % of full scale inside the gate, one positive at 70 and one negative
    // at 80, so the sample found tells which sign the threshold looked for. From 300 on the slice
    // holds 32753, a code and no amplitude, which is what culling cuts off.
    slice.setSample(70, 8188);
    slice.setSample(80, -8188);
    for (int i = 300; i < n; ++i)
        slice.setSample(quint32(i), 32753);
    struct Case
    {
        bool active;
        bool culling;
        double threshold;
        int trigger;
        int last;
    };
    // Without IFT the trigger is 0 and the range is the whole slice. Culling ends the range at
    // 299, before the first code, and leaves the trigger at 0 although sample 70 is above the
    // threshold. Without culling, 20 % finds the positive echo at 70 and -20 % the negative one at
    // 80. At 90 % neither 50 % echo is enough, so the trigger falls on the gate's end, 100.
    const Case cases[] = {{false, false, 20.0, 0, n - 1},
                          {true, true, 20.0, 0, 299},
                          {true, false, 20.0, 70, n - 1},
                          {true, false, -20.0, 80, n - 1},
                          {true, false, 90.0, 100, n - 1}};
    for (const Case& c : cases) {
        setIft(c.active, c.culling, c.threshold);
        follow(slice);
        EXPECT_EQ(view.iftTriggerSample(), c.trigger) << c.active << c.culling << c.threshold;
        EXPECT_EQ(view.viewState().lastSample, c.last) << c.active << c.culling << c.threshold;
    }
    // A gate ending beyond the slice finds nothing and triggers at its end.
    follow(datasource::Slice::owning(90, 9000));
    EXPECT_EQ(view.iftTriggerSample(), 100);
    // With culling on, a slice of codes keeps the range, and an empty list changes nothing.
    setIft(true, true, 20.0);
    // Sets the last sample to 299 again, which differs from the n - 1 of an unculled slice, so the
    // two calls after it can be seen to leave the range alone.
    follow(slice);
    EXPECT_EQ(view.viewState().lastSample, 299);
    follow(datasource::Slice::owning(quint32(n), 32753));
    EXPECT_EQ(view.viewState().lastSample, 299);
    view.updateCursorsFromSliceList(datasource::SliceList());
    EXPECT_EQ(view.viewState().lastSample, 299);
}

namespace {

// An A-scan whose rendering thread can be held between a new last sample and the tables built for it.
class HeldAScan : public AScanUnderTest
{
public:
    using AScanUnderTest::AScanUnderTest;

    // Arms one stop of the rendering thread. The thread then reports through entered that it has
    // stopped and waits on go until the test lets it continue.
    std::atomic<bool> hold{false};
    zor::test::Semaphore entered;
    zor::test::Semaphore go;

protected:
    void computeIndexScale() override
    {
        // The thread is compared first, so that a call from the GUI thread neither waits nor uses
        // up the flag. The exchange clears the flag in the same step, which makes the stop happen
        // once: later renderings pass straight through.
        if (QThread::currentThread() == viewThread() && hold.exchange(false)) {
            entered.release();
            // The wait is bounded and its result ignored, so the rendering thread goes on by
            // itself when the test has failed early and never releases it.
            go.tryAcquire(10000);
        }
        AScanUnderTest::computeIndexScale();
    }
};

} // namespace

TEST_F(HAScanTest, theGuiThreadConvertsWithTheTablesOfOneWholeRendering)
{
    HeldAScan view(QStringLiteral("aScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    DataViewShow shown;
    shown.show(view, *open.file, 640, 100);
    commit([&] {
        firstScan(*open.file).iftActive.setValue(BaseType<bool>(true));
        view.model()->options.iftCulling.setValue(BaseType<bool>(true));
    });
    view.updateParamSysMeasure();
    const int n = samplesPerBeam();
    // With IFT culling the axis ends at the last sample that is no code.
    const auto culledFrom = [&](int from) {
        // Real samples fill the slice up to but not including from, and codes the rest, so the
        // axis ends at sample 299 for the first slice and at 499 for the second.
        datasource::Slice slice = datasource::Slice::owning(quint32(n), 0);
        for (int i = from; i < n; ++i)
            slice.setSample(quint32(i), 32753);
        return slice;
    };
    const datasource::Slice first = culledFrom(300);
    DataViewShow::render(view, first);
    float start = 0.0f;
    float end = 0.0f;
    view.axisLimits(true, start, end);
    const QPoint before = view.dataToScreen(0, 200, false);

    const datasource::Slice second = culledFrom(500);
    // Set before the call is queued and after the first rendering has ended, so that it is the
    // second slice's rendering that stops.
    view.hold = true;
    // Queued without waiting, unlike DataViewShow::render, because the stopped thread continues
    // when this thread releases it further down. The call reads second and view by reference, so
    // both must outlive it.
    zor::sync::invokeQueued(view.viewThread(), [&] { view.viewThread()->renderSlice(second); });
    ASSERT_TRUE(view.entered.tryAcquire(10000));
    // The rendering has its new last sample and not yet the tables of it: the ruler and the cursors read the last
    // whole rendering.
    float heldStart = 0.0f;
    float heldEnd = 0.0f;
    view.axisLimits(true, heldStart, heldEnd);
    const QPoint held = view.dataToScreen(0, 200, false);
    view.go.release();
    // An empty call goes behind the rendering in the thread's queue, so when it returns the second
    // slice is drawn and its tables are published. Without it the reads below could still meet the
    // old ones.
    DataViewShow::inThread(view, [] {});
    EXPECT_FLOAT_EQ(heldEnd, end);
    EXPECT_EQ(held, before);

    float afterStart = 0.0f;
    float afterEnd = 0.0f;
    view.axisLimits(true, afterStart, afterEnd);
    // The axis now reaches sample 499 and not 299. Sample 200 therefore moves from about two
    // thirds of the width to about two fifths.
    EXPECT_GT(afterEnd, end);
    // The longer axis draws sample 200 nearer the start.
    EXPECT_LT(view.dataToScreen(0, 200, false).x(), before.x());
}

TEST_F(HAScanTest, rawPositionsLeaveTheInterfaceShiftOut)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    DataViewShow shown;
    shown.show(view, *open.file, 640, 100);
    view.setFoundTrigger(40);
    const QPoint shifted = view.dataToScreen(0, 100, false);
    const QPoint raw = view.dataToScreen(0, 100, true);
    EXPECT_GT(shifted.x(), raw.x());
    // The shift is added to the sample: with the trigger at 40, sample 100 is drawn where sample
    // 140 lies in raw positions.
    EXPECT_EQ(view.dataToScreen(0, 140, true).x(), shifted.x());
    float start = 0.0f;
    float stop = 0.0f;
    float rawStart = 0.0f;
    float rawStop = 0.0f;
    view.horizontalLimits(start, stop, false);
    view.horizontalLimits(rawStart, rawStop, true);
    // The axis limits move the other way. The same pixels now stand for positions counted from the
    // interface, so the left edge reads lower than it does raw.
    EXPECT_LT(start, rawStart);
    view.setOrientation(1, true);
    // Orientation 1 mirrors the horizontal axis, so a raw x on the 640 pixel wide view becomes 640
    // - x.
    EXPECT_EQ(view.dataToScreen(0, 100, true).x(), 640 - raw.x());
}

TEST_F(HAScanTest, theMeasureUpdateEnablesTheCurveOptionsOnlyForAcceptedActiveCurvesAndFollowsIft)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    struct Case
    {
        int status;
        bool active;
        bool enabled;
    };
    // The curve option needs both conditions: status 3 and an active curve. The first and last
    // case each take one of them away.
    for (const Case& c : {Case{0, true, false}, Case{3, true, true}, Case{3, false, false}}) {
        commit([&] {
            config::Scan& scan = firstScan(*open.file);
            scan.dacActive.setValue(BaseType<bool>(c.active));
            scan.dacCalStatus.setValue(config::CalibrationStatusValue(enums::CalibrationStatus::E(c.status)));
        });
        view.updateParamSysMeasure();
        Transaction guard;
        EXPECT_EQ(view.model()->options.dacShow.optionEnabled(), c.enabled) << c.status << c.active;
    }
    for (const bool ift : {true, false}) {
        commit([&] { firstScan(*open.file).iftActive.setValue(BaseType<bool>(ift)); });
        // Planted before the update, so the two passes tell what the update does with a trigger
        // already found: with IFT on the 9 stays, with IFT off it is reset to 0.
        view.setFoundTrigger(9);
        view.updateParamSysMeasure();
        Transaction guard;
        EXPECT_EQ(view.model()->options.iftCulling.optionEnabled(), ift);
        EXPECT_EQ(view.iftTriggerSample(), ift ? 9 : 0);
    }
}

TEST_F(HAScanTest, aViewOfAMissingScanLogsItsFailures)
{
    // The log has to start before the view is made, because the first of the two messages comes
    // from the constructor.
    ErrorLog log;
    AScanUnderTest view(QStringLiteral("aScanFile"), QStringLiteral("noSuchScan"), QString());
    view.updateParamSysMeasure();
    const std::string text = log.take();
    EXPECT_NE(text.find("Error allocating extended properties in HAScan: "), std::string::npos);
    EXPECT_NE(text.find("Failed in HAScan::updateParamSysMeasure : "), std::string::npos);
}

TEST_F(HAScanTest, exportsOfAViewOfAMissingScanLogAndWriteNothing)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), QStringLiteral("noSuchScan"), QString());
    // Started after the view is made, so the constructor's own failure message stays out of the
    // text searched below.
    ErrorLog log;
    // Neither export finds the scan: a line each, no file; the reference gets nothing.
    QTemporaryDir dir;
    view.exportToCSV(dir.filePath(QStringLiteral("a.csv")));
    view.saveRefAScanToCSV(dir.filePath(QStringLiteral("r.csv")));
    QVector<signed short> reference;
    view.getRefAScanData(&reference);
    view.getRefAScanData();
    const std::string exports = log.take();
    size_t lines = 0;
    // Both exports log under the same prefix, that of exportToCSV, so two matches stand for one
    // line from each. The getRefAScanData calls add none. Searching on from at + 1 keeps a match
    // from being found twice.
    for (size_t at = exports.find("HAScan::exportToCSV failed... "); at != std::string::npos;
         at = exports.find("HAScan::exportToCSV failed... ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << exports;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.csv"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.csv"))));
    EXPECT_TRUE(reference.isEmpty());
}

TEST(HAScanTofdTest, aTofdScanShowsItsLateralWaveAndBackWallAndAThicknessChangeMovesTheBackWall)
{
    const config::test::OpenFile open(QStringLiteral("tofdFile"), QStringLiteral("arvixplus"));
    config::Config& config = open.file->config();
    config::test::setChecks(*open.file, false);
    config::test::setUp(config, {QStringLiteral("config::ProbeMono"), QStringLiteral("config::ProbeMono")},
                        {QStringLiteral("config::TOFD")});
    auto* tofd = dynamic_cast<config::TOFD*>(config::test::scanAt(config, 0));
    ASSERT_NE(tofd, nullptr);
    {
        Transaction guard;
        config::test::pairForTofd(tofd, config::test::probeAt(config, 0), config::test::probeAt(config, 1));
        config::test::probeAt(config, 1)->wedgePos->indexOffset.setValue(datatype::Position(60));
        tofd->stopPath.setValue(datatype::TravelLength(120));
        config.part().thickness.setValue(datatype::Length(20));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QString name;
    {
        Transaction guard;
        name = tofd->objectName();
    }
    AScanUnderTest view(QStringLiteral("tofdFile"), name, QString());
    // A reference into the view's record: the checks after updateParamSysMeasure read the new
    // values through it. It is filled as soon as the view is constructed, with no update call
    // before.
    const ExtendedProperties& ext = view.record();
    EXPECT_TRUE(ext.overlaysShown);
    // Both markers are fractions of the time axis, 0 at its start and 1 at its end, and the
    // lateral wave arrives before the back-wall echo.
    EXPECT_GT(ext.markerPosition, 0.0);
    EXPECT_LT(ext.markerPosition, ext.secondMarkerPosition);
    EXPECT_LE(ext.secondMarkerPosition, 1.0);
    // A copy of the value, because ext itself changes with the next update.
    const double backWall = ext.secondMarkerPosition;
    {
        Transaction guard;
        config.part().thickness.setValue(datatype::Length(30));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updateParamSysMeasure();
    EXPECT_GT(ext.secondMarkerPosition, backWall);

    // On screen: a white lateral-wave line and a blue back-wall line across the whole height.
    view.updateParamSysCritical();
    DataViewShow shown;
    shown.show(view, *open.file, 400, 100);
    int samples = 0;
    {
        Transaction guard;
        samples = (*tofd)["bucketsPerBeam"]->value().toInt();
    }
    DataViewShow::render(view, datasource::Slice::owning(quint32(samples), 0));
    const QImage picture = shown.grabbed();
    // The trace crosses each line once.
    const auto fullColumnOf = [&](QRgb colour) {
        for (int x = 0; x < picture.width(); ++x) {
            int hits = 0;
            for (int y = 0; y < picture.height(); ++y)
                hits += picture.pixel(x, y) == colour ? 1 : 0;
            // Two rows of the 100 may miss, since the trace is drawn over the line where it
            // crosses it. The silent slice keeps the trace flat, so it hides no more of a line
            // than that.
            if (hits >= picture.height() - 2)
                return x;
        }
        return -1;
    };
    const int lateral = fullColumnOf(0xFFFFFFFFu);
    const int wall = fullColumnOf(0xFF0000FFu);
    ASSERT_GE(lateral, 0);
    ASSERT_GE(wall, 0);
    EXPECT_LT(lateral, wall);
    // A marker at 0.25 would be drawn at column 0.25 x 400 = 100; 3 pixels are allowed for
    // rounding and line width.
    EXPECT_NEAR(lateral, ext.markerPosition * 400, 3);
    EXPECT_NEAR(wall, ext.secondMarkerPosition * 400, 3);
}

// A frame of one scan block of 3 beams of 4 samples: beam b's sample i is 100 x b + i.
QByteArray threeBeamFrame()
{
    zor::test::TestGroup group;
    group.beams = 3;
    group.samplesPerBeam = 4;
    // The samples go in beam after beam, so beam 2 takes the last four places of the block, 200 to
    // 203.
    for (qint16 b = 0; b < 3; ++b)
        for (qint16 i = 0; i < 4; ++i)
            group.samples.push_back(qint16(100 * b + i));
    return zor::test::frameOf(group);
}

// The reference comes from a frame whatever its headers claim: reads stay within its bytes, and a block that does
// not fit or a beam it lacks gives nothing.
TEST(HAScanReferenceFrameTest, theBeamsSamplesAreReadOnlyFromWholeBlocksOfTheFrame)
{
    const QByteArray good = threeBeamFrame();
    QByteArray beamless;
    {
        zor::test::TestGroup group;
        group.beams = 0;
        group.samplesPerBeam = 4;
        beamless = zor::test::frameOf(group);
    }
    // Each damaged frame is a copy of the good one with a single header field rewritten, so the
    // bytes behind the header stay intact and the refusal comes from that field.
    hcl::ScanHeader::Fields nine = hcl::ScanHeader(reinterpret_cast<const uchar*>(good.constData())).fields();
    nine.scanCount = 9;
    QByteArray nineBlocks = good;
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(nineBlocks.data()), nine);
    nine.scanCount = 0;
    QByteArray noBlock = good;
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(noBlock.data()), nine);
    hcl::ScanHeader::Fields longer = hcl::ScanHeader(reinterpret_cast<const uchar*>(good.constData())).fields();
    // With 4000 samples claimed, the block would reach far past the bytes the frame really has.
    longer.sampleCount = 4000;
    QByteArray pastTheFrame = good;
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(pastTheFrame.data()), longer);
    // Samples are two bytes wide, so cutting two bytes off the frame takes away the last sample of
    // beam 2. The expected result is then empty and not the three samples left.
    const struct
    {
        const char* what;
        QByteArray frame;
        quint32 scan;
        int beam;
        QVector<signed short> samples;
    } cases[] = {
        {"the first beam", good, 0, 0, {0, 1, 2, 3}},
        {"the last beam ends with the block's last sample", good, 0, 2, {200, 201, 202, 203}},
        {"a beam past the block's beams", good, 0, 3, {}},
        {"a negative beam", good, 0, -1, {}},
        {"a scan the frame does not hold", good, 1, 0, {}},
        {"no frame", QByteArray(), 0, 0, {}},
        {"a frame shorter than its header", good.left(100), 0, 0, {}},
        {"a block cut short", good.left(good.size() - 2), 0, 2, {}},
        {"no block", noBlock, 0, 0, {}},
        {"nine blocks", nineBlocks, 0, 0, {}},
        {"a beam count of 0", beamless, 0, 0, {}},
        {"a block size past the frame", pastTheFrame, 0, 0, {}},
    };
    for (const auto& c : cases) {
        // The vector starts with a 7, which shows both that samples are appended behind what is
        // there and that a refused read leaves it exactly as it was.
        QVector<signed short> out{7};
        HAScan::appendBeamSamples(hcl::FrameData(c.frame), c.scan, c.beam, out);
        EXPECT_EQ(out, QVector<signed short>{7} + c.samples) << c.what;
    }
}

TEST_F(HAScanTest, aLoadedReferenceKeepsItsLengthAndIsDrawnGreyOverTheCommonRange)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    const int n = samplesPerBeam();
    DataViewShow shown;
    shown.show(view, *open.file, 320, 200);
    view.setReferenceAScan(true);
    // A few samples, half a beam and 40 more than a beam: the reference is neither padded nor cut
    // to the beam's length when it is loaded.
    for (int length : {3, n / 2, n + 40}) {
        QVector<signed short> reference(length, 16376);
        view.loadRefAScan(reference);
        EXPECT_EQ(view.viewState().referenceTrace, reference) << length;
    }
    // The reference at 100 % over its first half only: grey at the top on the left, not on the right.
    view.loadRefAScan(QVector<signed short>(n / 2, 16376));
    view.updateViewThreadSettings();
    // A silent slice keeps the live trace on the bottom row, away from the upper half where the
    // grey pixels are counted.
    DataViewShow::render(view, peakSlice(0, 0));
    const QImage picture = shown.grabbed();
    // The column of the reference's last sample, about the middle of the 320. The two checks after
    // it make sure that there is room to count on either side.
    const int end = view.dataToScreen(16376, n / 2 - 1, false).x();
    ASSERT_GT(end, 100);
    ASSERT_LT(end, 220);
    int left = 0;
    int right = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Two columns to each side of the end are left out, where the width of the line could
            // put grey pixels on the wrong side.
            if (picture.pixel(x, y) == 0xFF808080u && x < end - 2)
                ++left;
            else if (picture.pixel(x, y) == 0xFF808080u && x > end + 2)
                ++right;
        }
    }
    EXPECT_GT(left, 100);
    EXPECT_EQ(right, 0);
}

TEST_F(HAScanTest, theEnvelopeIsSavedByItsOwnLengthAndNotWithoutOne)
{
    AScanUnderTest view(QStringLiteral("aScanFile"), scanName(), QString());
    const QVector<short> reference = view.viewState().referenceTrace;
    const QVector<signed short> before{1, 2};
    QVector<signed short> out = before;
    // With no upper envelope nothing is copied, not even when the lower one is asked for and holds
    // three values.
    view.viewState().envelopeMax.clear();
    view.viewState().envelopeMin = {5, 6, 7};
    view.saveEnvelopeToRefAScan(out);
    EXPECT_EQ(out, before) << "no upper envelope";
    view.saveEnvelopeToRefAScan(out, false);
    EXPECT_EQ(out, before) << "no upper envelope, lower asked";
    view.viewState().envelopeMax = {10, 20, 30, 40};
    view.viewState().envelopeMin.clear();
    view.saveEnvelopeToRefAScan(out, false);
    EXPECT_EQ(out, before) << "a rectified view's empty lower envelope";
    view.saveEnvelopeToRefAScan(out);
    EXPECT_EQ(out, QVector<signed short>({10, 20, 30, 40}));
    // A lower envelope of an older size: out takes its length, never reading past it.
    view.viewState().envelopeMin = {5, 6};
    // The upper envelope still has four entries here, so an out of two shows that the length comes
    // from the envelope asked for.
    view.saveEnvelopeToRefAScan(out, false);
    EXPECT_EQ(out, QVector<signed short>({5, 6}));
    EXPECT_EQ(view.viewState().referenceTrace, reference) << "the view's own reference stays";
}
