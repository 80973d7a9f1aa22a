/*
 * Checks how parameter changes in an opened file reach a view and what the view makes of them. A
 * committed Transaction triggers breakers, whose slots are queued; settle runs the event loop so
 * that they call the view's update methods. Many tests skip that path and call an update method
 * directly, then read the resulting settings, counters or view state. Parameters are read and
 * written within a Transaction, and the analysis flag has to be set before the view that should
 * see it is built.
 */
#include "views/class/HView.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorStepCreator.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/TestView.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/H2dDrawer.h"
#include "param/model/Prefs.h"

#include <QCoreApplication>
#include <QSize>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::views::test;
using config::test::OpenFile;
using param::Transaction;

namespace {

// The values are handed to watchedBy as plain ints from 0 to 7, so their order must match the
// breaker numbers the view uses.
enum UpdateTestBreaker {
    MasterCursorClass,
    BasicClass,
    CriticalClass,
    MeasureClass,
    RuntimeClass,
    ZoneClass,
    PaletteClass,
    ClearClass
};

// An extractor creator of a given type code.
template <datasource::ExtractorType Type>
class UpdateTestTypedExtractor : public datasource::ExtractorStepCreator
{
public:
    datasource::AbstractStepQObject* create(QObject* parent) const override
    {
        auto* step = new FrameNumberExtractor;
        // The caller's parent takes ownership of the step.
        step->setParent(parent);
        return step;
    }
    datasource::ExtractorType type() const override { return Type; }
};

// Namespace scope keeps the creators alive longer than the views that are given their addresses.
UpdateTestTypedExtractor<datasource::ExtractorType::Beam> updateTestBeamExtractor;
UpdateTestTypedExtractor<datasource::ExtractorType::SpaceEnvelopeZone> updateTestEnvelopeExtractor;

class HViewUpdateTest : public ::testing::Test
{
protected:
    config::Scan& scan()
    {
        // This guard ends on return, so a caller that goes on to use the scan's parameters opens a
        // Transaction of its own.
        Transaction guard;
        return *dynamic_cast<config::Scan*>(open.file->config().scans()[0u]);
    }

    void setAnalysis(bool analysis)
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(analysis));
        // In a helper an ASSERT leaves the helper and not the test, and it needs a void return
        // type.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Runs the queued calls, the breakers' slots among them.
    static void settle()
    {
        // Several passes, so that a call queued by a slot in one pass still gets its turn in a
        // later one.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static bool watches(const TestView& view, int breaker, param::Param* parameter)
    {
        return view.watchedBy(breaker).contains(parameter);
    }

    // Opened anew for each test and, as a fixture member, closed after the test's local views are
    // gone.
    const OpenFile open{QStringLiteral("file1"), QString()};
};

} // namespace

TEST_F(HViewUpdateTest, theBreakersWatchTheirClassesParameters)
{
    TestView view(QStringLiteral("file1"), {});
    // The watched parameters are inspected after startView, as the view has to be started on its
    // model first.
    view.startView();
    Transaction guard;
    config::Scan& s = scan();
    session::ViewOptions2dData& options = view.model()->options;
    config::EncodersConfig& encoders = open.file->config().encoders();
    EXPECT_TRUE(watches(view, CriticalClass, s["beamQty"]));
    EXPECT_TRUE(watches(view, CriticalClass, s["bucketsPerBeam"]));
    EXPECT_TRUE(watches(view, CriticalClass, s["signalRectification"]));
    EXPECT_TRUE(watches(view, CriticalClass, &options.orientation));
    EXPECT_TRUE(watches(view, CriticalClass, &options.depthPath));
    EXPECT_TRUE(watches(view, BasicClass, &encoders.setup));
    EXPECT_TRUE(watches(view, BasicClass, &open.file->config().part().thickness));
    EXPECT_TRUE(watches(view, MeasureClass, s["travelMode"]));
    EXPECT_TRUE(watches(view, MasterCursorClass, s["iftActive"]));
    EXPECT_TRUE(watches(view, MasterCursorClass, &options.iftCulling));
    EXPECT_TRUE(watches(view, PaletteClass, &options.palette));
    EXPECT_TRUE(watches(view, PaletteClass, &options.highThreshold));
    EXPECT_TRUE(view.watchedBy(ClearClass).isEmpty());
    // A live time-based file follows no frame window.
    EXPECT_FALSE(watches(view, CriticalClass, &options.frameRange));
    // With no frame window to follow, the run-time breaker has nothing to watch.
    EXPECT_TRUE(view.watchedBy(RuntimeClass).isEmpty());
}

TEST_F(HViewUpdateTest, anAnalysisFilesFrameWindowIsCriticalAndRunTime)
{
    // Done before the view is built, so that it starts as an analysis view.
    setAnalysis(true);
    TestView view(QStringLiteral("file1"), {});
    view.startView();
    Transaction guard;
    session::ViewOptions2dData& options = view.model()->options;
    // The frame range hangs on two breakers at once, so one change to it concerns both the
    // critical and the run-time update.
    EXPECT_TRUE(watches(view, CriticalClass, &options.frameRange));
    EXPECT_TRUE(watches(view, RuntimeClass, &options.frameRange));
    EXPECT_TRUE(watches(view, RuntimeClass, &options.frameStart));
}

TEST_F(HViewUpdateTest, oneTransactionOfSeveralCriticalChangesGivesOneUpdateAndOneRelayout)
{
    TestView view(QStringLiteral("file1"), {});
    view.relayOutByFrame();
    view.startView();
    // Drains the updates caused by starting, which would otherwise be counted below.
    settle();
    int beams = 0;
    unsigned samples = 0;
    {
        Transaction guard;
        config::Scan& s = scan();
        beams = int(s["beamQty"]->value().toInt());
        samples = s["bucketsPerBeam"]->value().toUInt();
        // Doubling the range changes bucketsPerBeam and doubling the angular resolution changes
        // beamQty, two parameters the critical breaker watches.
        s["rangePath"]->setValue(s["rangePath"]->value().toDouble() * 2.0);
        s["angularResolution"]->setValue(s["angularResolution"]->value().toDouble() * 2.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Read after the commit but before the event loop runs: the slots are queued, so the
    // differences below count what settle delivers.
    const int criticalBefore = view.criticalUpdates;
    const int accumulationsBefore = view.accumulations;
    settle();
    {
        Transaction guard;
        // Makes sure both watched parameters really changed; otherwise a single update would prove
        // nothing about merging.
        ASSERT_NE(scan()["beamQty"]->value().toInt(), beams);
        ASSERT_NE(scan()["bucketsPerBeam"]->value().toUInt(), samples);
    }
    EXPECT_EQ(view.criticalUpdates - criticalBefore, 1);
    EXPECT_EQ(view.accumulations - accumulationsBefore, 1);
    // The line length must follow the new layout, samples per beam times beams.
    EXPECT_EQ(view.viewState().colorLineLength,
              int(view.viewDataDims().samplesPerBeam) * view.viewDataDims().beamCount);
}

TEST_F(HViewUpdateTest, theStateUpdateIgnoresARepeatRefreshesOnPauseAndNotifiesOnPlay)
{
    TestView view(QStringLiteral("file1"), {});
    QList<int> codes;
    view.setFrameNotifier([&](int code) { codes.append(code); });
    view.startView();
    settle();
    // Starting may notify as well, so the list is emptied to leave just the codes of the state
    // change.
    codes.clear();
    ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PLAY));
    view.updateParamSysState();
    EXPECT_EQ(view.userState(), 1);
    EXPECT_EQ(codes, QList<int>{8});
    codes.clear();
    // The state is the same as at the last call, so this one must return without notifying.
    view.updateParamSysState();
    EXPECT_TRUE(codes.isEmpty());
    const int settings = view.settingsUpdates;
    ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PAUSE));
    view.updateParamSysState();
    // Pausing refreshes the thread settings once and sends no code, the reverse of what is checked
    // for playing.
    EXPECT_EQ(view.settingsUpdates, settings + 1);
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(HViewUpdateTest, aViewWithoutScanOrModelLogsItsUpdates)
{
    ErrorLog log;
    {
        TestView missing(QStringLiteral("file1"), {});
        {
            Transaction guard;
            // The model is taken out of the session while the view still exists, so subscribing
            // finds no view to attach to.
            session::test::sessionOf(*open.file).views.removeChild(missing.model());
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        missing.subscribeToParamSys();
    }
    // The last argument names a scan the file does not have, so both updates fail and log instead
    // of letting the exception out.
    TestView noScan(QStringLiteral("file1"), {}, false, 1, cursor::Axis(), cursor::Axis(), QString(),
                    QStringLiteral("noSuchScan"));
    noScan.updateParamSysCritical();
    noScan.updateParamSysMeasure();
    const std::string text = log.take();
    EXPECT_NE(text.find("HView::subscribeToParamSys: NO VIEW?!?"), std::string::npos);
    EXPECT_NE(text.find("Failed in HView::updateParamSysCritical  : "), std::string::npos);
    EXPECT_NE(text.find("Failed in HView::updateParamSysMeasure  : "), std::string::npos);
}

TEST_F(HViewUpdateTest, noCalibrationZoneIsOneEmptyGreenPolygon)
{
    TestView view(QStringLiteral("file1"), {});
    view.setCalibrationZone(0);
    // Zone 0 leaves one empty polygon with its colour, not empty lists, so the two lists stay the
    // same length.
    ASSERT_EQ(view.viewState().overlayPolygons.size(), 1);
    EXPECT_TRUE(view.viewState().overlayPolygons.first().isEmpty());
    ASSERT_EQ(view.viewState().overlayColors.size(), 1);
    EXPECT_EQ(view.viewState().overlayColors.first(), QColor(0, 255, 0, 64));
}

TEST_F(HViewUpdateTest, theSynchronisationGateComesFromTheScansIftGate)
{
    {
        Transaction guard;
        config::Scan& s = scan();
        // 100 MHz with a subsampling of 2, which selector 1 stands for, leaves 50 samples per
        // microsecond; the gate positions below follow from that.
        s.acquisitionFreqSelect.setValue(config::Scan::ClockFrequencyValue(enums::ClockFrequency::CLOCK_100_MHZ));
        s["subSamplingSelector"]->setValue(1);
        s.iftActive.setValue(BaseType<bool>(true));
        s.iftGateStart.setValue(datatype::Lapse(2.0));
        s.iftGateRange.setValue(datatype::Lapse(10.0));
        s.iftGateThreshold.setValue(datatype::Amplitude(20.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The expected sample numbers depend on these two values, so the test stops here if the
        // setup gave others.
        ASSERT_DOUBLE_EQ(s.acquisitionFreq.get().value(), 100e6);
        ASSERT_EQ(s.subSampling.get().value(), 2u);
    }
    TestView view(QStringLiteral("file1"), {});
    {
        Transaction guard;
        view.model()->options.iftCulling.setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updateViewThreadSettings();
    const datasource::ExtractorGate& gate = view.extractorSettings.syncGate;
    EXPECT_FALSE(gate.enabled);
    // The start is 2 * 50 = 100 and the end (2 + 10) * 50 = 600. The position and threshold are
    // filled in even though the gate is off.
    EXPECT_EQ(gate.start, 100u);
    EXPECT_EQ(gate.end, 600u);
    EXPECT_EQ(gate.threshold, 3275);
    EXPECT_EQ(gate.detection, 1u);
    EXPECT_FALSE(gate.absolute);
    {
        Transaction guard;
        view.model()->options.iftCulling.setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updateViewThreadSettings();
    // iftActive was true all along, so it is the view's iftCulling option that switches the gate.
    EXPECT_TRUE(view.extractorSettings.syncGate.enabled);
}

TEST_F(HViewUpdateTest, theRectificationChoosesTheClampsAndANonTofdScanRemovesNoLateralWave)
{
    struct Case
    {
        int rectification;
        qint32 max;
        qint32 min;
    };
    TestView view(QStringLiteral("file1"), {});
    // Rectification 0 keeps both signs and clamps symmetrically; 1 and 2 have no negative half, so
    // their lower clamp is 0.
    for (const Case& c : {Case{0, 32752, -32752}, Case{2, 32752, 0}, Case{1, 32752, 0}}) {
        view.setRectification(c.rectification);
        // The clamps are read from the thread settings, which have to be refreshed after each
        // change of rectification.
        view.updateViewThreadSettings();
        EXPECT_EQ(view.transformerSettings.clampMax, c.max) << c.rectification;
        EXPECT_EQ(view.transformerSettings.clampMin, c.min) << c.rectification;
    }
    EXPECT_FALSE(view.transformerSettings.lwRemovalActive);
    EXPECT_FALSE(view.transformerSettings.lwRemovalIndicators);
    EXPECT_EQ(view.transformerSettings.lwRemovalThreshold, 0.0);
    EXPECT_EQ(view.transformerSettings.lwRemovalZoneStart, 0.0);
    EXPECT_EQ(view.transformerSettings.lwRemovalZoneRange, 0.0);
}

TEST_F(HViewUpdateTest, onlyAnAnalysisViewFillsTheReaderSettings)
{
    TestView live(QStringLiteral("file1"), {});
    live.updateViewThreadSettings();
    EXPECT_EQ(live.readerFills, 0);
    setAnalysis(true);
    // A second view, because the first was built while the file was still live.
    TestView analysis(QStringLiteral("file1"), {});
    analysis.updateViewThreadSettings();
    EXPECT_EQ(analysis.readerFills, 1);
}

TEST_F(HViewUpdateTest, aFailedFillIsLoggedAndThePipelineStillRuns)
{
    setAnalysis(true);
    // The counter is static and shared by all cumulators, so it is reset before the view is made.
    CountingCumulator::resets = 0;
    // Declared before the view, which receives its address, and therefore destroyed after it.
    TestStepCreator<CountingCumulator> cumulator;
    TestView view(QStringLiteral("file1"), {&cumulator});
    view.startPlaying(20, 10, 16);
    ASSERT_TRUE(session::test::waitFor([&] { return view.viewThread()->isRunning(); }));
    // Waiting for a first reset makes sure that the pipeline is already working before the failure
    // is provoked.
    ASSERT_TRUE(session::test::waitFor([&] { return CountingCumulator::resets > 0; }));
    // Taken before the failing update, so that any later increase shows the pipeline going on.
    const int before = CountingCumulator::resets;
    view.throwInExtractorFill = true;
    ErrorLog log;
    view.updateViewThreadSettings();
    // The exception stays inside updateViewThreadSettings and turns into a log line.
    EXPECT_NE(log.take().find("Failed in HView::updateViewThreadSettings  : "), std::string::npos);
    EXPECT_TRUE(session::test::waitFor([&] { return CountingCumulator::resets > before; }));
}

TEST_F(HViewUpdateTest, aMergedViewRunsThroughTheTimer)
{
    TestView merged(QStringLiteral("file1"), {}, false, 36);
    merged.updateViewThreadSettings();
    // The call itself does not start the timer; the start is queued and takes effect once the
    // event loop has run.
    EXPECT_FALSE(merged.isRunTimerActive());
    settle();
    EXPECT_TRUE(merged.isRunTimerActive());
    // Type 7 goes through the same steps without a timer, so the timer depends on the view type.
    TestView plain(QStringLiteral("file1"), {}, false, 7);
    plain.updateViewThreadSettings();
    settle();
    EXPECT_FALSE(plain.isRunTimerActive());
}

TEST_F(HViewUpdateTest, theBucketStripesFollowTheExtractorAndTheMastersSpan)
{
    {
        // With a beam extractor a view of type 14 has a single stripe, wherever the master cursor
        // lies.
        TestView beams(QStringLiteral("file1"), {&updateTestBeamExtractor}, false, 14);
        beams.calculateNbBucketStripes();
        EXPECT_EQ(beams.nbBucketStripes(), 1);
    }
    TestView top(QStringLiteral("file1"), {&updateTestEnvelopeExtractor}, false, 14);
    top.setImageSize(200, 50);
    // Moves the master's point 2 to x2 while point 0 stays at 10, so the span is x2 - 10.
    auto spanTo = [&](double x2) {
        Transaction guard;
        session::Cursor* master = top.masterCursor();
        master->pointQty.setValue(BaseType<unsigned>(3));
        master->point[0u]->setScanCoordinate(0, 10.0);
        master->point[2u]->setScanCoordinate(0, x2);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    };
    // Stripes are the span times 4 and at least 1: 10 to 15 gives 20 and 10 to 100 gives 360. A
    // span of 0.1 would give 0.4 and is raised to 1, as are a zero span and the reversed one to 9.
    struct Case
    {
        double x2;
        int stripes;
    };
    // Four stripes a millimetre, also past the picture's 50 pixels: a box reads the same stripes at any size.
    for (const Case& c : {Case{10.1, 1}, Case{10.0, 1}, Case{9.0, 1}, Case{15.0, 20}, Case{100.0, 360}}) {
        spanTo(c.x2);
        for (const QSize& size : {QSize(200, 50), QSize(300, 700)}) {
            top.setImageSize(size.width(), size.height());
            top.calculateNbBucketStripes();
            EXPECT_EQ(top.nbBucketStripes(), c.stripes) << c.x2 << " at " << size.height();
            // lastSample is the index of the last stripe, so it is 0 for a single stripe.
            EXPECT_EQ(top.viewState().lastSample, c.stripes - 1) << c.x2 << " at " << size.height();
        }
    }
    // The same extractor in a view of type 7 takes its count from the scan's beams and not from
    // the cursor.
    TestView cScan(QStringLiteral("file1"), {&updateTestEnvelopeExtractor}, false, 7);
    cScan.calculateNbBucketStripes();
    Transaction guard;
    EXPECT_EQ(cScan.nbBucketStripes(), scan()["beamQty"]->value().toInt());
}

TEST_F(HViewUpdateTest, thePaletteUpdateAppliesTheModelsPaletteAndFallsBackToRainbow)
{
    // The collection is global, so a copy is put back at the end. The ASSERT in choose leaves just
    // the lambda, so a failed commit does not skip that.
    const QMap<QString, HColorPalette> saved = globalViewPalettes();
    HColorPalette rainbow;
    rainbow.name = QStringLiteral("Rainbow");
    rainbow.stops = {{0.0, Qt::blue}, {1.0, Qt::red}};
    HColorPalette grey;
    grey.name = QStringLiteral("Grey");
    grey.stops = {{0.0, Qt::black}, {1.0, Qt::white}};
    globalViewPalettes().insert(rainbow.name, rainbow);
    globalViewPalettes().insert(grey.name, grey);
    TestView view(QStringLiteral("file1"), {});
    auto choose = [&](const QString& name) {
        Transaction guard;
        view.model()->options.palette.setValue(BaseType<QString>(name));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    };
    choose(QStringLiteral("Grey"));
    view.updatePalette();
    EXPECT_EQ(view.viewState().paletteName, QStringLiteral("Grey"));
    choose(QStringLiteral("NoSuchPalette"));
    ErrorLog log;
    // The lookup fails when the update runs, not when the name is committed: the option accepts a
    // palette that does not exist.
    view.updatePalette();
    EXPECT_NE(log.take().find("palette \"NoSuchPalette\" does not exist, reverting to Rainbow palette"),
              std::string::npos);
    EXPECT_EQ(view.viewState().paletteName, QStringLiteral("Rainbow"));
    globalViewPalettes() = saved;
}

TEST_F(HViewUpdateTest, theCriticalUpdateDrawsInTheForegroundOfTheUiPalette)
{
    TestView view(QStringLiteral("file1"), {});
    // Gives the view a size, so that a drawer exists to take the pen colour.
    view.startPlaying(64, 32, 16);
    ASSERT_NE(view.drawer(), nullptr);
    for (auto palette : {enums::Prefs::UIPalette::HIGH_CONTRAST, enums::Prefs::UIPalette::NORMAL}) {
        {
            Transaction guard;
            param::Prefs::instance()->uiPalette()->setValue(param::EnumValueOf<enums::Prefs::UIPalette>(palette));
        }
        // The alpha byte is masked off here and in the drawn pixel, so that just the colour is
        // compared.
        const QRgb foreground = param::Prefs::uiPaletteForeground() & 0xFFFFFFu;
        // Sets a pen colour of the test's own, so the line can match the foreground only if the
        // critical update replaces it.
        view.drawer()->h2dSetPenSettings(qRgb(1, 2, 3), 1, false);
        // Has to run before the line is drawn, since the line takes the pen in force at that
        // moment.
        view.updateParamSysCritical();
        view.drawer()->h2dClearBuffer();
        view.drawer()->h2dMoveTo(0, 10);
        view.drawer()->h2dDrawLine(63, 10);
        view.drawer()->lock();
        const QRgb drawn = view.drawer()->h2dImage()->pixel(30, 10) & 0xFFFFFFu;
        view.drawer()->unlock();
        EXPECT_EQ(drawn, foreground) << int(palette);
    }
}

TEST_F(HViewUpdateTest, theEnvelopeIsKeptWhileTheEnvelopeOrACalibrationZoneIsShown)
{
    TestView view(QStringLiteral("file1"), {});
    view.updateParamSysCritical();
    // The critical update fills in the data dimensions; the checks below are made for a resolution
    // of 1.
    ASSERT_EQ(view.viewDataDims().dataResolution, 1);
    // The envelope is kept exactly when its callback is in the view's list of draw callbacks.
    const auto kept = [&view] { return view.callbacks().contains(&updateEnvelopeCallback); };
    view.rebuildDrawCallbacks();
    EXPECT_FALSE(kept());
    // No explicit rebuild follows: setting the zone must update the callback list by itself.
    view.setCalibrationZone(1);
    ASSERT_TRUE(kept());
    // The zone's envelope holds the largest sample of each place over the frames drawn.
    const short first[] = {5, -7, 100, 0};
    const short second[] = {9, -3, 20, -4};
    // The callback is called directly with two frames of four samples, in place of the view's
    // thread.
    updateEnvelopeCallback(&view.viewDataDims(), &view.viewState(), first, 4, nullptr, nullptr, nullptr);
    updateEnvelopeCallback(&view.viewDataDims(), &view.viewState(), second, 4, nullptr, nullptr, nullptr);
    ASSERT_EQ(view.viewState().envelopeMax.size(), 4);
    // The maximum is signed, not by magnitude: of -7 and -3 it keeps -3, and of 0 and -4 it keeps
    // 0.
    EXPECT_EQ(view.viewState().envelopeMax, QVector<short>({9, -3, 100, 0}));
    view.setCalibrationZone(0);
    EXPECT_FALSE(kept());
    // The envelope display is enough to keep the callback with no calibration zone set.
    view.setEnvelope(true);
    EXPECT_TRUE(kept());
}
