// The five live strip-chart views: what each is made of, and what each takes from its master cursor.
#include "views/class/scrolling/HScrollingBScan.h"
#include "views/class/scrolling/HScrollingCScan.h"
#include "views/class/scrolling/HScrollingEnd.h"
#include "views/class/scrolling/HScrollingTOFDScan.h"
#include "views/class/scrolling/HScrollingTop.h"

#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "config/ScanTestKit.h"
#include "config/curve/Interpolator.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/TOFD.h"
#include "config/wedge/WedgePosition.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFactory.h"
#include "views/draw/Colouring16Bits.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// A view of the class with its protected parts in reach.
template <class View>
class Exposed : public View
{
public:
    using View::clearBuffers;
    using View::cursorPosToPixel;
    using View::fillExtractorSettings;
    using View::horizontalLimits;
    using View::verticalLimits;
    using View::View;
    // Names with a dependent base class are not looked up there by themselves, hence the this-> in
    // these accessors.
    const QList<DrawCallback>& callbacks() const { return this->drawCallbacks; }
    ViewDataDims& dims() { return this->mDataDims; }
    // Gives direct access to the record, so a test can plant a write position and see whether an
    // update resets it.
    ExtendedProperties& record() { return *this->mViewState.extendedProperties; }
};

class HScrollingViewKindsTest : public ::testing::Test
{
protected:
    // Analysis is switched off before any view is built, so the views start out live. The check is
    // an EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    HScrollingViewKindsTest()
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(false));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    static void setMasterLevel(HView& view, double percent)
    {
        Transaction guard;
        view.masterCursor()->point[0u]->setAmplitude(percent);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A 4 mm box about X 10 mm, Z 10 mm.
    QString addBox(const QString& name) const { return addTestBox(*open.file, name); }
    static void spin()
    {
        // Several passes, since handling one event may post the next.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    const config::test::OpenFile open{QStringLiteral("scrollingKinds"), QString()};
    const GreyFallbackPalette grey;
};

} // namespace

TEST_F(HScrollingViewKindsTest, eachLiveTypeBuildsItsOwnViewWithItsPipelineAndAxes)
{
    const struct
    {
        int type;
        bool (*isItsClass)(HView*);
        int extractor;
        enums::Axis::E samplesAxis;
        int linkable;
    } cases[] = {
        {19, [](HView* v) { return dynamic_cast<HScrollingCScan*>(v) != nullptr; }, 4, enums::Axis::FOCAL_LAW, 0},
        {20, [](HView* v) { return dynamic_cast<HScrollingEnd*>(v) != nullptr; }, 3, enums::Axis::Z, 0},
        {21, [](HView* v) { return dynamic_cast<HScrollingTop*>(v) != nullptr; }, 3, enums::Axis::X, 0},
        {22, [](HView* v) { return dynamic_cast<HScrollingBScan*>(v) != nullptr; }, 1, enums::Axis::METAL_PATH, 2},
        {23, [](HView* v) { return dynamic_cast<HScrollingTOFDScan*>(v) != nullptr; }, 0, enums::Axis::Z, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<HView> view(HViewFactory::create(c.type, QStringLiteral("scrollingKinds"), scanName(), {}));
        ASSERT_NE(view, nullptr) << c.type;
        // HScrollingEnd is itself an HScrollingTop, so the cast for type 21 would accept either of
        // them. The type reported by the view is what tells the two apart.
        EXPECT_TRUE(c.isItsClass(view.get())) << c.type;
        // A scrolling D-scan is not made as a B-scan: it reports its own type.
        EXPECT_EQ(view->viewType(), c.type);
        // Types 20 and 21 share extractor 3 and differ in the axis their samples run along, Z
        // against X.
        EXPECT_EQ(view->extractorKind(), c.extractor) << c.type;
        EXPECT_EQ(view->cumulatorKind(), 2) << c.type;
        EXPECT_EQ(view->stepCreators().size(), 3) << c.type;
        // Orientation 0: the frames across, the line's samples down (the sectorial scan's C-scan by focal law); no
        // encoder: the frame axis counts frames.
        EXPECT_EQ(view->verticalAxis().type(), c.samplesAxis) << c.type;
        EXPECT_EQ(view->horizontalAxis().type(), enums::Axis::FRAME) << c.type;
        EXPECT_EQ(view->linkableAxes().size(), c.linkable) << c.type;
    }
    // Type 22 is built as an HScrollingBScan but carries the title of a D-scan.
    EXPECT_EQ(HViewFactory::titleSource(22, 0), "D-Scan View");
    EXPECT_EQ(HViewFactory::titleSource(23, 0), "TOFD View");
}

TEST_F(HScrollingViewKindsTest, eightBitDataInstallsNoColouringInAnyScrollingView)
{
    const DrawCallback colourings[] = {&colorData16Bits, &colorData16BitsForDepthCScan, &colorData16BitsForDepthTop,
                                       &colorData16BitsForDepthEnd};
    // First shows that the colouring is installed for the data the view starts with; without that,
    // its absence after the change would prove nothing.
    const auto check = [&](auto& view, DrawCallback sixteenBits) {
        view.rebuildDrawCallbacks();
        EXPECT_TRUE(view.callbacks().contains(sixteenBits)) << view.viewType();
        // The resolution is written straight into the dimensions, which tells nobody, so the
        // callbacks are rebuilt by hand afterwards.
        view.dims().dataResolution = 0;
        view.rebuildDrawCallbacks();
        for (DrawCallback colouring : colourings)
            EXPECT_FALSE(view.callbacks().contains(colouring)) << view.viewType();
    };
    const QString file = QStringLiteral("scrollingKinds");
    Exposed<HScrollingCScan> cScan(file, scanName(), QString());
    check(cScan, &colorData16Bits);
    Exposed<HScrollingTop> top(file, scanName(), QString());
    check(top, &colorData16Bits);
    Exposed<HScrollingEnd> end(file, scanName(), QString());
    // Depth mode selects another colouring for the end view, so it is set before the callbacks are
    // built.
    end.setDepthMode(true);
    check(end, &colorData16BitsForDepthEnd);
    Exposed<HScrollingBScan> bScan(file, scanName(), QString());
    check(bScan, &colorData16Bits);
    Exposed<HScrollingTOFDScan> tofd(file, scanName(), QString());
    check(tofd, &colorData16Bits);
}

TEST_F(HScrollingViewKindsTest, theScrollingBScanKeepsItsBeamWhileTheMasterIsOutsideTheScanArea)
{
    Exposed<HScrollingBScan> view(QStringLiteral("scrollingKinds"), scanName(), QString());
    const auto beams = masterBeamInAndOffTheScanArea(view, *open.file, 7);
    // With the master inside the area the view takes beam 3 from it. With the master outside, the
    // 7 passed in comes back unchanged.
    EXPECT_EQ(beams.first, 3u);
    EXPECT_EQ(beams.second, 7u);
}

TEST_F(HScrollingViewKindsTest, theScrollingBScanShowsTheSoundPathOrTheDepthAcrossItsLines)
{
    Exposed<HScrollingBScan> view(QStringLiteral("scrollingKinds"), scanName(), QString());
    // Encoding mode 0 makes the frame axis count frames, which the FRAME checks below rely on.
    view.dims().encodingMode = 0;
    for (int orientation : {0, 2}) {
        // Orientation 0 runs the samples down and the frames across; orientation 2 swaps the two,
        // so the axes are picked by orientation before their types are compared.
        view.setOrientation(orientation, true);
        for (int mode : {0, 1}) {
            view.setDepthPath(mode);
            const cursor::Axis samples = orientation == 0 ? view.verticalAxis() : view.horizontalAxis();
            const cursor::Axis frames = orientation == 0 ? view.horizontalAxis() : view.verticalAxis();
            EXPECT_EQ(samples.type(), mode == 1 ? enums::Axis::Z : enums::Axis::METAL_PATH) << orientation << mode;
            EXPECT_EQ(frames.type(), enums::Axis::FRAME) << orientation << mode;
        }
    }
}

TEST_F(HScrollingViewKindsTest, onlyTheStripeViewsOfTheBoxTakeTheMastersLevelAsTheirThreshold)
{
    const QString file = QStringLiteral("scrollingKinds");
    Exposed<HScrollingCScan> cScan(file, scanName(), QString());
    Exposed<HScrollingTop> top(file, scanName(), QString());
    for (HView* view : std::initializer_list<HView*>{&cScan, &top}) {
        // 123 is a marker that differs from the 8188 expected for 50 percent, so a threshold left
        // alone and one taken over cannot be confused.
        view->viewState().amplitudeThreshold = 123;
        setMasterLevel(*view, 50.0);
        // Called directly, so the result does not depend on a subscription or on the event loop.
        view->updateParamSysMeasure();
    }
    EXPECT_EQ(cScan.viewState().amplitudeThreshold, 123);
    EXPECT_EQ(top.viewState().amplitudeThreshold, 8188);
}

TEST_F(HScrollingViewKindsTest, movingTheBoxCornersOrItsLevelStartsTheTopAndEndViewsAtTheFirstLine)
{
    const QString file = QStringLiteral("scrollingKinds");
    // Each view gets a box of its own, so a change to one does not move the corners of the other.
    Exposed<HScrollingTop> top(file, scanName(), addBox(QStringLiteral("topBox")));
    Exposed<HScrollingEnd> end(file, scanName(), addBox(QStringLiteral("endBox")));
    for (auto* view : std::initializer_list<HScrollingTop*>{&top, &end}) {
        // Without the subscription a change to the box would not reach the view.
        view->subscribeToParamSys();
        unsigned points = 0;
        {
            Transaction guard;
            points = view->masterCursor()->pointQty.get().value();
        }
        // The changes below use point[3u], the last of the four corners.
        ASSERT_EQ(points, 4u) << view->viewType();
    }
    const auto written = [&](auto& view, const std::function<void(session::Cursor&)>& change) {
        // Any value but 0 would do: reading 0 after the change shows that the view went back to
        // its first line.
        view.record().writePosition = 37;
        {
            Transaction guard;
            change(*view.masterCursor());
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        // The update reaches the view through the event loop, after the transaction has closed.
        spin();
        return view.record().writePosition;
    };
    for (auto* view : std::initializer_list<Exposed<HScrollingTop>*>{&top}) {
        EXPECT_EQ(written(*view,
                          [](session::Cursor& box) {
                              // The corner moves relative to where it stands, so the value changes
                              // whatever the box was before.
                              box.point[0u]->setScanCoordinate(0, box.point[0u]->scanCoordinate(0) - 1.0);
                          }),
                  0);
        EXPECT_EQ(written(*view,
                          [](session::Cursor& box) {
                              // Coordinate 2 is the depth, so this moves the last corner 1 mm
                              // deeper.
                              box.point[3u]->setScanCoordinate(2, box.point[3u]->scanCoordinate(2) + 1.0);
                          }),
                  0);
        EXPECT_EQ(
            written(*view,
                    [](session::Cursor& box) { box.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(33.0)); }),
            0);
    }
    // The end view is tried with X of the last corner, the counterpart of the changes made to the
    // top view.
    EXPECT_EQ(written(end,
                      [](session::Cursor& box) {
                          box.point[3u]->setScanCoordinate(0, box.point[3u]->scanCoordinate(0) + 1.0);
                      }),
              0);
}

namespace {

// A TOFD pair over a 20 mm plate, the view's file playing live.
class HScrollingTOFDScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config::Config& config = open.file->config();
        config::test::setChecks(*open.file, false);
        config::test::setUp(config, {QStringLiteral("config::ProbeMono"), QStringLiteral("config::ProbeMono")},
                            {QStringLiteral("config::TOFD")});
        tofd = dynamic_cast<config::TOFD*>(config::test::scanAt(config, 0));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without checking it.
        ASSERT_NE(tofd, nullptr);
        // The pairing, the probe offset, the stop path, the thickness and the live mode go in as
        // one transaction and are accepted or refused together.
        Transaction guard;
        config::test::pairForTofd(tofd, config::test::probeAt(config, 0), config::test::probeAt(config, 1));
        config::test::probeAt(config, 1)->wedgePos->indexOffset.setValue(datatype::Position(60));
        tofd->stopPath.setValue(datatype::TravelLength(120));
        config.part().thickness.setValue(datatype::Length(20));
        open.file->config().analysis().setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        name = tofd->objectName();
    }

    const config::test::OpenFile open{QStringLiteral("scrollingTofd"), QStringLiteral("arvixplus")};
    // Not owned here: the scan comes from the configuration of the open file and is usable while
    // that file is open.
    config::TOFD* tofd = nullptr;
    QString name;
    const GreyFallbackPalette grey;
    DataViewShow shown;
};

} // namespace

TEST_F(HScrollingTOFDScanTest, aCursorStandsAtTheDepthTheTofdLawGivesNotLinearlyInTime)
{
    Exposed<HScrollingTOFDScan> view(QStringLiteral("scrollingTofd"), name, QString());
    // The critical update comes before the runtime one, and both before the view is shown.
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    shown.show(view, *open.file, 120, 200);
    // A second interpolator, set up for the same file and scan, supplies the expected values
    // independently of the view.
    interpolation::Interpolator law;
    law.setTOFD(QStringLiteral("scrollingTofd"), name, false);
    float top = 0;
    float bottom = 0;
    view.verticalLimits(top, bottom);
    // Fraction 0 of the law is the top of the window and fraction 1 its bottom.
    EXPECT_NEAR(top, law.map(0.0), 1e-4);
    EXPECT_NEAR(bottom, law.map(1.0), 1e-4);
    // The window has to reach well into the plate for the depths below to be of use.
    ASSERT_GT(bottom, 10.0f);
    for (const double depth : {5.0, 10.0, 15.0}) {
        int frame = 0;
        {
            Transaction guard;
            session::CursorPos* point = view.masterCursor()->point[0u];
            point->setScanCoordinate(2, depth);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
            frame = int(point->scanFrameLeaf().get().value());
        }
        double z = 0;
        {
            Transaction guard;
            // The depth is read back after the commit instead of reusing the requested one, so the
            // expected pixel rests on the value the view itself sees.
            z = view.masterCursor()->point[0u]->scanPos.zScan.get().value();
        }
        for (int orientation : {0, 2}) {
            view.setOrientation(orientation, true);
            // -7 is no valid pixel, so a coordinate that was not written shows up.
            int x = -7;
            int y = -7;
            {
                Transaction guard;
                view.cursorPosToPixel(view.masterCursor()->point[0u], x, y);
            }
            // The fraction is scaled by the length of the sample side and cut to a whole pixel. A
            // fraction of 0.5 gives y = 100 in orientation 0, where the view is 200 high, and x =
            // 60 in orientation 2, where it is 120 wide.
            const int expected = int(law.inverse(z) * (orientation == 0 ? 200 : 120));
            // Where the cursor would stand if depth ran evenly down the window; it serves to show
            // that the view does not do this.
            const int linear = int((z - top) / (bottom - top) * (orientation == 0 ? 200 : 120));
            EXPECT_EQ(orientation == 0 ? y : x, expected) << depth;
            // Across the lines one frame takes one pixel, so the coordinate is the frame number
            // itself.
            EXPECT_EQ(orientation == 0 ? x : y, frame) << depth;
            // The law bends: far from a straight line between the window's depths.
            EXPECT_GT(std::abs(expected - linear), 3) << depth;
        }
    }
}

TEST_F(HScrollingViewKindsTest, aScrollingTofdViewOnAnotherScanLeavesItsCursorsAndDepthsAlone)
{
    Exposed<HScrollingTOFDScan> view(QStringLiteral("scrollingKinds"), scanName(), QString());
    // Subscribing has to work as well when the scan is not a TOFD scan.
    view.subscribeToParamSys();
    // The limits and pixels are passed by reference. Odd starting values show that the view
    // returns without writing them, so a caller keeps what it had.
    float start = -3;
    float end = -4;
    view.verticalLimits(start, end);
    EXPECT_EQ(start, -3.0f);
    EXPECT_EQ(end, -4.0f);
    int x = 11;
    int y = 12;
    {
        Transaction guard;
        view.cursorPosToPixel(view.masterCursor()->point[0u], x, y);
    }
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
}

TEST_F(HScrollingViewKindsTest, theFramesSpanThePixelsAcrossTheLinesAndTheSamplesRunAlongThemInEveryOrientation)
{
    Exposed<HScrollingBScan> view(QStringLiteral("scrollingKinds"), scanName(), QString());
    view.updateParamSysCritical();
    // The size is set straight into the state, with no widget shown, and differs in both
    // directions so that a swapped side is noticed.
    view.viewState().imageWidth = 120;
    view.viewState().imageHeight = 80;
    // The whole beam is in view, so the sample limits are those of the full path.
    view.viewState().firstSample = 0;
    view.viewState().lastSample = int(view.dims().samplesPerBeam) - 1;
    ASSERT_GT(view.dims().samplesPerBeam, 1u);
    float samples[2][2] = {};
    for (int orientation : {0, 1, 2, 3}) {
        view.viewState().orientation = orientation;
        float h[2] = {-1, -1};
        float v[2] = {-1, -1};
        view.horizontalLimits(h[0], h[1]);
        view.verticalLimits(v[0], v[1]);
        // In orientations 0 and 1 each line is a column: frames run across and samples down. In 2
        // and 3 it is the other way round.
        const bool columns = orientation <= 1;
        const float* frames = columns ? h : v;
        const float* path = columns ? v : h;
        EXPECT_EQ(frames[0], 0.0f) << orientation;
        // The frame limits are pixel counts, 0 to 120 across the width or 0 to 80 down the height.
        EXPECT_EQ(frames[1], columns ? 120.0f : 80.0f) << orientation;
        // Slot 0 is for the column orientations and slot 1 for the others. The later orientation
        // of each pair overwrites the earlier, so the comparison after the loop is between 1 and
        // 3.
        samples[columns ? 0 : 1][0] = path[0];
        samples[columns ? 0 : 1][1] = path[1];
        EXPECT_LT(path[0], path[1]) << orientation;
    }
    EXPECT_EQ(samples[0][0], samples[1][0]);
    EXPECT_EQ(samples[0][1], samples[1][1]);
    float start = -5;
    float end = -6;
    // 4 is outside the four orientations, and the limits must then be left as they were.
    view.viewState().orientation = 4;
    view.horizontalLimits(start, end);
    EXPECT_EQ(start, -5.0f);
    EXPECT_EQ(end, -6.0f);
}

TEST_F(HScrollingTOFDScanTest, aLateralWaveAtEitherEndOfTheWindowStillPlacesCursorsByTheLaw)
{
    const struct
    {
        const char* name;
        std::function<void(config::TOFD&)> set;
    } cases[] = {
        // The tree holds the lateral wave inside the window: asked beyond it, it stands at the window's ends.
        {"a lateral wave past the window",
         [](config::TOFD& scan) {
             // The offset from the start time is huge, so the request lies beyond the window
             // however long that is.
             scan.lateralWavePosition.setValue(datatype::Lapse(scan.startTime.get().value() + 1.0e6));
         }},
        {"a lateral wave before the window",
         [](config::TOFD& scan) { scan.lateralWavePosition.setValue(datatype::Lapse(0.0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Transaction guard;
            c.set(*tofd);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // A new view for each case, so nothing computed for the earlier lateral wave carries over.
        Exposed<HScrollingTOFDScan> view(QStringLiteral("scrollingTofd"), name, QString());
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.viewState().imageWidth = 100;
        view.viewState().imageHeight = 100;
        interpolation::Interpolator law;
        law.setTOFD(QStringLiteral("scrollingTofd"), name, false);
        view.setOrientation(0, true);
        float start = -3;
        float end = -4;
        view.verticalLimits(start, end);
        // The view is expected to write its limits when both ends of the law are finite, and
        // otherwise to leave both untouched, never just one of them.
        if (std::isfinite(law.map(0.0)) && std::isfinite(law.map(1.0))) {
            EXPECT_FLOAT_EQ(start, float(law.map(0.0)));
            EXPECT_FLOAT_EQ(end, float(law.map(1.0)));
        } else {
            EXPECT_EQ(start, -3.0f);
            EXPECT_EQ(end, -4.0f);
        }
        // The last depth lies far beyond the 20 mm plate and tries the law outside its window.
        for (const double depth : {0.0, 10.0, 1.0e4}) {
            int x = -7;
            int y = -7;
            double z = 0;
            {
                // Moving the point, reading its depth and placing it share one transaction that is
                // not committed, so z is the value that cursorPosToPixel works with.
                Transaction guard;
                session::CursorPos* point = view.masterCursor()->point[0u];
                point->setScanCoordinate(2, depth);
                z = point->scanPos.zScan.get().value();
                view.cursorPosToPixel(point, x, y);
            }
            // The image is 100 high, so a fraction of 0.25 puts the cursor at y = 25.
            const double fraction = law.inverse(z);
            // A fraction that is no number leaves the pixel where it was.
            EXPECT_EQ(y, std::isfinite(fraction) ? truncation(fraction * 100) : -7) << depth;
        }
    }
}

TEST_F(HScrollingTOFDScanTest, movingTheLateralWaveOrChangingTheThicknessRunsTheMeasureUpdate)
{
    Exposed<HScrollingTOFDScan> view(QStringLiteral("scrollingTofd"), name, QString());
    view.subscribeToParamSys();
    QList<int> codes;
    // Records the code of each request that the view makes to its frame.
    view.setFrameNotifier([&](int code) { codes.append(code); });
    const std::function<void()> changes[] = {
        [this] {
            // The new position is set relative to the theoretical time of the wave, so it stays
            // near the place where the wave is expected.
            tofd->lateralWavePosition.setValue(datatype::Lapse(tofd->theoreticalTimeLateralWave.get().value() + 0.25));
        },
        [this] { open.file->config().part().thickness.setValue(datatype::Length(24)); },
    };
    for (const auto& change : changes) {
        // Codes from subscribing or from the previous change would otherwise satisfy the check.
        codes.clear();
        {
            // The change runs inside this transaction, which is closed before the events are
            // processed that bring it to the view.
            Transaction guard;
            change();
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The measure update asks the frame to adjust its rulers.
        EXPECT_TRUE(codes.contains(0));
    }
}
