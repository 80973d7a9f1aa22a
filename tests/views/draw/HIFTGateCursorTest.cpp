/*
 * Exercises the interface trigger's gate cursor on a live A-scan: when it may be added, how its
 * place follows the scan's settings, how drags write those settings back, and where it searches
 * and draws. The fixture opens a file, sets velocities and range, and owns one view; edits go
 * through commit(), and results are read back from the session gate under a Transaction. Because
 * settings and gate update each other through the event loop, tests that check this exchange call
 * settle() between a change and the reading of its result. The last two tests put a plain gate on
 * the same view, whose samples follow its sound path.
 */
#include "views/draw/HIFTGateCursor.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "datasource/slice/SliceList.h"
#include "session/Gate.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ExtendedProperties.h"

#include <QCoreApplication>

#include <cmath>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// An A-scan whose drawing properties add a sample offset, with its interface shift at hand.
class OffsetAScan : public HAScan
{
public:
    using HAScan::HAScan;
    // Returns a plain field that a test can change at any time, so one view can serve cases with
    // and without an offset.
    int drawingSampleOffset() const override { return offset; }
    ExtendedProperties& record() { return *mViewState.extendedProperties; }
    // The interface trigger as a rendering finds it, published to the conversions: under the rendering's lock.
    void setFoundTrigger(int sample)
    {
        DatafeedMutexLocker locker(this);
        // The shift has to be written before the tables are published, since the conversions read
        // the published state; both steps fall inside the locker's scope.
        record().syncShift = sample;
        publishConversionTables();
    }
    // Zero leaves the drawing unshifted; the test of the peak search sets 7.
    int offset = 0;
};

// Members are built in declaration order and destroyed in reverse: the appearance is loaded first
// and restored last, and the file is open before the view asks for its scan's name. The
// constructor body runs after all of them, so the settings are written with the view already in
// place.
class HIFTGateCursorTest : public ::testing::Test
{
protected:
    // Both wave velocities get the same 5.92 mm/us, so the expected paths hold whichever wave the
    // scan uses. With the start path at 0, a round trip of t us lies at 5.92 * t / 2 mm.
    HIFTGateCursorTest()
    {
        commit([&] {
            config::Config& config = open.file->config();
            config.part().longWaveVelocity.setValue(datatype::Velocity(5.92));
            config.part().shearWaveVelocity.setValue(datatype::Velocity(5.92));
            scan().startPath.setValue(datatype::TravelLength(0));
            scan().rangePath.setValue(datatype::TravelLength(150));
        });
        setIft(true, 10.0, 20.0, 30.0);
    }

    config::Scan& scan() { return firstScan(*open.file); }

    // Runs the edit inside one transaction, so all its changes are validated and committed
    // together. A refused commit fails the test, but the fatal assertion returns from this
    // function only and the caller carries on.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Start and range are round-trip times in us and the threshold is an amplitude. The range is a
    // length, so the gate's far end lies at start + range.
    void setIft(bool active, double start, double range, double threshold)
    {
        commit([&] {
            scan().iftActive.setValue(BaseType<bool>(active));
            scan().iftGateStart.setValue(datatype::Lapse(start));
            scan().iftGateRange.setValue(datatype::Lapse(range));
            scan().iftGateThreshold.setValue(datatype::Amplitude(threshold));
        });
    }

    struct Settings
    {
        double start;
        double range;
        double threshold;
    };
    // Copies the values out as plain doubles while the transaction is open, so callers can compare
    // them after it has closed.
    Settings settings()
    {
        Transaction guard;
        return {scan().iftGateStart.get().value(), scan().iftGateRange.get().value(),
                scan().iftGateThreshold.get().value()};
    }

    // Gives null both when the manager refuses the gate, which it reports by an empty name, and
    // when the cursor is of another class. Callers assert on the result before using it.
    HIFTGateCursor* addIft()
    {
        const QString name = view.cursorManager().addIftGateCursor();
        return dynamic_cast<HIFTGateCursor*>(cursorNamed(name));
    }

    HViewCursor* cursorNamed(const QString& name)
    {
        return name.isEmpty() ? nullptr : view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name));
    }

    // The session's gate is found by the view cursor's name, so that name must exist in the
    // session and belong to a gate. The transaction here ends on return; callers hold their own
    // around any use of the reference, which means the two nest.
    session::Gate& gateOf(HViewCursor* cursor)
    {
        Transaction guard;
        return static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(cursor->name()));
    }

    // Sound paths and levels of the two ends.
    struct Ends
    {
        double start;
        double stop;
        double level0;
        double level1;
    };
    // Reads the session's points rather than screen positions, so the values are in mm of sound
    // path and in amplitude, free of pixel rounding.
    Ends endsOf(HViewCursor* cursor)
    {
        Transaction guard;
        session::Gate& gate = gateOf(cursor);
        return {gate.point[0u]->metalPath(), gate.point[1u]->metalPath(), gate.point[0u]->amplitude(),
                gate.point[1u]->amplitude()};
    }

    // One delivered change can queue the next, as when a moved gate writes a setting that in turn
    // places the gate. Several rounds let such a chain run out before a test looks at the result.
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    // The view's rendering thread reads the appearance: loaded before the view is made, given back after it went.
    struct LoadedAppearance
    {
        LoadedAppearance() { viewAppearance.load(QStringLiteral(":viewappearance.ini")); }
        ~LoadedAppearance() { viewAppearance = saved; }
        // The initialiser runs before the constructor's body, so this holds the appearance from
        // before load() replaced it.
        const ViewAppearance saved = viewAppearance;
    };
    const LoadedAppearance appearance;
    const config::test::OpenFile open{QStringLiteral("iftFile"), QString()};
    // The file name has to match the one given to the open file above, and the scan name is the
    // one the view looks its scan up by.
    OffsetAScan view{QStringLiteral("iftFile"), scanNameOf(*open.file), QString()};
    DataViewShow shown;

    // Static because it runs while the fixture is still being built; it depends on the file alone.
    static QString scanNameOf(config::File& file)
    {
        Transaction guard;
        return firstScan(file).objectName();
    }
};

} // namespace

TEST_F(HIFTGateCursorTest, isAddedOnlyWhileTheInterfaceTriggerIsOnAndOncePerView)
{
    setIft(false, 10.0, 20.0, 30.0);
    {
        LogCapture log;
        EXPECT_TRUE(view.cursorManager().addIftGateCursor().isEmpty());
        const std::string text = log.take();
        const auto line = text.find("Adding HIFTGateCursor cancelled, IFT not active.");
        ASSERT_NE(line, std::string::npos);
        // Checks that the message's own line starts with the level. The right side is the start of
        // that line: one past the last newline before it, or 0 when there is none, because npos +
        // 1 wraps to 0.
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    EXPECT_EQ(view.cursorManager().cursorOfKind(enums::CursorType::IFT_GATE), nullptr);
    setIft(true, 10.0, 20.0, 30.0);
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->cursorType(), int(enums::CursorType::IFT_GATE));
    EXPECT_TRUE(view.cursorManager().addIftGateCursor().isEmpty());
    // The empty name above shows that the second gate was refused; the count shows that the
    // refusal left no extra cursor behind.
    int count = 0;
    for (int i = 0; i < view.cursorManager().count(); ++i)
        count += view.cursorManager().cursorAt(i)->cursorType() == enums::CursorType::IFT_GATE ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(HIFTGateCursorTest, aNewGateIsInTheForegroundColourWithDualPolaritySwitchedOff)
{
    {
        // The session gate's own default is dual polarity.
        Transaction guard;
        session::Session& session = session::test::sessionOf(*open.file);
        // Built directly from the session class, past the cursor manager. True here and false for
        // the gate added below shows that adding it as a view cursor is what switches dual
        // polarity off.
        session::Gate probe(&session.cursors, QStringLiteral("probeGate"), -1, enums::CursorType::IFT_GATE,
                            *view.cursorManager().axisFrame(), view.viewName());
        EXPECT_TRUE(probe.isAbsoluteTriggered.get().value());
        guard.validateAndCommitOrCancel();
    }
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    Transaction guard;
    session::Gate& g = gateOf(gate);
    EXPECT_EQ(int(g.color.get().value()), int(enums::Color::FOREGROUND));
    EXPECT_FALSE(g.isAbsoluteTriggered.get().value());
    EXPECT_EQ(gate->color(), HViewCursor::colorOf(enums::Color::FOREGROUND));
}

TEST_F(HIFTGateCursorTest, isPlacedFromTheSettingsInSoundPathAndANewThresholdMovesBothEnds)
{
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isPlacedFromScan());
    Ends ends = endsOf(gate);
    // 10 us and 20 us of round trip at 5.92 mm/us from a start path of 0.
    EXPECT_NEAR(ends.start, 29.6, 1e-9);
    // The stop is start plus range, 30 us of round trip: 5.92 * 15 = 88.8 mm.
    EXPECT_NEAR(ends.stop, 88.8, 1e-9);
    EXPECT_DOUBLE_EQ(ends.level0, 30.0);
    EXPECT_DOUBLE_EQ(ends.level1, 30.0);
    commit([&] { scan().iftGateThreshold.setValue(datatype::Amplitude(55.0)); });
    settle();
    ends = endsOf(gate);
    EXPECT_DOUBLE_EQ(ends.level0, 55.0);
    EXPECT_DOUBLE_EQ(ends.level1, 55.0);
    EXPECT_NEAR(ends.start, 29.6, 1e-9);
    // A start path counts in full, the times in half.
    commit([&] {
        scan().startPath.setValue(datatype::TravelLength(10));
        scan().iftGateStart.setValue(datatype::Lapse(4.0));
    });
    settle();
    ends = endsOf(gate);
    EXPECT_NEAR(ends.start, 10.0 + 5.92 * 2.0, 1e-9);
    // Half of 4 + 20 us is 12 us, so the stop is 10 + 71.04 = 81.04 mm, and the start is 10 +
    // 11.84 = 21.84 mm.
    EXPECT_NEAR(ends.stop, 10.0 + 5.92 * 12.0, 1e-9);
    // The exchange ends with the settings as written.
    const Settings s = settings();
    EXPECT_NEAR(s.start, 4.0, 1e-9);
    EXPECT_NEAR(s.range, 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.threshold, 55.0);
}

// Each case resets the settings, moves the gate and compares what arrives in the settings with the
// moved points. The start may not fall below 0 nor the range below 0.01, a locked start keeps its
// value, and the threshold stays at 30 throughout.
TEST_F(HIFTGateCursorTest, dragsWriteTheSettingsBackWithTheirFloorsAndSpareLockedOnes)
{
    shown.show(view, *open.file, 600, 200);
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    settle();
    // Pixel positions are taken once, with the start at 10 us, and serve as mouse targets for the
    // drag cases, which reset the gate to that same start.
    const QPoint start = gate->position2();
    const QPoint stop = gate->position3();
    ASSERT_LT(start.x(), stop.x());
    // Part 4 goes with point 0, the start, and part 6 with point 1, the stop. The stepped case
    // switches the scan area lock off so that the start can pass below 0, which is what brings the
    // floor of the start setting into play.
    const struct
    {
        const char* what;
        int part; // 0: key steps to the left instead of a drag
        int x;
        bool scanAreaLock;
        bool startLocked;
        double fromStart;
        double wantStart; // < 0: from the moved point
        double wantRange; // < 0: from the moved points
    } cases[] = {
        {"start to the right", 4, start.x() + 30, true, false, 10.0, -1, -1},
        {"stop onto and past the start", 6, start.x() - 1, true, false, 10.0, -1, 0.01},
        {"start stepped before the range start", 0, 0, false, false, 0.0, 0.0, -1},
        {"locked start", 4, start.x() + 60, true, true, 10.0, 10.0, -1},
    };
    for (const auto& c : cases) {
        setIft(true, c.fromStart, 20.0, 30.0);
        commit([&] {
            gateOf(gate).lockInScanArea.setValue(BaseType<bool>(c.scanAreaLock));
            scan().iftGateStart.setLockState(c.startLocked ? param::Param::LOCKED : param::Param::NOT_SET);
        });
        settle();
        if (c.part == 0) {
            for (int i = 0; i < 5; ++i)
                gate->moveByStep(-1, 1);
        } else {
            gate->startMouseMove(c.x, start.y(), c.part == 6 ? 1 : 0);
            gate->mouseMoveTo(c.part, c.x, start.y(), c.part == 6 ? 1 : 0);
        }
        // Read before settle(), so the expected settings come from the points as the move left
        // them and not from points already touched by the exchange with the settings.
        const Ends moved = endsOf(gate);
        if (c.part == 0)
            ASSERT_LT(moved.start, 0.0) << c.what;
        settle();
        const Settings s = settings();
        const double wantStart = c.wantStart >= 0 ? c.wantStart : 2.0 * moved.start / 5.92;
        // The range counts from the floored start, so the part of the gate before 0 is lost. With
        // the start at -2.96 mm and the stop at 56.24 mm it is 2 * 56.24 / 5.92 = 19 us, not 20.
        const double wantRange =
            c.wantRange >= 0 ? c.wantRange : 2.0 * (moved.stop - std::max(0.0, moved.start)) / 5.92;
        EXPECT_NEAR(s.start, wantStart, 1e-6) << c.what;
        if (!c.startLocked)
            EXPECT_NEAR(s.range, wantRange, 1e-6) << c.what;
        EXPECT_GE(s.range, 0.01) << c.what;
        EXPECT_DOUBLE_EQ(s.threshold, 30.0) << c.what;
        // Cleared after each case so that a lock does not reach the next setIft(), which writes
        // the start anew.
        commit([&] { scan().iftGateStart.setLockState(param::Param::NOT_SET); });
    }
}

TEST_F(HIFTGateCursorTest, theExchangeWithTheSettingsStopsOnceTheyAgree)
{
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    settle();
    int writes = 0;
    // Connected after the first settle(), so the writes made while placing the new gate are not
    // counted. Both parameters share one counter, and the limit of 2 below covers them together.
    QObject::connect(&scan().iftGateStart, &param::Param::affected, [&] { ++writes; });
    QObject::connect(&scan().iftGateRange, &param::Param::affected, [&] { ++writes; });
    // A start in a third of a microsecond gives a path with rounding; the round trip still ends.
    commit([&] { scan().iftGateStart.setValue(datatype::Lapse(1.0 / 3.0)); });
    settle();
    // The count is taken after one settle() and compared after a second: a further write would
    // mean that gate and settings still answer each other.
    const int afterOne = writes;
    settle();
    EXPECT_EQ(writes, afterOne);
    EXPECT_LE(afterOne, 2);
    EXPECT_NEAR(settings().start, 1.0 / 3.0, 1e-9);
    // A third of a us of round trip is a sixth one way: 5.92 / 6, about 0.987 mm.
    EXPECT_NEAR(endsOf(gate).start, 5.92 / 6.0, 1e-9);
}

TEST_F(HIFTGateCursorTest, aDragOnAnInterfaceShiftedScanLandsUnderTheMouse)
{
    shown.show(view, *open.file, 600, 200);
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    settle();
    view.setFoundTrigger(40);
    // Places the cursor again under the new shift, so the start pixel read below belongs to the
    // shifted scan.
    gate->setPosFromData();
    settle();
    const QPoint start = gate->position2();
    // A key step moves by a step, with no shift added.
    const double before = endsOf(gate).start;
    gate->moveByStep(1, 1);
    EXPECT_LT(std::abs(endsOf(gate).start - before), 1.0);
    settle();
    // An absolute pixel, so the key step made above does not matter. If the shift were counted
    // twice or left out on the way from pixel to sample, the gate would land beside the mouse; one
    // pixel is left for rounding.
    const int target = start.x() + 50;
    gate->startMouseMove(target, start.y(), 0);
    gate->mouseMoveTo(4, target, start.y(), 0);
    settle();
    EXPECT_NEAR(gate->position2().x(), target, 1);
}

TEST_F(HIFTGateCursorTest, itsSearchIgnoresTheViewsSampleOffsetWhichOtherGatesAddUnlessCulling)
{
    view.offset = 7;
    HIFTGateCursor* ift = addIft();
    ASSERT_NE(ift, nullptr);
    const QString gateName = view.cursorManager().addGateCursor(-1);
    HViewCursor* gate = cursorNamed(gateName);
    ASSERT_NE(gate, nullptr);
    int first = 0;
    int last = 0;
    {
        Transaction guard;
        session::Gate& g = gateOf(ift);
        first = g.point[0u]->sample();
        last = g.point[1u]->sample();
    }
    // Keeps the echo at least 10 samples after the window's start. The plain gate reads 7 samples
    // further on, and the echo must lie inside that moved window too.
    ASSERT_LT(first + 20, last);
    commit([&] {
        session::Gate& g = gateOf(gate);
        g.point[0u]->sampleLeaf().setValue(datatype::IntegerIndex(first));
        g.point[1u]->sampleLeaf().setValue(datatype::IntegerIndex(last));
        g.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(30.0));
        g.wasPositioned.storeDirectly(true);
    });
    const int echo = (first + last) / 2;
    // The 100 samples beyond the window's end keep the offset search within the data.
    datasource::Slice slice = datasource::Slice::owning(quint32(last + 100), 0);
    slice.setSample(quint32(echo), 12000);
    datasource::SliceList list;
    list.slices.append(slice);
    // An echo stored at index 100 is reported by the plain gate at 93, as its offset of 7 is added
    // when reading, and by the interface gate at 100. With culling on, both report 100.
    const struct
    {
        bool culling;
        int iftPeak;
        int gatePeak;
    } cases[] = {{false, echo, echo - 7}, {true, echo, echo}};
    for (const auto& c : cases) {
        commit([&] { view.model()->options.iftCulling.setValue(BaseType<bool>(c.culling)); });
        for (HViewCursor* cursor : {static_cast<HViewCursor*>(ift), gate}) {
            cursor->updatePeakFlankPos();
            cursor->calculatePeaks(list, 1, 2);
        }
        EXPECT_TRUE(ift->peakRecord().found) << c.culling;
        EXPECT_EQ(ift->peakRecord().sample, c.iftPeak) << c.culling;
        EXPECT_TRUE(gate->peakRecord().found) << c.culling;
        EXPECT_EQ(gate->peakRecord().sample, c.gatePeak) << c.culling;
    }
}

TEST_F(HIFTGateCursorTest, aGateWithoutItsScanWarnsAndIsStillBuilt)
{
    OffsetAScan lost(QStringLiteral("iftFile"), QStringLiteral("noSuchScan"), QString());
    // Started after the view is made, so the text holds what is logged while the gate is
    // constructed.
    LogCapture log;
    HIFTGateCursor gate(-1, &lost, *lost.cursorManager().axisFrame());
    EXPECT_NE(log.take().find("HIFTGateCursor(): Can't access zor::session::Cursor, not accessible or already deleted"),
              std::string::npos);
    EXPECT_FALSE(gate.isPlacedFromScan());
}

TEST_F(HIFTGateCursorTest, isDrawnInTheForegroundColourWhereTheInterfaceShiftDoesNotMoveIt)
{
    shown.show(view, *open.file, 600, 200);
    HIFTGateCursor* gate = addIft();
    ASSERT_NE(gate, nullptr);
    view.setFoundTrigger(40);
    gate->setPosFromData();
    int startSample = 0;
    {
        Transaction guard;
        startSample = gateOf(gate).point[0u]->sample();
    }
    // The last argument chooses the conversion: true leaves the interface shift out, false applies
    // it. The check that the two pixels differ keeps the position test below from passing by
    // accident.
    const QPoint raw = view.dataToScreen(0, startSample, true);
    const QPoint shifted = view.dataToScreen(0, startSample, false);
    ASSERT_NE(raw.x(), shifted.x());
    EXPECT_EQ(gate->position2().x(), raw.x());
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    {
        QPainter painter(&image);
        gate->draw(&painter);
    }
    // The alpha bits are added because QImage::pixel() returns opaque colours for an RGB32 image.
    const QRgb foreground = 0xFF000000u | HViewCursor::colorOf(enums::Color::FOREGROUND);
    const QPoint p = gate->position2();
    EXPECT_EQ(image.pixel(p.x() + 3, p.y()), foreground);
    // The segment begins at the raw start, left of where the shift would put it.
    EXPECT_EQ(image.pixel(p.x() - 4, p.y()), 0xFF000000u);
    // The shifted start must lie more than 4 pixels to the right; otherwise the pixel checked at 3
    // to the right could belong to a gate drawn with the shift.
    EXPECT_GT(shifted.x(), raw.x() + 4);
}

// The rows run in turn on one view, so each starts from the state the row before left. The third
// repeats the first to show that the gate comes back after culling removed it, and the last that
// it goes with the trigger.
TEST_F(HIFTGateCursorTest, theAScanKeepsItsGateWhileTheTriggerIsOnWithoutCulling)
{
    const struct
    {
        bool active;
        bool culling;
        bool gate;
    } cases[] = {{true, false, true}, {true, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& c : cases) {
        commit([&] {
            scan().iftActive.setValue(BaseType<bool>(c.active));
            view.model()->options.iftCulling.setValue(BaseType<bool>(c.culling));
        });
        // The gate is not added by hand here: this call brings the view's cursors in line with the
        // options.
        view.updateParamSysMeasure();
        EXPECT_EQ(view.cursorManager().cursorOfKind(enums::CursorType::IFT_GATE) != nullptr, c.gate)
            << c.active << c.culling;
    }
}

// A plain gate on the same A-scan: its samples follow its sound path, which is what a move writes.
TEST_F(HIFTGateCursorTest, aPlainGateIsDrawnAndSearchesAtTheSamplesOfItsSoundPath)
{
    // With the trigger off, the view keeps no interface gate that could be drawn beside the plain
    // one.
    setIft(false, 10.0, 20.0, 30.0);
    shown.show(view, *open.file, 600, 200);
    HViewCursor* gate = cursorNamed(view.cursorManager().addGateCursor(-1));
    ASSERT_NE(gate, nullptr);
    view.cursorManager().refreshCursorsFromData();
    double perMm = 0.0;
    double startPath = 0.0;
    {
        Transaction guard;
        // perBucket() is the sound path of one sample in mm, so its inverse turns mm into samples.
        // At 0.5 mm per sample, for example, a point 37 mm past the start path would be sample 74.
        perMm = 1.0 / config::SoundPath::of(scan()).perBucket();
        startPath = scan().startPath.get().value();
    }
    ASSERT_GT(perMm, 0.0);
    // Paths and samples are read in one transaction, so they belong to the same state of the gate.
    const auto samplesOf = [&](double& path0, double& path1) {
        Transaction guard;
        session::Gate& g = gateOf(gate);
        path0 = g.point[0u]->metalPath();
        path1 = g.point[1u]->metalPath();
        return qMakePair(g.point[0u]->sample(), g.point[1u]->sample());
    };
    double p0 = 0.0;
    double p1 = 0.0;
    QPair<int, int> samples = samplesOf(p0, p1);
    // The first gate of a 150 mm range sits at a quarter of it, a fifth of the range long.
    EXPECT_DOUBLE_EQ(p0, 37.0);
    // A quarter of 150 is 37.5, of which the whole 37 mm count; a fifth adds 30 mm and gives 67.
    EXPECT_DOUBLE_EQ(p1, 67.0);
    EXPECT_EQ(samples.first, int(std::lround((p0 - startPath) * perMm)));
    EXPECT_EQ(samples.second, int(std::lround((p1 - startPath) * perMm)));
    // Keeps the first sample clear of the gate, for the empty pixel checked there, and puts the
    // larger echo at half the start sample truly before the window.
    ASSERT_GT(samples.first, 10);

    // Drawn from the pixel of its start path: nothing at the first sample.
    const auto drawnGate = [&] {
        QImage image(600, 200, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        QPainter painter(&image);
        gate->draw(&painter);
        return image;
    };
    const QRgb yellow = 0xFF000000u | HViewCursor::colorOf(enums::Color::YELLOW);
    // Checks the cursor's own position, a pixel just inside the segment, and the same height near
    // sample 0, which stays black unless the gate is drawn from the wrong end of the scan.
    const auto checkDrawnAt = [&](int sample) {
        const QImage image = drawnGate();
        const QPoint start = view.dataToScreen(0, sample, false);
        const int y = gate->position2().y();
        EXPECT_EQ(gate->position2().x(), start.x()) << sample;
        EXPECT_EQ(image.pixel(start.x() + 4, y), yellow) << sample;
        EXPECT_EQ(image.pixel(view.dataToScreen(0, 0, false).x() + 4, y), 0xFF000000u) << sample;
    };
    checkDrawnAt(samples.first);

    // The search reads the samples of the path window: an echo inside it, a larger one before it.
    const int inside = (samples.first + samples.second) / 2;
    datasource::Slice slice = datasource::Slice::owning(quint32(samples.second + 100), 0);
    slice.setSample(quint32(inside), 12000);
    // Stronger than the echo inside, so a search that ran beyond the window would report this one.
    slice.setSample(quint32(samples.first / 2), 16000);
    datasource::SliceList list;
    list.slices.append(slice);
    gate->updatePeakFlankPos();
    gate->calculatePeaks(list, 1, 2);
    EXPECT_TRUE(gate->peakRecord().found);
    EXPECT_EQ(gate->peakRecord().sample, inside);

    // A move along the sound path writes the path only; the next placement brings the sample along.
    commit([&] { gateOf(gate).point[0u]->metalPathLeaf().setValue(datatype::TravelLength(20.0)); });
    view.cursorManager().refreshCursorsFromData();
    samples = samplesOf(p0, p1);
    EXPECT_EQ(samples.first, int(std::lround((20.0 - startPath) * perMm)));
    checkDrawnAt(samples.first);
}

TEST_F(HIFTGateCursorTest, aPlainGateFollowingThePeakTakesItsSoundPathAlong)
{
    setIft(false, 10.0, 20.0, 30.0);
    shown.show(view, *open.file, 600, 200);
    HViewCursor* gate = cursorNamed(view.cursorManager().addGateCursor(-1));
    ASSERT_NE(gate, nullptr);
    view.cursorManager().refreshCursorsFromData();
    // Switched on after the first placement, so the samples read next are still those of the
    // unmoved window.
    commit([&] { gateOf(gate).followPeak.setValue(BaseType<bool>(true)); });
    int first = 0;
    int last = 0;
    {
        Transaction guard;
        first = gateOf(gate).point[0u]->sample();
        last = gateOf(gate).point[1u]->sample();
    }
    // An echo a little after the window's middle: the gate recentres on it.
    const int echo = (first + last) / 2 + 10;
    datasource::Slice slice = datasource::Slice::owning(quint32(last + 100), 0);
    slice.setSample(quint32(echo), 12000);
    datasource::SliceList list;
    list.slices.append(slice);
    gate->updatePeakFlankPos();
    // The search itself moves the gate when it follows the peak, so the new start can be read
    // right after this call.
    gate->calculatePeaks(list, 1, 2);
    int moved = 0;
    {
        Transaction guard;
        moved = gateOf(gate).point[0u]->sample();
    }
    ASSERT_NEAR(moved, first + 10, 1);
    // The placement that follows keeps the recentred start.
    view.cursorManager().refreshCursorsFromData();
    Transaction guard;
    EXPECT_EQ(gateOf(gate).point[0u]->sample(), moved);
}
