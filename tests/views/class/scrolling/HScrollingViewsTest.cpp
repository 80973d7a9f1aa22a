/*
 * Runs a scrolling stripe view through a small concrete subclass and checks which line painters it
 * picks, how its pixels map to stripes, what a measure update resets and where stacked frames
 * land. A test builds its view on the fixture's open file, and show() applies the parameter
 * updates before the window appears. Frames enter through feed() at the last step of the view's
 * own thread, and the results are read back from the view state, the drawer's layer and the
 * grabbed picture. Parameters change only inside a Transaction, which must be committed before the
 * view is asked to update.
 */
#include "views/class/scrolling/HScrollingStripe.h"

#include "config/EncodersTestKit.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/slice/SliceList.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/ScrollPainters.h"
#include "views/process/ExtendedProperties.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

QList<datasource::StepCreator*> scrollingTestCreators()
{
    // Static, because the returned list holds bare pointers: the creators must outlive every view
    // built from them, and the views share the same three objects.
    static datasource::ExtractorStepCreatorT<datasource::SpaceGatedZoneEnvelopeExtractor,
                                             datasource::ExtractorType::SpaceGatedZoneEnvelope>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> cumulator;
    return {&extractor, &gain, &cumulator};
}

// A scrolling stripe view with the limits and cursor pixels a concrete view gives; as the scrolling C-scan, one
// stripe per beam.
class ScrollingStripeUnderTest : public HScrollingStripe
{
public:
    ScrollingStripeUnderTest(const QString& fileKey, const QString& scanId)
        : HScrollingStripe(19, fileKey, scanId, cursor::Axis(enums::Axis::X), QString(), scrollingTestCreators())
    {}
    // Cuts the data feed while the overrides below still exist. Once the base destructor runs,
    // virtual calls no longer reach this class.
    ~ScrollingStripeUnderTest() override { disconnectDataFeed(); }
    using HScrollingStripe::clearBuffers;
    const QList<DrawCallback>& callbacks() const { return drawCallbacks; }
    ViewDataDims& dims() { return mDataDims; }
    ExtendedProperties& record() { return *mViewState.extendedProperties; }

protected:
    void horizontalLimits(float& start, float& end) const override
    {
        start = 0;
        end = 1;
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = 0;
        end = 1;
    }
    void cursorPosToPixel(const session::CursorPos*, int& x, int& y, bool) override { x = y = 0; }
};

class HScrollingViewsTest : public ::testing::Test
{
protected:
    // Runs after the members are initialised, so the file is already open here. It uses EXPECT
    // because gtest's ASSERT macros return from the function, which a constructor does not allow.
    HScrollingViewsTest()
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
    void show(ScrollingStripeUnderTest& view, int width, int height)
    {
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        shown.show(view, *open.file, width, height);
        // Lets queued work run on this thread first; the empty job after it then makes the test
        // wait for the view's thread as well.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        DataViewShow::inThread(view, [] {});
    }
    // Enters at the last step, so the steps before it never touch the value. The lambda captures
    // locals by reference, which is valid only because inThread() has finished with it on return.
    static void feed(ScrollingStripeUnderTest& view, qint16 value)
    {
        const auto stripes = quint32(view.nbBucketStripes());
        DataViewShow::inThread(view, [&] {
            view.viewThread()->stepList()->last()->input(datasource::Slice::owning(stripes, value, 0, 0));
        });
    }

    // The key must match the one the tests give their views. A view is a local of the test body
    // and dies before these members, which then go in reverse order, the file last.
    const config::test::OpenFile open{QStringLiteral("scrollingFile"), QString()};
    const GreyFallbackPalette grey;
    DataViewShow shown;
};

} // namespace

// Orientations 0 and 1 scroll by columns, 2 and 3 by rows; mode 0 wraps and mode 1 shifts, so {3,
// 1} expects scrollShiftRows alone. Another mode expects no line painter, while the grid and
// colouring callbacks stay. The state is set directly, so it counts only after
// rebuildDrawCallbacks().
TEST_F(HScrollingViewsTest, theLinePainterFollowsTheOrientationAndTheScrollingMode)
{
    ScrollingStripeUnderTest view(QStringLiteral("scrollingFile"), scanName());
    const struct
    {
        int orientation;
        int mode;
        DrawCallback painter;
    } cases[] = {
        {0, 0, &scrollWrapColumns},  {1, 0, &scrollWrapColumns}, {2, 0, &scrollWrapRows}, {3, 0, &scrollWrapRows},
        {0, 1, &scrollShiftColumns}, {3, 1, &scrollShiftRows},   {0, 2, nullptr},         {2, -1, nullptr}};
    const DrawCallback painters[] = {&scrollWrapColumns, &scrollWrapRows, &scrollShiftColumns, &scrollShiftRows};
    for (const auto& c : cases) {
        view.viewState().orientation = c.orientation;
        view.setScrollingMode(c.mode);
        view.rebuildDrawCallbacks();
        for (DrawCallback painter : painters)
            EXPECT_EQ(view.callbacks().contains(painter), painter == c.painter) << c.orientation << " " << c.mode;
        EXPECT_TRUE(view.callbacks().contains(&drawGridCallback));
        EXPECT_TRUE(view.callbacks().contains(&colorData16Bits));
    }
    // Mode 0 is valid again here, so the orientation alone, one past the last known value, must
    // keep the painters out.
    view.viewState().orientation = 4;
    view.setScrollingMode(0);
    view.rebuildDrawCallbacks();
    for (DrawCallback painter : painters)
        EXPECT_FALSE(view.callbacks().contains(painter));
    view.dims().dataResolution = 0;
    view.rebuildDrawCallbacks();
    EXPECT_FALSE(view.callbacks().contains(&colorData16Bits));
}

TEST_F(HScrollingViewsTest, eachPixelOfALineShowsItsShareOfTheStripesAcrossTheOrientationsExtent)
{
    ScrollingStripeUnderTest view(QStringLiteral("scrollingFile"), scanName());
    show(view, 120, 80);
    view.clearBuffers();
    // One stripe per beam of the scan.
    const int stripes = view.nbBucketStripes();
    // With a single stripe i * 1 / 80 is 0 for the whole map, and the checks below would prove
    // nothing.
    ASSERT_GT(stripes, 1);
    ASSERT_EQ(view.viewState().indexMap.size(), 80);
    for (int i : {0, 9, 10, 41, 79})
        EXPECT_EQ(view.viewState().indexMap[i], i * stripes / 80) << i;
    // Orientation 2 lays the stripes along the width, so the map grows from 80 entries to 120.
    view.setOrientation(2, true);
    view.clearBuffers();
    EXPECT_EQ(view.viewState().indexMap.size(), 120);
    EXPECT_EQ(view.viewState().indexMap[119], 119 * stripes / 120);
}

TEST_F(HScrollingViewsTest, aMeasureUpdateStartsWritingAtTheFirstLineWithTheGatesLevel)
{
    ScrollingStripeUnderTest view(QStringLiteral("scrollingFile"), scanName());
    show(view, 120, 80);
    // Any value but 0 would do; it makes the reset visible.
    view.record().writePosition = 37;
    {
        Transaction guard;
        view.masterCursor()->point[0u]->setAmplitude(50.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updateParamSysMeasure();
    EXPECT_EQ(view.record().writePosition, 0);
    EXPECT_EQ(view.record().scrollStep, 60);
    EXPECT_EQ(view.viewState().amplitudeThreshold, 8188);
}

TEST_F(HScrollingViewsTest, stackingWritesOneColumnPerFrameUnmirroredAndTheDrawerMirrorsOrientationOne)
{
    ScrollingStripeUnderTest view(QStringLiteral("scrollingFile"), scanName());
    {
        Transaction guard;
        view.model()->options.orientation.setValue(
            session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    show(view, 120, 80);
    ASSERT_EQ(view.orientation(), 1);
    ASSERT_GT(view.nbBucketStripes(), 0);
    view.setScrollingMode(0);
    view.rebuildDrawCallbacks();
    {
        Transaction guard;
        view.masterCursor()->point[0u]->setAmplitude(0.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The update puts the write position back to 0, so the two frames fed next must leave it at
    // exactly 2.
    view.updateParamSysMeasure();
    feed(view, 16376);
    feed(view, 16376);
    EXPECT_EQ(view.record().writePosition, 2);
    EXPECT_TRUE(view.drawer()->h2dMirroredHorizontally());
    // The layer is copied under the drawer's lock, so the pixel checks below work on a private
    // image after the lock is released.
    view.drawer()->lock();
    const QImage layer = view.drawer()->h2dFrameLayer()->copy();
    view.drawer()->unlock();
    // Alpha is forced to opaque here and on the layer's pixels, so that only the colours are
    // compared.
    const QRgb loud = view.viewState().colorTable.value(paletteIndex16Bits(16376)) | 0xFF000000u;
    // Written at columns 0 and 1 of the unmirrored layer, shown at the right edge of the picture.
    EXPECT_EQ(layer.pixel(0, 40) | 0xFF000000u, loud);
    EXPECT_EQ(layer.pixel(1, 40) | 0xFF000000u, loud);
    EXPECT_NE(layer.pixel(2, 40) | 0xFF000000u, loud);
    const QImage picture = shown.grabbed();
    // Mirroring shows layer column x at 119 - x: column 0 lands at 119, and pixel 0 shows column
    // 119, which was never written.
    EXPECT_EQ(picture.pixel(119, 40), loud);
    EXPECT_NE(picture.pixel(0, 40), loud);
}
