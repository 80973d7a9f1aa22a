/*
 * Checks how HViewFrame sets up the rulers around a view: limits, units, folding at the wall,
 * ticks, grid lines and the position indicator. Two tests pass plain numbers to functions that
 * need no frame; the others set axes and limits in the fixture, load a frame, and compare what its
 * rulers report after an Adjust call or an indicator refresh. Axes and limits must be set before
 * load, while parameters change inside a param::Transaction. The unit system belongs to one shared
 * preferences instance, so the tests that switch it to 1 put it back to 0 before they end.
 */
#include "views/class/HViewFrame.h"

#include "config/ConfigTestKit.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "hcl/Emu.h"
#include "hcl/Hcl.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "support/ErrorLog.h"
#include "support/ThreadKit.h"
#include "views/class/Ruler.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/OverlayLines.h"
#include "views/frame/HViewFrameTestKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <thread>

using namespace zor;
using zor::views::test::FrameFixture;
using zor::views::test::TestView;

namespace {

class HViewFrameRulersTest : public FrameFixture
{
protected:
    // Needs a configuration with at least one scan, and takes the first child to be a config::Scan
    // without checking. It opens no transaction itself, so callers that read or change the scan's
    // parameters hold one.
    config::Scan& firstScan() { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }

    // The mode comes in as a plain number so that the case tables can list it; it is cast to the
    // enum with no range check.
    void setTravelMode(int mode)
    {
        // The guard ends with the method, so the new mode is in force when the test next calls the
        // frame.
        param::Transaction guard;
        firstScan().travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::E(mode)));
    }

    static void setUnitSystem(int system)
    {
        // This changes the preferences singleton, not the open file: a value left at 1 would still
        // hold for whatever runs next in the same process.
        param::Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::E(system)));
    }
};

} // namespace

// escalateRulerUnit works in place on its four reference arguments, so each case checks all of
// them. The limits and the scale have to be divided by the same factor, otherwise the labels would
// no longer fit the ruler.
TEST(HViewFrameUnitTest, longSpansTakeTheLargerUnit)
{
    struct Case
    {
        float start, stop;
        int unit;
        float wantStart, wantStop;
        double wantScale;
        int wantUnit;
    };
    // Unit 2 turns into 7 by a factor of 1000 and unit 8 into 12 by a factor of 12: 0 to 72
    // becomes 0 to 6, and the scale 10 becomes 10/12. The switch needs a span above the threshold,
    // so exactly 1000 or 60 stays as it is. The span counts and not the single limits: -800 to 300
    // is 1100 long and becomes -0.8 to 0.3. Unit 21 has no larger unit here, even at 5000.
    const Case cases[] = {
        {0, 1500, 2, 0, 1.5f, 0.01, 7}, {0, 1000, 2, 0, 1000, 10, 2},         {0, 72, 8, 0, 6, 10.0 / 12.0, 12},
        {0, 60, 8, 0, 60, 10, 8},       {-800, 300, 2, -0.8f, 0.3f, 0.01, 7}, {0, 5000, 21, 0, 5000, 10, 21},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, because the call overwrites them.
        float start = c.start, stop = c.stop;
        double scale = 10;
        int unit = c.unit;
        HViewFrame::escalateRulerUnit(start, stop, scale, unit);
        EXPECT_FLOAT_EQ(start, c.wantStart) << c.stop;
        EXPECT_FLOAT_EQ(stop, c.wantStop) << c.stop;
        EXPECT_DOUBLE_EQ(scale, c.wantScale) << c.stop;
        EXPECT_EQ(unit, c.wantUnit) << c.stop;
    }
}

TEST(HViewFrameUnitTest, curvedDepthIsMeasuredFromTheOuterSurface)
{
    // The arguments are path, outer radius and angle to the radius. All three expected values
    // agree with R - sqrt(R² + s² - 2·R·s·cos a): with s = 5 and a = 0 the end lies 95 from the
    // centre, which is a depth of 5.
    EXPECT_NEAR(curvedSurfaceDepth(5, 100, 0), 5.0, 1e-12);
    EXPECT_NEAR(curvedSurfaceDepth(0, 100, 0.7), 0.0, 1e-12);
    // Along a tangent the depth grows slowly.
    EXPECT_NEAR(curvedSurfaceDepth(10, 100, M_PI / 2), 100 - std::sqrt(10100.0), 1e-12);
}

// A ruler cannot show an empty span, so 10 to 10 becomes 10 to 11. Limits given as 50 to 20 are
// stored in ascending order, and the reversal is kept in the inverted flag instead.
TEST_F(HViewFrameRulersTest, equalLimitsGrowByOneAndReversedOnesSwapWithTheMirror)
{
    struct Case
    {
        float start, stop;
        double wantStart, wantStop;
        bool inverted;
    };
    // The view is not mirrored (orientation 0): swapped limits invert the rulers.
    const Case cases[] = {{10, 10, 10, 11, false}, {50, 20, 20, 50, true}, {0, 30, 0, 30, false}};
    for (const Case& c : cases) {
        vertical[0] = c.start;
        vertical[1] = c.stop;
        // A new frame for each case, loaded after the limits are set, so that no inverted flag
        // carries over from the case before.
        auto frame = load(7);
        ASSERT_NE(frame->view(), nullptr);
        frame->AdjustLeftRulers();
        // AdjustLeftRulers sets both vertical rulers, so the right one has to agree with the left.
        for (Ruler* ruler : {frame->leftRuler(), frame->rightRuler()}) {
            EXPECT_DOUBLE_EQ(ruler->startValue(), c.wantStart) << c.start;
            EXPECT_DOUBLE_EQ(ruler->endValue(), c.wantStop) << c.start;
            EXPECT_EQ(ruler->isInverted(), c.inverted) << c.start;
        }
    }
}

TEST_F(HViewFrameRulersTest, metalPathLimitsFollowTheTravelModeAndTheUnitSystem)
{
    verticalAxis = cursor::Axis(enums::Axis::METAL_PATH);
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    double velocity = 0;
    {
        // The expected values are worked out from the scan's own velocity, so the test does not
        // depend on the default material.
        param::Transaction guard;
        velocity = firstScan().velocity.value().toDouble();
    }
    // The velocity is a divisor in the case table below; zero would make those expected values
    // meaningless.
    ASSERT_GT(velocity, 0);
    struct Case
    {
        int travel;
        int units;
        double stop;
    };
    const double inch = 1 / 25.4;
    // The input limit is 50 each time. Modes 0 and 2 double it, and modes 2 and 3 divide it by the
    // velocity. Unit system 1 converts only the modes that remain lengths: mode 1 gives 50 / 25.4,
    // about 1.969, and mode 0 gives 100 / 25.4, about 3.937, while mode 3 keeps 50 / velocity in
    // both systems.
    const Case cases[] = {
        {2, 0, 100 / velocity}, {3, 0, 50 / velocity}, {0, 0, 100},        {1, 0, 50},
        {1, 1, 50 * inch},      {3, 1, 50 / velocity}, {0, 1, 100 * inch},
    };
    for (const Case& c : cases) {
        setTravelMode(c.travel);
        setUnitSystem(c.units);
        float start = 0, stop = 50;
        bool swapped = false;
        frame->AdjustStartStop(enums::Axis::METAL_PATH, start, stop, swapped);
        EXPECT_FLOAT_EQ(start, 0) << c.travel << " " << c.units;
        // The tolerance is relative, because the expected stops range from 100 down to 50 divided
        // by the velocity.
        EXPECT_NEAR(stop, c.stop, 1e-4 * c.stop) << c.travel << " " << c.units;
        EXPECT_FALSE(swapped);
    }
    setUnitSystem(0);
}

TEST_F(HViewFrameRulersTest, aSwitchedOffTopRulerHidesAndTheOptionsAreWrittenOnce)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    // All four ruler bits are on and the grid bits are off, the state from which one ruler is then
    // taken away.
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->topRuler()->isVisible());
    {
        param::Transaction guard;
        modelOf(*frame).options.topRuler.setValue(BaseType<bool>(false));
    }
    // The test calls nothing on the frame here: the option change has to reach it through the
    // event loop. The second pass gives work queued during the first one a chance to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->topRuler()->isVisible());
    EXPECT_TRUE(frame->bottomRuler()->isVisible());
    // Only the lowest bit, the top ruler's, has gone from 0x0F; the other three rulers keep
    // theirs.
    EXPECT_EQ(frame->rulerFlags(), 0x0E);
    // The options the frame wrote change nothing more.
    frame->SlotRulerOptionChanged();
    EXPECT_EQ(frame->rulerFlags(), 0x0E);
    param::Transaction guard;
    // The model has to agree with the flags: had the frame written its old flags back, the option
    // would read true again.
    EXPECT_FALSE(modelOf(*frame).options.topRuler.get().value());
    EXPECT_TRUE(modelOf(*frame).options.bottomRuler.get().value());
}

TEST_F(HViewFrameRulersTest, hiddenVerticalRulersGiveTheGridNoVerticalTicks)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    frame->slotRulerTicksChanged();
    // The argument picks the axis: false asks for the ticks of the vertical rulers, true for those
    // of the horizontal ones.
    EXPECT_FALSE(frame->view()->rulerTicks(false).isEmpty());
    // This also switches off the bottom ruler, so the horizontal ticks checked below come from the
    // top ruler alone.
    frame->SetShowHideRulersGrid(HViewFrame::TopRulerBit);
    frame->slotRulerTicksChanged();
    EXPECT_TRUE(frame->view()->rulerTicks(false).isEmpty());
    EXPECT_FALSE(frame->view()->rulerTicks(true).isEmpty());
}

// A user turns the grid on and off while the view draws: the rendering thread reads the flags the GUI thread
// writes, and the picture after the last turn shows the grid at the rulers' ticks.
TEST_F(HViewFrameRulersTest, aGridTurnedOnWhileTheViewDrawsLiesOnTheTicks)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    TestView& view = *viewOf(*frame);
    // The grid is the only callback set for drawing, so no other overlay can colour the pixels
    // that the test reads.
    view.setCallbacks({&drawGridCallback});
    const QSize size = frame->viewWidget()->size();
    view.startPlaying(size.width(), size.height(), 16);
    // Hands the rulers' present ticks to the view; the columns to probe are taken from them, so
    // this has to come first.
    frame->slotRulerTicksChanged();
    const QList<int> ticks = view.rulerTicks(true);
    ASSERT_GE(ticks.size(), 2);
    const int onTick = ticks.at(1);
    // Halfway between two neighbouring ticks, where no grid line may lie: ticks at 40 and 80 would
    // give column 60.
    const int offTick = (ticks.at(0) + ticks.at(1)) / 2;
    const datasource::Slice slice = datasource::Slice::owning(8, 1);
    // Draws one slice and reads a pixel at mid-height, all on the rendering thread, so no other
    // draw can come between the two. The drawer is locked only for the read, after renderSlice has
    // returned. If the call does not run, the result is 0.
    const auto columnPixel = [&](int x) {
        std::optional<QRgb> pixel;
        zor::test::callBlocking(view.viewThread(), [&] {
            view.viewThread()->renderSlice(slice);
            view.drawer()->lock();
            pixel = view.drawer()->h2dImage()->pixel(x, view.drawer()->h2dImage()->height() / 2);
            view.drawer()->unlock();
        });
        return pixel.value_or(0u);
    };
    const QRgb grid = ViewAppearance::color(viewAppearance.gridColor).rgb();
    // With the grid still off the tick's column must have another colour, otherwise the match at
    // the end would prove nothing.
    ASSERT_NE(columnPixel(onTick), grid);

    std::atomic<bool> toggling{true};
    // Relaxed, so that it orders nothing the sanitizer would count: each turn lands between two draws, and an
    // unguarded flag is reported in every run, not only when a draw happens to overlap the turns.
    std::atomic<int> drawsSoFar{0};
    std::promise<int> drawn;
    std::future<int> draws = drawn.get_future();
    // Occupies the rendering thread with draws until toggling is cleared. It works on this test's
    // local variables by reference, so the test has to wait for the future before they go out of
    // scope.
    ASSERT_TRUE(zor::sync::invokeQueued(view.viewThread(), [&] {
        int n = 0;
        // The second condition makes sure of one draw even if toggling were already false when the
        // thread gets here.
        while (toggling.load() || n == 0) {
            view.viewThread()->renderSlice(slice);
            ++n;
            drawsSoFar.store(n, std::memory_order_relaxed);
            // The GUI thread's turns take the data-feed lock too.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        drawn.set_value(n);
    }));
    // Even turns switch the vertical grid on and odd ones off, 20 of each.
    for (int i = 0; i < 40; ++i) {
        const int before = drawsSoFar.load(std::memory_order_relaxed);
        frame->SetShowHideRulersGrid(0x0F | (i % 2 == 0 ? HViewFrame::VerticalGridBit : 0));
        // Waits until at least one more draw is counted, so that the turns spread over the drawing
        // instead of all falling between two draws. The look at the future ends the wait if the
        // drawing loop has already finished.
        while (drawsSoFar.load(std::memory_order_relaxed) == before &&
               draws.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            std::this_thread::yield();
    }
    // The last turn, i = 39, left the grid off, so it is switched on once more to make the final
    // state known.
    frame->SetShowHideRulersGrid(0x0F | HViewFrame::VerticalGridBit);
    // This has to come before the wait: the drawing loop sets the promise only after it has seen
    // the flag cleared.
    toggling = false;
    ASSERT_EQ(draws.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_GT(draws.get(), 0);
    // What the turns queued has run; the next picture has the grid's vertical lines and nothing between them.
    ASSERT_TRUE(zor::test::callBlocking(view.viewThread(), [] {}));
    EXPECT_EQ(columnPixel(onTick), grid);
    EXPECT_NE(columnPixel(offTick), grid);
}

TEST_F(HViewFrameRulersTest, theIndicatorMarksTheWedgeOnAnXAxisAndHidesOnAnAmplitudeAxis)
{
    // The wedge's mark belongs to the X axis, so the top ruler gets one; amplitude is not a
    // position, so the left ruler must not show any.
    horizontalAxis = cursor::Axis(enums::Axis::X);
    verticalAxis = cursor::Axis(enums::Axis::AMPLITUDE);
    horizontal[0] = -20;
    horizontal[1] = 20;
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    frame->refreshRulerIndicator();
    Ruler* top = frame->topRuler();
    EXPECT_TRUE(top->isIndicatorVisible(Ruler::CursorIndicator));
    EXPECT_EQ(top->indicatorColor(Ruler::CursorIndicator), QColor(Qt::red));
    EXPECT_EQ(top->indicatorShape(Ruler::CursorIndicator), Ruler::RoundShape);
    // The mark is placed by pixel and the value is read back from it, so it can miss 0 by a
    // fraction of a pixel.
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), 0.0, 0.5);
    EXPECT_FALSE(frame->leftRuler()->isIndicatorVisible(Ruler::CursorIndicator));
}

TEST_F(HViewFrameRulersTest, aPlateAScanShowsDepthAsThePathAlongItsBeamAngle)
{
    verticalAxis = cursor::Axis(enums::Axis::Z);
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    double angle = 0;
    {
        param::Transaction guard;
        config::Scan& scan = firstScan();
        ASSERT_FALSE(scan.isCircumferentialOnPipe());
        // A negative index, meaning that no law was found for 60 degrees, falls back to the first
        // law.
        const int law = std::max(0, scan.focalLawIndexFromAngle(60.0, 0));
        session::CursorPos* point = frame->view()->masterCursor()->points().first();
        point->calculateFromUTPos(0, law);
        // The angle is read back from the cursor and not taken as 60, because the law found need
        // not have exactly that angle.
        angle = point->angleValue();
    }
    // Near 0 degrees the cosine is almost 1, and a missing conversion would go unnoticed.
    ASSERT_GT(angle, 1.0);
    float start = 0, stop = 100;
    bool swapped = false;
    frame->AdjustStartStop(enums::Axis::Z, start, stop, swapped);
    EXPECT_FLOAT_EQ(start, 0.0f);
    // The limit goes in as a path and comes out as a depth: at 60 degrees, 100 becomes 50.
    EXPECT_NEAR(stop, 100 * std::cos(float(angle * M_PI / 180.0)), 1e-3) << angle;
    // The sectorial view draws true depths already: no conversion.
    testTypes = {0};
    auto sectorial = load(0);
    ASSERT_NE(sectorial->view(), nullptr);
    start = 0;
    stop = 100;
    sectorial->AdjustStartStop(enums::Axis::Z, start, stop, swapped);
    EXPECT_FLOAT_EQ(stop, 100.0f);
}

// The frame looks up its model and its scan by name on each adjustment. Renaming them is therefore
// enough to make them disappear, and restoring the name brings them back without reloading the
// frame.
TEST_F(HViewFrameRulersTest, theRulersReadTheModelAndScanTheirNamesFindNow)
{
    verticalAxis = cursor::Axis(enums::Axis::Z);
    vertical[1] = 30;
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    session::View2dData* model = &modelOf(*frame);
    const QString modelName = model->objectName();
    const auto setOverlay = [&](bool on) {
        param::Transaction guard;
        model->options.partOverlay.setValue(BaseType<bool>(on));
    };
    const auto rename = [](QObject* param, const QString& name) {
        param::Transaction guard;
        param->setObjectName(name);
    };
    setOverlay(true);
    frame->AdjustRulers();
    // With the overlay option on the ruler folds, which shows that the model was found and read.
    EXPECT_TRUE(frame->leftRuler()->interpolator().isFolded());
    {
        zor::test::ErrorLog log;
        rename(model, QStringLiteral("elsewhere"));
        frame->AdjustRulers();
        // Without its model the frame reports the problem and returns, so the test can go on with
        // the same frame.
        EXPECT_NE(log.take().find("HViewFrame::AdjustLeftRulers: NO VIEW?!?"), std::string::npos);
    }
    rename(model, modelName);
    setOverlay(false);
    // Switching the option off while restoring the name proves a fresh read: a ruler left from
    // before would still be folded.
    frame->AdjustRulers();
    EXPECT_FALSE(frame->leftRuler()->interpolator().isFolded());
    {
        zor::test::ErrorLog log;
        rename(&firstScan(), QStringLiteral("elsewhere"));
        frame->AdjustRulers();
        // The name is restored from the view's own scan id, which the renaming did not change. The
        // next block then checks that the error is gone.
        rename(&firstScan(), frame->view()->scanId());
        EXPECT_NE(log.take().find("Exception received in HViewFrame::AdjustStartStop"), std::string::npos);
    }
    {
        zor::test::ErrorLog log;
        frame->AdjustRulers();
        EXPECT_EQ(log.take().find("Exception received"), std::string::npos);
    }
    // A removed model is not read, neither while it waits for the commit nor after it is gone.
    {
        zor::test::ErrorLog log;
        {
            param::Transaction guard;
            static_cast<session::Session&>(open.file->session()).views.removeChild(model);
            // First adjustment with the removal still inside the open transaction; the one after
            // the block runs when the transaction has ended.
            frame->AdjustRulers();
        }
        frame->AdjustRulers();
        const std::string lines = log.take();
        const std::string fatal = "HViewFrame::AdjustLeftRulers: NO VIEW?!?";
        const auto first = lines.find(fatal);
        ASSERT_NE(first, std::string::npos);
        // Searching on from behind the first match asks for a second report, one from each
        // adjustment.
        EXPECT_NE(lines.find(fatal, first + 1), std::string::npos);
    }
}

namespace {

// Keeps the event loop running for at least ms milliseconds, in passes of up to 10 ms. A plain
// sleep would not do, because timers on this thread fire only while events are processed.
void waitMs(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The open file with a sectorial, a linear, a conventional and a TOFD scan; the sectorial one can be put
// circumferentially on a pipe.
class HViewFrameRulerMapsTest : public HViewFrameRulersTest
{
protected:
    HViewFrameRulerMapsTest()
    {
        // The order fixes the indices used by the tests: scan 0 is the sectorial one and scan 3
        // the TOFD one. The pipe set-up and the index offsets are applied to probe 0.
        config::test::setUp(open.file->config(), {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"},
                            {"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"});
    }

    // Opens a transaction of its own even where the caller already holds one, as the check at the
    // end of putOnPipe does, so these guards nest.
    config::Scan& scanAt(int i)
    {
        param::Transaction guard;
        return *open.file->config().scans()[i];
    }
    config::Probe* probeAt(int i)
    {
        param::Transaction guard;
        return open.file->config().probes()[i];
    }

    // The sectorial scan circumferentially on an outside pipe of that radius and wall.
    void putOnPipe(double radius, double thickness)
    {
        config::Config& config = open.file->config();
        // Fetched before the guard below is opened; all the changes then go into that one
        // transaction and are validated together, as a complete pipe set-up.
        config::Probe* probe = probeAt(0);
        param::Transaction guard;
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::E(2)));
        probe->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(enums::Wedge::ContactSurface::E(2)));
        probe->wedgePos->rotationZ.setValue(datatype::Angle(90));
        config.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::E(1)));
        // The part stores a diameter: a radius of 100 is entered as 200.
        config.part().diameter.setValue(datatype::Length(2 * radius));
        config.part().thickness.setValue(datatype::Length(thickness));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The first transaction is finished by its commit, so the committed state is read through
        // a new one.
        param::Transaction check;
        ASSERT_TRUE(scanAt(0).isCircumferentialOnPipe());
    }

    void setReference(int reference)
    {
        param::Transaction guard;
        open.file->config().inspection().encodedAxisReference.setValue(
            config::EncodedAxisReferenceValue(enums::Inspection::EncodedAxisReference::E(reference)));
    }

    void setOverlay(const HViewFrame& frame, bool on)
    {
        param::Transaction guard;
        modelOf(frame).options.partOverlay.setValue(BaseType<bool>(on));
    }
};

} // namespace

TEST_F(HViewFrameRulerMapsTest, aCircumferentialPathUnfoldsIntoDepthLegByLeg)
{
    putOnPipe(100, 10);
    auto frame = load(1, StLayoutContext(), 0);
    ASSERT_NE(frame->view(), nullptr);
    {
        param::Transaction guard;
        session::CursorPos* point = frame->view()->masterCursor()->points().first();
        // Puts the cursor on the law for 0 degrees, because the conversion uses the cursor's beam
        // angle. The assertion below stops the test if that law is not exactly radial.
        point->calculateFromUTPos(0, std::max(0, scanAt(0).focalLawIndexFromAngle(0.0, 0)));
        ASSERT_NEAR(point->angleValue(), 0.0, 1e-9) << "the test needs a beam along the radius";
    }
    // R 100, T 10, along the radius: each leg of 10 adds 10, the odd legs mirrored.
    struct Case
    {
        float path;
        double depth;
    };
    // A path of 15 is one full leg of 10 to the inner wall and 5 back up. The point really lies 5
    // below the surface, but the unfolded depth is 10 + 5 = 15. The path of 40 ends exactly on a
    // leg boundary, after four legs.
    for (const Case c : {Case{5, 5}, Case{15, 15}, Case{25, 25}, Case{40, 40}}) {
        float start = 0, stop = c.path;
        bool swapped = false;
        frame->AdjustStartStop(enums::Axis::Z, start, stop, swapped);
        EXPECT_NEAR(stop, c.depth, 1e-4) << c.path;
        EXPECT_FLOAT_EQ(start, 0.0f);
    }
}

TEST_F(HViewFrameRulerMapsTest, depthRulersFoldAtTheWallOnlyWhereTheirMapAllowsIt)
{
    verticalAxis = cursor::Axis(enums::Axis::Z);
    // Above the 1000 at which the unit changes, so linear maps switch to unit 7 while the others
    // have to keep the view's own unit.
    vertical[1] = 1500;
    struct Case
    {
        int type;
        int scan;
        bool pipe;
        bool overlay;
        interpolation::Interpolator::Kind kind;
        bool folded;
        int unit; // 0: the view's own
    };
    const Case cases[] = {
        {7, 0, false, true, interpolation::Interpolator::Linear, true, 7},
        {7, 0, false, false, interpolation::Interpolator::Linear, false, 7},
        // TOFD: its own time-to-depth map, never escalated nor folded.
        {31, 3, false, true, interpolation::Interpolator::TOFD, false, 0},
        // On the pipe: a sectorial view draws true depths and does not fold; an A-scan follows the curve.
        {0, 0, true, true, interpolation::Interpolator::Linear, false, 7},
        {1, 0, true, true, interpolation::Interpolator::CurvedDepth, true, 0},
        {1, 0, true, false, interpolation::Interpolator::CurvedDepth, false, 0},
    };
    // The cases without a pipe must stay first: putOnPipe changes the configuration that all cases
    // share, and nothing turns it back into a plate.
    for (const Case& c : cases) {
        if (c.pipe) {
            putOnPipe(100, 10);
            // An ASSERT that fails in putOnPipe leaves only that helper, so the failure has to be
            // asked for here to end the test.
            if (HasFatalFailure())
                return;
        }
        auto frame = load(c.type, StLayoutContext(), c.scan);
        ASSERT_NE(frame->view(), nullptr) << c.type;
        setOverlay(*frame, c.overlay);
        frame->AdjustLeftRulers();
        double thickness = 0;
        {
            param::Transaction guard;
            // Read after the set-up, because the pipe cases replace the thickness.
            thickness = open.file->config().part().thickness.get().value();
        }
        for (Ruler* ruler : {frame->leftRuler(), frame->rightRuler()}) {
            const interpolation::Interpolator& map = ruler->interpolator();
            EXPECT_FALSE(map.isNull()) << c.type << " " << c.overlay;
            EXPECT_EQ(map.kind(), c.kind) << c.type << " " << c.overlay;
            EXPECT_EQ(map.isFolded(), c.folded) << c.type << " " << c.overlay;
            EXPECT_EQ(ruler->unit(), c.unit ? c.unit : frame->view()->verticalUnit()) << c.type;
            // The fold depth has to follow the ruler's unit: after the change to unit 7 a wall of
            // 10 folds at 0.01. It is set even where the map is not folded.
            if (c.kind == interpolation::Interpolator::Linear)
                EXPECT_DOUBLE_EQ(map.foldDepth(), thickness / 1000) << c.type;
            // A curved map folds at the greatest depth of its own curve, not at the thickness
            // divided by 1000.
            if (c.kind == interpolation::Interpolator::CurvedDepth)
                EXPECT_DOUBLE_EQ(map.foldDepth(), map.curvedMaxDepth().value()) << c.type;
        }
    }
}

TEST_F(HViewFrameRulerMapsTest, imperialUnitsTurnAnXAxisIntoInchesAfterTheWedgeTransforms)
{
    horizontalAxis = cursor::Axis(enums::Axis::X);
    horizontal[0] = 0;
    horizontal[1] = 254;
    {
        param::Transaction guard;
        // One inch of offset gives the two references different starting points, which the end of
        // the test measures.
        probeAt(0)->wedgePos->indexOffset.setValue(datatype::Position(25.4));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    auto frame = load(7, StLayoutContext(), 0);
    ASSERT_NE(frame->view(), nullptr);
    for (const int reference : {0, 1}) {
        setReference(reference);
        frame->AdjustTopRulers();
        // The metric limits serve as the expected values for the imperial pass, so the test needs
        // no knowledge of where the wedge places them.
        const double start = frame->topRuler()->startValue();
        const double stop = frame->topRuler()->endValue();
        EXPECT_NEAR(stop - start, 254.0, 1e-3) << reference;
        // The positions are mapped in millimetres first, then converted: 254 mm are 10 in wherever they start.
        setUnitSystem(1);
        frame->AdjustTopRulers();
        for (Ruler* ruler : {frame->topRuler(), frame->bottomRuler()}) {
            EXPECT_NEAR(ruler->startValue(), start / 25.4, 1e-5) << reference;
            EXPECT_NEAR(ruler->endValue(), stop / 25.4, 1e-5) << reference;
            EXPECT_NEAR(ruler->endValue() - ruler->startValue(), 10.0, 1e-4) << reference;
        }
        // Each pass has to begin in metric units, and so does the comparison after the loop.
        setUnitSystem(0);
    }
    // The part reference starts at the probe, the wedge reference at the wedge: 25.4 mm, 1 in apart.
    setReference(0);
    frame->AdjustTopRulers();
    const double onWedge = frame->topRuler()->startValue();
    setReference(1);
    frame->AdjustTopRulers();
    // Only the distance between the two starts is checked, not its direction.
    EXPECT_NEAR(std::fabs(frame->topRuler()->startValue() - onWedge), 25.4, 1e-3);
}

TEST_F(HViewFrameRulerMapsTest, thePartReferenceMarksTheProbesXAndTheWedgeReferenceZero)
{
    horizontalAxis = cursor::Axis(enums::Axis::X);
    horizontal[0] = -100;
    horizontal[1] = 100;
    {
        param::Transaction guard;
        // The offset is the value expected under reference 1: 40 in metric units and 40 / 25.4,
        // about 1.575, in imperial ones. Under reference 0 the mark stays at 0 in both.
        probeAt(0)->wedgePos->indexOffset.setValue(datatype::Position(40));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    auto frame = load(7, StLayoutContext(), 0);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    struct Case
    {
        int reference;
        int units;
        double value;
    };
    for (const Case c : {Case{0, 0, 0.0}, Case{1, 0, 40.0}, Case{1, 1, 40.0 / 25.4}, Case{0, 1, 0.0}}) {
        setReference(c.reference);
        setUnitSystem(c.units);
        // Adjusting the rulers has to move the mark too, as the test does not call
        // refreshRulerIndicator.
        frame->AdjustRulers();
        for (Ruler* ruler : {frame->topRuler(), frame->bottomRuler()}) {
            EXPECT_TRUE(ruler->isIndicatorVisible(Ruler::CursorIndicator));
            EXPECT_EQ(ruler->indicatorColor(Ruler::CursorIndicator), QColor(Qt::red));
            EXPECT_EQ(ruler->indicatorShape(Ruler::CursorIndicator), Ruler::RoundShape);
            // The mark sits on a pixel: half a pixel's worth of value either way.
            const double halfPixel = ruler->valueSpan() / (ruler->width() - 1) / 2 + 1e-9;
            // The tolerance follows the ruler's present unit and width: a span of 200 over 401
            // pixels gives 200 / 400 / 2 = 0.25.
            EXPECT_NEAR(ruler->indicatorValue(Ruler::CursorIndicator), c.value, halfPixel)
                << c.reference << " " << c.units;
        }
    }
    setUnitSystem(0);
}

TEST_F(HViewFrameRulerMapsTest, aLiveScanEncoderRulerFollowsTheDeviceUntilItIsHidden)
{
    horizontalAxis = cursor::Axis(enums::Axis::SCAN_ENCODER);
    horizontal[1] = 500;
    QString deviceName;
    {
        param::Transaction guard;
        deviceName = open.file->config().inspection().device.value().toString();
    }
    ASSERT_FALSE(deviceName.isEmpty());
    // Declared before the frame, so that an emulated device created here is destroyed only after
    // the frame that polls it.
    std::unique_ptr<hcl::Emu> owned;
    hcl::Device* device = hcl::devices().value(deviceName);
    // A device already registered under the configured name is used as it is; an emulated one is
    // created only if there is none.
    if (!device) {
        owned = std::make_unique<hcl::Emu>(deviceName, QStringLiteral("w"));
        device = owned.get();
    }
    // The device counts in thousandths of the ruler's unit: 12000 corresponds to position 12,
    // before the mapping of the limits.
    const int scanAt12 = 12000;
    device->setEncoderPositions(&scanAt12, nullptr);
    auto frame = load(7, StLayoutContext(), 0);
    ASSERT_NE(frame->view(), nullptr);
    ASSERT_FALSE(frame->view()->isAnalysisMode());
    // An encoded live view: its scan axis is shown as such, not as frames.
    viewOf(*frame)->setEncodingMode(1);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    // Where the rulers put a scan position: the same map as their limits.
    const auto mapped = [&](float position) {
        // The stop lies one above the start, so that the pair is a proper ascending span and comes
        // back unswapped.
        float start = position, stop = position + 1;
        bool swapped = false;
        frame->AdjustStartStop(enums::Axis::SCAN_ENCODER, start, stop, swapped);
        return double(start);
    };
    Ruler* top = frame->topRuler();
    frame->AdjustRulers();
    // Taken after AdjustRulers, when the span is final, and reused below because the limits do not
    // change again.
    const double halfPixel = top->valueSpan() / (top->width() - 1) / 2 + 1e-9;
    EXPECT_TRUE(top->isIndicatorVisible(Ruler::CursorIndicator));
    EXPECT_EQ(top->indicatorColor(Ruler::CursorIndicator), QColor(Qt::blue));
    EXPECT_EQ(top->indicatorShape(Ruler::CursorIndicator), Ruler::BoxShape);
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), mapped(12), halfPixel);

    const int scanAt30 = 30000;
    device->setEncoderPositions(&scanAt30, nullptr);
    // No refresh is called here: the mark can get to 30 only through the frame's own polling,
    // which needs the event loop running.
    waitMs(450);
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), mapped(30), halfPixel) << "followed within two shots";

    // Hidden, the rulers stop the polling at the next shot; shown again without a set-up, nothing moves them.
    frame->topRuler()->hide();
    frame->bottomRuler()->hide();
    // Gives the next shot time to find the rulers hidden and stop, before the device moves on to
    // 60.
    waitMs(450);
    const int scanAt60 = 60000;
    device->setEncoderPositions(&scanAt60, nullptr);
    frame->topRuler()->show();
    waitMs(450);
    // Still the old position, which shows that making a ruler visible does not restart the
    // polling.
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), mapped(30), halfPixel);
    // The explicit refresh reads the device at once and catches up with position 60.
    frame->refreshRulerIndicator();
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), mapped(60), halfPixel);
}

TEST_F(HViewFrameRulerMapsTest, aSectorialViewsDepthRulerReadsTheFanFromTheApexDownInEveryOrientation)
{
    testTypes.clear();
    double apexDepth = 0;
    double farDepth = 0;
    {
        param::Transaction guard;
        // The exit points give the true depths at both ends of the first beam, independent of the
        // view and its rulers.
        const QVector<config::Scan::InterExitPoint> exits = scanAt(0).interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        apexDepth = exits.first().startPoint.z();
        farDepth = exits.first().stopPoint.z();
    }
    // With ends close together, a ruler reading the wrong way round could still pass within the
    // tolerance.
    ASSERT_GT(farDepth - apexDepth, 5.0) << "the first beam reaches down";
    // "Vertical Top" is what the standard layouts give a sectorial view. Its scene is only ever mirrored, so the
    // rulers keep X across and depth down, and read the depths the picture shows at the fan's apex and bottom.
    struct Case
    {
        const char* orientation;
        bool mirrored;
    };
    for (const Case c : {Case{"Horizontal Left", false}, Case{"Horizontal Right", true}, Case{"Vertical Top", false},
                         Case{"Vertical Bottom", false}}) {
        SCOPED_TRACE(c.orientation);
        StViewInfo record;
        record.className = QStringLiteral("HViewFrame");
        record.subType = 0;
        record.scanId = 0;
        record.configName = open.file->objectName();
        // The orientation reaches the view through its stored options, as part of the record
        // passed to load.
        ASSERT_TRUE(record.options.setContent(
            QStringLiteral("<options><orientation leafValue=\"%1\"/></options>").arg(QLatin1String(c.orientation))));
        auto frame = load(0, StLayoutContext(), 0, &record);
        auto* view = dynamic_cast<view::HSLScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        frame->resize(400, 300);
        frame->show();
        view->startView();
        QCoreApplication::processEvents();
        // The new size is applied right here instead of at some later event, so that the rulers
        // adjusted below and the pixel positions belong to the same picture.
        view->widgetResized();
        view->applyPendingResize();
        QCoreApplication::processEvents();
        frame->AdjustRulers();
        EXPECT_EQ(view->verticalAxis().type(), enums::Axis::Z);
        EXPECT_EQ(view->horizontalAxis().type(), enums::Axis::X);
        // Only "Horizontal Right" mirrors the picture, and only from left to right, so the
        // vertical rulers are not inverted in that case either.
        EXPECT_EQ(view->graphicsView()->isMirrored(), c.mirrored);
        const int n = int(view->viewDataDims().samplesPerBeam);
        // Rows count from 0 to height - 1, so dividing by the last row gives fractions from 0 to
        // 1: with a height of 301, row 150 is 0.5.
        const int rows = view->graphicsView()->height() - 1;
        ASSERT_GT(rows, 10);
        for (Ruler* ruler : {frame->leftRuler(), frame->rightRuler()}) {
            EXPECT_FALSE(ruler->isInverted());
            EXPECT_EQ(ruler->axis().type(), enums::Axis::Z);
            // Fraction 0 of the map is the view's top row, 1 its bottom row.
            const interpolation::Interpolator& map = ruler->interpolator();
            // pixelOfSample returns whole rows, so a depth can be off by half a row: a map
            // covering 60 over 300 rows allows 0.1.
            const double halfPixel = std::abs(0.5 * (map.map(1.0) - map.map(0.0)) / rows);
            struct Point
            {
                int sample;
                double depth;
            };
            // The first and the last sample of beam 0 are compared with the two ends of its exit
            // points, so both the direction and the scale of the ruler are checked.
            for (const Point p : {Point{0, apexDepth}, Point{n - 1, farDepth}}) {
                const int row = view->pixelOfSample(0, p.sample).y();
                EXPECT_NEAR(map.map(double(row) / rows), p.depth, halfPixel + 1e-6) << "sample " << p.sample;
            }
        }
    }
}
