/*
 * Shows encoded C-scan and top views of a live file and checks the pictures and state that follow
 * from slices fed by hand. The fixture sets a scan axis that starts at 5 mm and puts the playing
 * encoder at 0 mm, outside it, so that the file's own frames draw nothing. A typical case makes a
 * view, shows it, feeds slices into the view's last step on the view's own thread, then grabs the
 * picture and compares pixels in the middle of each position. Where a change starts an update, the
 * case lets the view come to rest before it reads the result.
 */
#include "views/class/encoded/HCScanEnc.h"

#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "datasource/slice/SliceList.h"
#include "datasource/step/StepList.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFactory.h"
#include "views/class/encoded/HEndViewEnc.h"
#include "views/class/encoded/HTopViewEnc.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The encoded views with what the tests read of them.
template <class View>
class EncodedUnderTest : public View
{
public:
    using View::clearBuffers;
    using View::fillExtractorSettings;
    using View::horizontalLimits;
    using View::verticalLimits;
    using View::View;
    // The base depends on the template argument, so its members are found only through this->.
    const QList<DrawCallback>& callbacks() const { return this->drawCallbacks; }
    ViewDataDims& dims() { return this->mDataDims; }
    void setDepth(bool on) { this->mDepthMode = on; }
    QPoint pixelOfData(int column, int row) { return this->dataToPixel(column, row); }
    void updateParamSysCritical() override
    {
        // Counted before the base update runs, so a count above zero says that an update has
        // begun, not that its results are there. A waiting case still has to let the view come to
        // rest.
        ++criticalUpdates;
        View::updateParamSysCritical();
    }
    void updateParamSysMeasure() override
    {
        ++measureUpdates;
        View::updateParamSysMeasure();
    }
    int criticalUpdates = 0;
    int measureUpdates = 0;
};

using CScanEnc = EncodedUnderTest<HCScanEnc>;
using TopViewEnc = EncodedUnderTest<HTopViewEnc>;

class HEncodedViewsTest : public ::testing::Test
{
protected:
    // Ten positions by default, from 5 to 14 mm. An ASSERT that fails inside setLive returns from
    // setLive alone, and the constructor goes on.
    HEncodedViewsTest() { setLive(0.0, 1.0, 9.0); }

    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    // The axes start this far along, and the play puts the playing file's encoder at 0 mm, so that its frames fall
    // outside them.
    static constexpr double origin = 5.0;

    // A live file encoded on its scan axis from origin + `start`, one position every `step` mm over `distance`.
    void setLive(double start, double step, double distance)
    {
        {
            Transaction guard;
            open.file->config().analysis().setValue(BaseType<bool>(false));
            config::EncodersConfig& encoders = open.file->config().encoders();
            config::test::setSetup(encoders, enums::Encoder::Setup::SCAN_AXIS_ONLY);
            // The axis gets distance / step + 1 positions: 9 mm at 1 mm gives 10, and 19 mm gives
            // 20.
            config::test::setGrid(encoders.scanAxis, origin + start, step, distance, enums::Encoder::Coverage::SPOTS);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // 0 mm lies below 4.5 mm, where the first position's half step begins, so no frame of the
        // play falls on the axis.
        ASSERT_TRUE(resetOffTheScanAxis(*open.file, 0.0));
    }
    template <class View>
    void show(View& view, int width, int height)
    {
        // The view takes its dimensions, runtime state and colours before it is first shown, and
        // the helper ends with the view at rest, so that a case can feed straight away.
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        shown.show(view, *open.file, width, height);
        EXPECT_TRUE(atRest(view));
    }
    // One frame of the view's line at scan position origin + `mm`, every stripe at `value`, into the view's last
    // step.
    static void feed(HView& view, double mm, qint16 value)
    {
        // Encoder values are thousandths of a millimetre: 3 mm along the axis is (5 + 3) * 1000 =
        // 8000. Rounding keeps a value such as 4.4 mm from losing a unit to truncation. Even 1e6
        // mm, the farthest fed here, gives 1,000,005,000 and fits in 32 bits.
        const auto encoder = qint32(std::lround((origin + mm) * 1000.0));
        const auto stripes = quint32(view.nbBucketStripes());
        DataViewShow::inThread(view, [&] {
            // The slice goes straight into the last step, past any earlier ones. The lambda
            // captures locals by reference, so inThread has to run it before this function
            // returns.
            view.viewThread()->stepList()->last()->input(datasource::Slice::owning(stripes, value, encoder, 0));
        });
    }
    static QRgb colourOf(HView& view, qint16 sample)
    {
        // The alpha byte is forced to opaque, so that the colour compares equal to a pixel of the
        // grabbed picture.
        return view.viewState().colorTable.value(paletteIndex16Bits(sample)) | 0xFF000000u;
    }
    static QRgb background(HView& view)
    {
        view.drawer()->lock();
        const QRgb c = view.drawer()->h2dBackgroundColor() | 0xFF000000u;
        view.drawer()->unlock();
        return c;
    }
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Members are destroyed in reverse order, so shown goes before the palette and the file it was
    // showing. A case's own view is a local and is gone before any of them.
    const config::test::OpenFile open{QStringLiteral("encodedFile"), QString()};
    const GreyFallbackPalette grey;
    DataViewShow shown;
};

} // namespace

TEST_F(HEncodedViewsTest, theFactoryBuildsTheEncodedCScanTopAndEndViews)
{
    for (int type : {25, 28, 29}) {
        EXPECT_EQ(HViewFactory::rowKind(type), HViewFactory::Implemented) << type;
        std::unique_ptr<HView> view(HViewFactory::create(type, QStringLiteral("encodedFile"), scanName(), QString()));
        ASSERT_NE(view, nullptr) << type;
        EXPECT_EQ(view->viewType(), type);
        // A dynamic_cast also succeeds for a derived class, so type 28 has to be a top view and,
        // besides, not an end view; otherwise a factory that mixed up 28 and 29 could pass.
        const bool rightClass = type == 25   ? dynamic_cast<HCScanEnc*>(view.get()) != nullptr
                                : type == 28 ? dynamic_cast<HTopViewEnc*>(view.get()) != nullptr &&
                                                   dynamic_cast<HEndViewEnc*>(view.get()) == nullptr
                                             : dynamic_cast<HEndViewEnc*>(view.get()) != nullptr;
        EXPECT_TRUE(rightClass) << type;
    }
}

// The play puts the playing file's encoder at its reset position, 0 mm, off the axis: the emulator's frames, which
// come at any time, draw no position over what a case feeds.
TEST_F(HEncodedViewsTest, thePlayingFilesOwnFramesComeFromOffTheAxisAndDrawNothing)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    auto& session = static_cast<session::Session&>(open.file->session());
    // The id is taken after the show, so the wait for a greater one proves that a frame arrived
    // while the view was up; without it an empty picture would prove nothing.
    const quint64 shownAt = session.lastFrame().id();
    ASSERT_TRUE(zor::test::waitFor([&] { return session.lastFrame().id() > shownAt; }, 20000))
        << "the playing file brought no frame after the show";
    ASSERT_TRUE(atRest(view));
    {
        const session::Frame last = session.lastFrame();
        ASSERT_TRUE(last.rawFrame() && last.rawFrame()->isValid());
        EXPECT_EQ(last.rawFrame()->scanAxisPosition(), 0.0);
    }
    const QImage picture = shown.grabbed();
    // 200 pixels over 10 positions make 20 each; the pixel is read at the middle, at 10, 30 and so
    // on up to 190.
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(picture.pixel(p * 20 + 10, 50), background(view)) << "position " << p;
    EXPECT_EQ(std::count(view.viewState().extendedProperties->acquiredPositions.begin(),
                         view.viewState().extendedProperties->acquiredPositions.end(), quint8(1)),
              0);
}

TEST_F(HEncodedViewsTest, afterKPositionsKStripesCarryTheDataAndTheRestIsBackground)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    ASSERT_EQ(view.viewDataDims().positionCount[0], 10);
    ASSERT_GT(view.nbBucketStripes(), 0);
    const QRgb loud = colourOf(view, 16376);
    // Positions 0 .. 3 mm, 20 pixels each.
    for (int k = 0; k < 4; ++k) {
        feed(view, k, 16376);
        const QImage picture = shown.grabbed();
        for (int p = 0; p < 10; ++p) {
            // Near the top, in the middle and near the bottom: a position has to fill the whole
            // height, whatever stripe a row shows.
            for (int y : {1, 50, 98})
                EXPECT_EQ(picture.pixel(p * 20 + 10, y), p <= k ? loud : background(view))
                    << "after " << k + 1 << " positions, position " << p << " row " << y;
        }
    }
    // The ruler reads each position at its middle: half a step either side of the axis.
    float lo = 0;
    float hi = 0;
    view.axisLimits(true, lo, hi);
    EXPECT_FLOAT_EQ(lo, float(origin - 0.5));
    EXPECT_FLOAT_EQ(hi, float(origin + 9.5));
}

TEST_F(HEncodedViewsTest, aResizeRepaintsEveryAcquiredPositionAndAClearEmptiesThePicture)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    const QRgb loud = colourOf(view, 16376);
    // The gap between 2 and 7 shows that the repaint goes by the positions held and not by a range
    // from the first to the last.
    for (int k : {0, 1, 2, 7})
        feed(view, k, 16376);
    // Half the size: 10 pixels a position.
    shown.host->resize(100, 50);
    view.resize(100, 50);
    ASSERT_TRUE(atRest(view));
    QImage picture = shown.grabbed();
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(picture.pixel(p * 10 + 5, 25), p <= 2 || p == 7 ? loud : background(view)) << p;
    // The next position joins the held ones.
    feed(view, 4, 16376);
    EXPECT_EQ(shown.grabbed().pixel(45, 25), loud);
    view.slotClear();
    ASSERT_TRUE(atRest(view));
    picture = shown.grabbed();
    // Positions 0 and 7 came before the resize and 4 after it; the clear must drop both sorts.
    for (int p : {0, 4, 7})
        EXPECT_EQ(picture.pixel(p * 10 + 5, 25), background(view)) << p;
}

TEST_F(HEncodedViewsTest, aColumnTwoPositionsShareShowsNodataUntilBothCame)
{
    setLive(0.0, 1.0, 19.0);
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    // Ten pixels for 20 positions, so column 2 is shared by positions 4 and 5. They are fed in
    // reverse order: 5 alone leaves the column incomplete, and 4 completes it.
    show(view, 10, 40);
    ASSERT_EQ(view.viewDataDims().positionCount[0], 20);
    feed(view, 5, 16376);
    const QRgb nodata = view.viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
    EXPECT_EQ(shown.grabbed().pixel(2, 20), nodata);
    feed(view, 4, 16376);
    EXPECT_EQ(shown.grabbed().pixel(2, 20), colourOf(view, 16376));
}

TEST_F(HEncodedViewsTest, aSliceOffTheAxisDrawsNothing)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    const QImage before = shown.grabbed();
    // Positions reach half a step beyond the axis, from -0.5 to just under 9.5. So -0.6 misses the
    // first, 9.5 itself is already past the last, and the huge values must be turned down before
    // they become an index.
    for (double mm : {-0.6, 9.5, 1e6, -1e6})
        feed(view, mm, 16376);
    EXPECT_EQ(shown.grabbed(), before);
    EXPECT_EQ(view.viewState().extendedProperties->currentPosition, -1);
}

TEST_F(HEncodedViewsTest, anEncodedViewNeverZooms)
{
    TopViewEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    view.setZoomMode(true);
    EXPECT_FALSE(view.zoomMode());
}

TEST_F(HEncodedViewsTest, theMapsFollowTheImageAndTheOrientationAndOnlyTheHeldPositionsAreDrawn)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    feed(view, 3, 16376);
    // The emulator stopped, so that none of its frames changes the maps while they are read.
    session::test::setUserState(*open.file, enums::UserState::STOP);
    ASSERT_TRUE(atRest(view));
    view.clearBuffers();
    const ViewState& state = view.viewState();
    // The index map follows the side the stripes run along: 100 for the height here, 200 for the
    // width once the view is turned below.
    EXPECT_EQ(state.indexMap.size(), 100);
    // Every position pending again but those held, which are painted again at once.
    const QVector<quint8>& acquired = state.extendedProperties->acquiredPositions;
    ASSERT_EQ(acquired.size(), 10);
    EXPECT_NE(acquired[3], 0);
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(state.positionPending.value(p), acquired[p] ? 0 : 1) << p;
    EXPECT_EQ(state.pixelMap.size(), 10);
    EXPECT_EQ(state.pixelMap.value(3), 60);
    EXPECT_EQ(state.extendedProperties->currentPosition, -1);
    EXPECT_EQ(state.extendedProperties->accumulation.size(), 10 * view.nbBucketStripes());
    view.setOrientation(2, true);
    view.clearBuffers();
    EXPECT_EQ(view.viewState().indexMap.size(), 200);
}

TEST_F(HEncodedViewsTest, aRecordRequestEmptiesTheAccumulationAlsoWhenAlreadyRecording)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    // The first pass goes into recording, the second asks for it again while it is on. Both have
    // to start from nonzero data, or the zeros at the end would prove nothing.
    for (int pass = 0; pass < 2; ++pass) {
        feed(view, 2, 1234);
        // A reference, so the count after the state update reads the buffer as it is then and not
        // an earlier copy.
        const QVector<qint16>& accumulation = view.viewState().extendedProperties->accumulation;
        ASSERT_TRUE(std::count(accumulation.begin(), accumulation.end(), qint16(1234)) > 0) << pass;
        session::test::setUserState(*open.file, enums::UserState::RECORD);
        view.updateParamSysState();
        EXPECT_EQ(std::count(accumulation.begin(), accumulation.end(), qint16(0)), accumulation.size()) << pass;
    }
}

TEST_F(HEncodedViewsTest, theMeasureUpdateSetsTheRangesAndTheThresholdFromTheGateLevel)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    // Amplitude 100 corresponds to sample 16376, so a level scales by 163.76: the 25 set further
    // down gives 4094.
    commit([&] { view.masterCursor()->point[0u]->setAmplitude(100.0); });
    view.updateParamSysMeasure();
    const ViewState& state = view.viewState();
    EXPECT_EQ(state.amplitudeThreshold, 16376);
    EXPECT_EQ(state.firstBeam, 0);
    EXPECT_EQ(state.lastBeam, 9);
    EXPECT_EQ(state.firstSample, 0);
    EXPECT_EQ(state.lastSample, view.nbBucketStripes() - 1);
    commit([&] { view.masterCursor()->point[0u]->setAmplitude(25.0); });
    view.updateParamSysMeasure();
    EXPECT_EQ(state.amplitudeThreshold, 4094);
}

TEST_F(HEncodedViewsTest, aGateWithoutPointsKeepsTheThresholdAndStillSetsTheRanges)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    commit([&] { view.masterCursor()->point[0u]->setAmplitude(50.0); });
    view.updateParamSysMeasure();
    ASSERT_EQ(view.viewState().amplitudeThreshold, 8188);
    // A level the gate would give, were its point still there.
    commit([&] {
        // Level 80 would give about 13101, so a threshold still at 8188, from level 50, shows that
        // the update did not take the level of a gate without points.
        view.masterCursor()->point[0u]->setAmplitude(80.0);
        view.masterCursor()->pointQty.setValue(BaseType<unsigned>(0));
    });
    {
        Transaction guard;
        ASSERT_EQ(view.masterCursor()->pointQty.get().value(), 0u);
    }
    // Impossible ends, so that correct values afterwards can only come from the update.
    view.viewState().lastBeam = -5;
    view.viewState().lastSample = -5;
    view.updateParamSysMeasure();
    EXPECT_EQ(view.viewState().amplitudeThreshold, 8188);
    EXPECT_EQ(view.viewState().lastBeam, 9);
    EXPECT_EQ(view.viewState().lastSample, view.nbBucketStripes() - 1);
}

TEST_F(HEncodedViewsTest, aMovedGateLevelRunsTheMeasureUpdateNotTheCriticalOne)
{
    TopViewEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    // After this the case calls no update itself: the commit below has to bring the view to run
    // one.
    view.startView();
    ASSERT_TRUE(atRest(view));
    // The show has already run a critical update, so the counts start again once the view is at
    // rest.
    view.criticalUpdates = 0;
    view.measureUpdates = 0;

    commit([&] { view.masterCursor()->point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(42.0)); });
    EXPECT_TRUE(zor::test::waitFor([&] { return view.measureUpdates > 0; }));
    ASSERT_TRUE(atRest(view));
    EXPECT_EQ(view.criticalUpdates, 0);
    EXPECT_EQ(view.viewState().amplitudeThreshold, amplitudeToSample16(42.0));
}

TEST_F(HEncodedViewsTest, theCallbacksFollowTheDataResolutionAndTheOrientation)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&colorData16BitsInWindow));
    EXPECT_TRUE(view.callbacks().contains(&drawEncodedStripeColumnsCallback));
    view.setDepth(true);
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&colorData16BitsForDepthCScan));
    // With resolution 0 neither 16 bit colouring may stay in the list, even though depth mode is
    // still on.
    view.dims().dataResolution = 0;
    view.rebuildDrawCallbacks();
    EXPECT_FALSE(view.callbacks().contains(&colorData16BitsForDepthCScan));
    EXPECT_FALSE(view.callbacks().contains(&colorData16BitsInWindow));
    view.setOrientation(3, true);
    view.rebuildDrawCallbacks();
    EXPECT_TRUE(view.callbacks().contains(&drawEncodedStripeRowsCallback));
    // Written straight into the state, to give an orientation for which neither painter is chosen.
    view.viewState().orientation = 4;
    view.rebuildDrawCallbacks();
    EXPECT_FALSE(view.callbacks().contains(&drawEncodedStripeRowsCallback));
    EXPECT_FALSE(view.callbacks().contains(&drawEncodedStripeColumnsCallback));
}

TEST_F(HEncodedViewsTest, theEncoderAxisLimitsFollowTheSetupAndTheScanAxisFlag)
{
    TopViewEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    ViewDataDims& dims = view.dims();
    // Replaces what the show computed, so the expected limits follow from these numbers: with half
    // a step of 2 at either end, the scan axis runs from 10 - 1 = 9 to 20 + 1 = 21.
    dims.scanStart = 10.0;
    dims.scanEnd = 20.0;
    dims.scanStep = 2.0;
    dims.indexStart = 100.0;
    dims.indexStep = 5.0;
    dims.velocity = 0.0;
    view.viewState().extendedProperties->stripeCount = 4;
    struct Case
    {
        int mode;
        int useScanAxis;
        float lo, hi;
    };
    // The index columns read from 100 by 4 columns of 5; "unchanged" keeps the sentinel.
    const Case cases[] = {{2, 0, 100.0f, 120.0f}, {2, 1, 9.0f, 21.0f},  {1, 1, 9.0f, 21.0f},
                          {1, 0, -7.0f, -7.0f},   {0, 1, -7.0f, -7.0f}, {0, 0, -7.0f, -7.0f}};
    // Mode 2 uses the flag to choose between the two axes, mode 1 writes limits only with the flag
    // set, and mode 0 writes none.
    for (const Case& c : cases) {
        dims.encodingMode = c.mode;
        dims.useScanAxis = qint16(c.useScanAxis);
        float lo = -7.0f;
        float hi = -7.0f;
        view.horizontalLimits(lo, hi);
        if (c.mode == 2 && c.useScanAxis == 0) {
            EXPECT_NE(lo, -7.0f) << c.mode << c.useScanAxis;
            continue;
        }
        EXPECT_FLOAT_EQ(lo, c.lo) << c.mode << c.useScanAxis;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.mode << c.useScanAxis;
    }
}

TEST_F(HEncodedViewsTest, theEncodedCScanPlacesNoDataPositionOffTheCorner)
{
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    show(view, 200, 100);
    EXPECT_EQ(view.pixelOfData(5, 7), QPoint(0, 0));
}

// In depth mode a position's colour comes from its own gates' positions: a resize paints every held position again
// in the colour it was acquired in, and a palette change in the new palette's colour of that same depth, the colour a
// position acquired with those gates afterwards takes.
TEST_F(HEncodedViewsTest, inDepthModeAResizeAndAPaletteChangeRecolourTheHeldPositionsByTheirOwnGates)
{
    // Depth mode colours the C-scan of a linear or conventional scan.
    config::test::setUpForAnyGeometry(open.file->config());
    setLive(0.0, 1.0, 9.0);
    CScanEnc view(QStringLiteral("encodedFile"), scanName(), QString());
    commit([&] {
        view.model()->options.depthPathMode.setValue(
            session::ViewOptions2dData::DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::E(1)));
    });
    show(view, 200, 100);
    ASSERT_TRUE(view.callbacks().contains(&colorData16BitsForDepthCScan));
    // Position k's data gate 30 k + 10 samples after its reference gate, on every stripe.
    const auto feedAtDepth = [&](double mm, int depth) {
        const auto encoder = qint32(std::lround((origin + mm) * 1000.0));
        const auto stripes = quint32(view.nbBucketStripes());
        // The amplitude is the same for every depth, so any difference in colour comes from the
        // gate positions.
        datasource::Slice slice = datasource::Slice::owning(stripes, 16376, encoder, 0);
        // Depths 0 to 3 put the two gates 10, 40, 70 and 100 samples apart.
        slice.data().dataGatePositions = QVector<qint32>(int(stripes), 30 * depth + 10);
        slice.data().referenceGatePositions = QVector<qint32>(int(stripes), 0);
        DataViewShow::inThread(view, [&] { view.viewThread()->stepList()->last()->input(slice); });
    };
    const int held = 4;
    for (int k = 0; k < held; ++k)
        feedAtDepth(k, k);
    const QImage acquired = shown.grabbed();
    QVector<QRgb> colours;
    for (int k = 0; k < held; ++k) {
        colours.append(acquired.pixel(k * 20 + 10, 50));
        EXPECT_NE(colours.last(), background(view)) << k;
        if (k > 0)
            EXPECT_NE(colours[k], colours[k - 1]) << "positions at other depths, other colours";
    }
    // Half the size: 10 pixels a position.
    shown.host->resize(100, 50);
    view.resize(100, 50);
    ASSERT_TRUE(atRest(view));
    const QImage resized = shown.grabbed();
    for (int k = 0; k < held; ++k)
        EXPECT_EQ(resized.pixel(k * 10 + 5, 25), colours[k]) << "held position " << k << " after the resize";

    HColorPalette reds;
    reds.name = QStringLiteral("Depth Reds");
    reds.stops = {{0.0, Qt::black}, {1.0, Qt::red}};
    // Registered before its name is committed, as the option carries only the name; taken out
    // again at the end because the table is shared beyond this case.
    globalViewPalettes().insert(reds.name, reds);
    commit([&] { view.model()->options.palette.setValue(BaseType<QString>(reds.name)); });
    view.updatePalette();
    ASSERT_TRUE(atRest(view));
    // A new position at each held one's depth: the colour the new palette gives that depth.
    for (int k = 0; k < held; ++k)
        feedAtDepth(5 + k, k);
    const QImage recoloured = shown.grabbed();
    for (int k = 0; k < held; ++k) {
        // Positions 5 to 8 were still free and lie inside the ten; at 10 pixels each their middles
        // are 55, 65, 75 and 85.
        const QRgb fresh = recoloured.pixel((5 + k) * 10 + 5, 25);
        // Rules out a palette change that did nothing: held and new positions would then agree in
        // the old colour, and the next check would pass all the same.
        EXPECT_NE(fresh, colours[k]) << "the new palette colours depth " << k << " otherwise";
        EXPECT_EQ(recoloured.pixel(k * 10 + 5, 25), fresh) << "held position " << k << " after the palette change";
    }
    globalViewPalettes().remove(reds.name);
}
