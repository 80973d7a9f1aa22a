// The encoded D-scan's layout along the scan axis: three pixels a position that scroll with the probe, or the
// whole axis; what it takes from its master cursor and reports of its axes.
#include "views/class/encoded/HDScanEncScrolling.h"

#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFactory.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Opens the base class's layout steps and state to the tests, which write the dimensions by hand
// and call one step at a time instead of showing a view and playing data through it.
class ExposedDScanEnc : public HDScanEncScrolling
{
public:
    using HDScanEncScrolling::computeIndexScale;
    using HDScanEncScrolling::fillExtractorSettings;
    using HDScanEncScrolling::HDScanEncScrolling;
    using HDScanEncScrolling::horizontalLimits;
    using HDScanEncScrolling::verticalLimits;
    const QList<DrawCallback>& callbacks() const { return drawCallbacks; }
    ViewDataDims& dims() { return mDataDims; }
    ViewState& state() { return mViewState; }
    // The view must hold its extended properties before this is called; the tests read them once
    // computeIndexScale has filled in the stripe width and the visible positions.
    ExtendedProperties& record() { return *mViewState.extendedProperties; }
    // Mode 0 scrolls a window with the probe, mode 1 fits the whole axis. The painter list keeps
    // the old mode until rebuildDrawCallbacks runs again.
    void setMode(int mode) { mEncodedScrollingMode = mode; }
};

class HDScanEncScrollingTest : public ::testing::Test
{
protected:
    HDScanEncScrollingTest()
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(false));
        // EXPECT and not ASSERT: a failing ASSERT returns from the function with a return
        // statement that a constructor does not allow.
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    // 0 .. 1000 mm by 1 mm, one frame a position, on 600 pixels across orientation 0.
    static void longAxis(ExposedDScanEnc& view)
    {
        view.dims().encodingMode = 1;
        view.dims().scanStart = 0.0;
        view.dims().scanEnd = 1000.0;
        view.dims().scanStep = 1.0;
        // Both ends of the axis are positions, so 1000 mm at 1 mm gives 1000 / 1 + 1 = 1001.
        view.dims().frameQty = 1001;
        view.dims().encoderAxes[0].start = 0.0;
        view.dims().encoderAxes[0].stop = 1000.0;
        view.dims().encoderAxes[0].resolution = 1.0;
        view.dims().positionCount[0] = 1001;
        view.state().orientation = 0;
        view.state().imageWidth = 600;
        view.state().imageHeight = 300;
    }

    const config::test::OpenFile open{QStringLiteral("dScanEnc"), QString()};
    const GreyFallbackPalette grey;
};

} // namespace

TEST_F(HDScanEncScrollingTest, theFactoryBuildsTheEncodedDScanOnABeamPipelineWithTheFocalLawAndIndexAxesToLink)
{
    std::unique_ptr<HView> view(HViewFactory::create(26, QStringLiteral("dScanEnc"), scanName(), {}));
    ASSERT_NE(dynamic_cast<HDScanEncScrolling*>(view.get()), nullptr);
    EXPECT_EQ(view->viewType(), 26);
    EXPECT_EQ(view->extractorKind(), 1);
    EXPECT_EQ(view->cumulatorKind(), 2);
    EXPECT_EQ(view->stepCreators().size(), 3);
    EXPECT_EQ(HViewFactory::titleSource(26, 0), "Encoded D-Scan View");
    const QList<cursor::AxisDescriptor> axes = view->linkableAxes();
    ASSERT_EQ(axes.size(), 2);
    EXPECT_EQ(axes[0].axis, enums::Axis::FOCAL_LAW);
    EXPECT_EQ(axes[1].axis, enums::Axis::INDEX_ENCODER);
    // Every B- or D-scan of a live layout with encoders becomes it.
    StLayoutContext context;
    context.liveConfig = true;
    context.encoderSetup = 1;
    for (int type : {2, 18, 24})
        EXPECT_EQ(HViewFactory::mapViewTypeToContext(type, context), 26) << type;
}

TEST_F(HDScanEncScrollingTest, scrollingGivesThreePixelsAPositionOrSpreadsFewerFramesOverTheWidthRoundedUp)
{
    ExposedDScanEnc view(QStringLiteral("dScanEnc"), scanName(), QString());
    longAxis(view);
    // At three pixels the 600 pixel width holds 600 / 3 = 200 positions, which 1001 and 200 frames
    // fill. With 50 frames each takes 600 / 50 = 12 pixels. With 70 the share is 8.57, rounded up
    // to 9, and 600 / 9 leaves room for 66 whole positions, fewer than the 70 frames.
    const struct
    {
        int frames;
        float pixels;
        int visible;
    } cases[] = {{1001, 3.0f, 200}, {200, 3.0f, 200}, {50, 12.0f, 50}, {70, 9.0f, 66}};
    for (const auto& c : cases) {
        view.dims().frameQty = c.frames;
        view.computeIndexScale();
        EXPECT_FLOAT_EQ(view.record().stripeWidth, c.pixels) << c.frames;
        EXPECT_EQ(view.record().visiblePositions, c.visible) << c.frames;
    }
    // Turned, the positions run down the height.
    view.state().orientation = 2;
    // The 300 pixels of height now count instead of the 600 of width: 300 / 3 = 100.
    view.dims().frameQty = 1001;
    view.computeIndexScale();
    EXPECT_EQ(view.record().visiblePositions, 100);
}

TEST_F(HDScanEncScrollingTest, theScrollingWindowStartsAtTheAxisThenFollowsTheProbeAtThreeQuartersThenEndsAtTheStop)
{
    ExposedDScanEnc view(QStringLiteral("dScanEnc"), scanName(), QString());
    longAxis(view);
    view.setMode(0);
    view.computeIndexScale();
    // A position reaches half a step to either side, so the window opens at -0.5. It stands still
    // up to probe 150, three quarters of 200, then moves one for one: 500 - 150 - 0.5 = 349.5.
    // From 951 it stops, as 800.5 + 200 reaches the end of the axis at 1000.5; the last first
    // column is thus 1001 - 200 = 801.
    const struct
    {
        double probe;
        float start;
        int firstColumn;
    } cases[] = {{100.0, -0.5f, 0},    {150.0, -0.5f, 0},    {151.0, 0.5f, 1},     {500.0, 349.5f, 350},
                 {950.0, 799.5f, 800}, {951.0, 800.5f, 801}, {1000.0, 800.5f, 801}};
    for (const auto& c : cases) {
        view.dims().encoderAxes[0].position = c.probe;
        float start = 0;
        float end = 0;
        view.horizontalLimits(start, end);
        EXPECT_FLOAT_EQ(start, c.start) << c.probe;
        EXPECT_FLOAT_EQ(end, c.start + 200.0f) << c.probe;
        EXPECT_EQ(view.record().firstColumn, c.firstColumn) << c.probe;
    }
    // Turned, the window runs down.
    view.state().orientation = 2;
    // At 600 pixels of height the window again holds 200 positions, so probe 151 gives the same
    // start of 0.5 as across the width.
    view.state().imageHeight = 600;
    view.dims().encoderAxes[0].position = 151.0;
    float start = 0;
    float end = 0;
    view.verticalLimits(start, end);
    EXPECT_FLOAT_EQ(start, 0.5f);
}

TEST_F(HDScanEncScrollingTest, fitShowsTheWholeScanAxisAndATimeBasedSetupKeepsTheLimits)
{
    ExposedDScanEnc view(QStringLiteral("dScanEnc"), scanName(), QString());
    longAxis(view);
    view.setMode(1);
    view.computeIndexScale();
    // Values that no expected limit equals: they show whether the call wrote the limits or left
    // them alone.
    float start = 7.0f;
    float end = 9.0f;
    view.horizontalLimits(start, end);
    EXPECT_FLOAT_EQ(start, -0.5f);
    EXPECT_FLOAT_EQ(end, 1000.5f);
    for (int mode : {1, 2}) {
        view.dims().encodingMode = mode;
        start = end = 0;
        view.horizontalLimits(start, end);
        EXPECT_FLOAT_EQ(end, 1000.5f) << mode;
    }
    // Without an encoder the call has to leave both arguments as the caller set them, so the
    // sentinels go in again.
    view.dims().encodingMode = 0;
    start = 7.0f;
    end = 9.0f;
    view.horizontalLimits(start, end);
    EXPECT_FLOAT_EQ(start, 7.0f);
    EXPECT_FLOAT_EQ(end, 9.0f);
    // The painter of each mode: the whole axis's stripes, or the scrolling window's.
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&drawEncodedStripeColumnsCallback));
    view.setMode(0);
    // The list is built for one mode at a time, so a mode change needs a rebuild; the old painter
    // must be gone, or both would draw.
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&drawScrollingStripeColumnsCallback));
    EXPECT_FALSE(view.callbacks().contains(&drawEncodedStripeColumnsCallback));
}

TEST_F(HDScanEncScrollingTest, theDepthModeReportsZAndATimeBasedScanAxisIsTheFrame)
{
    ExposedDScanEnc view(QStringLiteral("dScanEnc"), scanName(), QString());
    for (int encoding : {0, 1}) {
        view.dims().encodingMode = encoding;
        // Encoding 0 has no encoder to read, so the scan axis counts frames.
        const enums::Axis::E scan = encoding == 0 ? enums::Axis::FRAME : enums::Axis::SCAN_ENCODER;
        for (int orientation : {0, 2}) {
            view.setOrientation(orientation, true);
            for (int mode : {0, 1}) {
                view.setDepthPath(mode);
                // Orientation 0 runs samples down and positions across, and 2 swaps them. Picking
                // the axes by role lets one pair of checks serve all eight combinations.
                const cursor::Axis samples = orientation == 0 ? view.verticalAxis() : view.horizontalAxis();
                const cursor::Axis positions = orientation == 0 ? view.horizontalAxis() : view.verticalAxis();
                EXPECT_EQ(samples.type(), mode == 1 ? enums::Axis::Z : enums::Axis::METAL_PATH)
                    << encoding << orientation << mode;
                EXPECT_EQ(positions.type(), scan) << encoding << orientation << mode;
            }
        }
    }
}

TEST_F(HDScanEncScrollingTest, theBeamFollowsTheMasterCursorOnlyInsideTheScanArea)
{
    ExposedDScanEnc view(QStringLiteral("dScanEnc"), scanName(), QString());
    const auto beams = masterBeamInAndOffTheScanArea(view, *open.file, 0);
    EXPECT_EQ(beams.first, 3u);
    EXPECT_EQ(beams.second, 0u);
}
