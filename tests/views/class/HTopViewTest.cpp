/*
 * Checks the top and end box views from the parameters they read to the picture they draw. A test
 * builds the views on the file that the fixture opened, commits parameters through a Transaction
 * and then asks for the view state or for the extractor, reader and cumulator settings. A box
 * cursor stored in the session and named as the view's master supplies the amplitude level, the
 * stripes and the depth window, so it has to be committed before those are read. The later tests
 * feed handmade slices to a cursor or to the rendering thread.
 */
#include "views/class/HEndView.h"
#include "views/class/HTopView.h"

#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "datasource/slice/SliceList.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/draw/CursorTestKit.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The using-declarations make the three fill methods public here so that tests can call them
// directly, and View::View takes over the base constructors, so the wrapper is built just like the
// view itself.
template <class View>
class BoxViewUnderTest : public View
{
public:
    using View::fillCumulatorSettings;
    using View::fillExtractorSettings;
    using View::fillReaderSettings;
    using View::View;
    // The base depends on the template parameter, so the member is found only through this->. The
    // index is not checked; the tests use 0 for the index encoder and 1 for the scan encoder.
    double encoderPosition(int i) const { return this->mEncoderPositions[i]; }
};

using TopUnderTest = BoxViewUnderTest<HTopView>;
using EndUnderTest = BoxViewUnderTest<HEndView>;

// A new fixture is made for each test, so the session, its cursors and the configuration changes
// start afresh. Both views of a test work on the one file held here.
class HTopViewTest : public ::testing::Test
{
protected:
    QString scanName() const
    {
        // The guard covers just this lookup and is gone before a view's constructor runs, because
        // the argument is evaluated first.
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    session::Session& session() { return session::test::sessionOf(*open.file); }

    // A square box over X x0..x2 and Z z0..z1 at the level, selected as the view's master.
    void boxMaster(HView& view, double x0, double x2, double z0, double z1, double level = 50.0)
    {
        Transaction guard;
        // Searching by name first keeps a single box per session: a second call, for another view
        // or with other numbers, moves the existing corners instead of adding a cursor. Two views
        // that both chose it therefore see the values of the last call.
        auto* box = dynamic_cast<session::Box*>(session().cursors.findChild(QStringLiteral("box")));
        if (!box)
            box = new session::Box(&session().cursors, QStringLiteral("box"), -1, enums::CursorType::BOX,
                                   cursor::MoveProperties(), QString());
        // Together the two arrays give the corner order: point 0 is (x0, z0), 1 is (x0, z1), 2 is
        // (x2, z0) and 3 is (x2, z1). Points 0 and 1 thus share an X, points 0 and 2 a Z.
        const double xs[] = {x0, x0, x2, x2};
        const double zs[] = {z0, z1, z0, z1};
        for (unsigned i = 0; i < 4; ++i) {
            box->point[i]->setScanCoordinate(0, xs[i]);
            box->point[i]->setScanCoordinate(2, zs[i]);
        }
        // The level is written to point 0 only; the other three corners carry just their
        // coordinates.
        box->point[0u]->setAmplitude(level);
        view.model()->masterCursor.setValue(QStringLiteral("box"));
        // An ASSERT in a helper leaves the helper, not the calling test, so after a failed commit
        // the test is marked as failed but goes on.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Takes the concrete class because fillExtractorSettings is opened up by BoxViewUnderTest.
    // Loops that walk HView pointers therefore compare the address and pass top or end itself.
    template <class View>
    datasource::ExtractorSettings extractorSettingsOf(View& view)
    {
        Transaction guard;
        // Starts from default settings, so what comes back was put there by the view. A test that
        // has to see whether old content survives must call the fill method itself.
        datasource::ExtractorSettings settings;
        view.fillExtractorSettings(guard, settings);
        return settings;
    }

    // As a fixture member it outlives the views, which are locals of the test body and are
    // destroyed first.
    const config::test::OpenFile open{QStringLiteral("topFile"), QString()};
};

} // namespace

TEST_F(HTopViewTest, topAndEndAreStaticEnvelopeViewsOfTheirTypesAndAxes)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    const struct
    {
        HView* view;
        int type;
        enums::Axis::E projection;
    } cases[] = {{&top, 14, enums::Axis::X}, {&end, 16, enums::Axis::Z}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.view->viewType(), c.type);
        EXPECT_EQ(c.view->extractorKind(), 3);
        EXPECT_EQ(c.view->cumulatorKind(), 3);
        EXPECT_EQ(c.view->verticalAxis().type(), c.projection) << c.type;
        // Copying the axes into a list lets one comparison check their number and their order as
        // well as their values.
        QList<enums::Axis::E> links;
        for (const cursor::AxisDescriptor& descriptor : c.view->linkableAxes())
            links.append(descriptor.axis);
        EXPECT_EQ(links, QList<enums::Axis::E>({enums::Axis::AMPLITUDE, enums::Axis::INDEX_ENCODER})) << c.type;
    }
}

TEST_F(HTopViewTest, theBoxLevelBecomesTheSixteenBitThresholdAndTheDataGate)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    struct Case
    {
        double level;
        qint16 threshold;
    };
    // The scale is linear: 100 % stands for 16376, so 50 % gives 16376 * 50 / 100 = 8188.
    for (const Case& c : {Case{100.0, 16376}, Case{50.0, 8188}}) {
        boxMaster(top, 20.0, 40.0, 5.0, 30.0, c.level);
        // Called again after each committed level and before the view state is read, since the
        // second case uses the same view and would otherwise be compared with the state of the
        // first.
        top.updateParamSysCritical();
        EXPECT_EQ(top.viewState().amplitudeThreshold, c.threshold) << c.level;
        EXPECT_EQ(extractorSettingsOf(top).dataGate.threshold, c.threshold) << c.level;
    }
}

TEST_F(HTopViewTest, theBoxIsCutIntoStripesOfTheBucketsInsideIt)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    unsigned buckets = 0;
    {
        Transaction guard;
        buckets = firstScan(*open.file)["bucketsPerBeam"]->value().toUInt();
    }
    // The casts give the braced list one element type; pointers to the two unrelated wrapper
    // classes could not be deduced to a common one.
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        view->viewState().imageWidth = 300;
        view->viewState().imageHeight = 200;
    }
    // The box is 20 mm long along X and along Z, so both views must arrive at the same number of
    // stripes although they cut along different axes.
    boxMaster(top, 30.0, 50.0, 10.0, 30.0);
    boxMaster(end, 30.0, 50.0, 10.0, 30.0);
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        const datasource::ExtractorSettings settings =
            view == &top ? extractorSettingsOf(top) : extractorSettingsOf(end);
        // 20 mm at four stripes a millimetre.
        ASSERT_EQ(settings.stripes.size(), 80) << view->viewType();
        int filled = 0;
        for (const datasource::BucketStripe& stripe : settings.stripes) {
            filled += stripe.isEmpty() ? 0 : 1;
            // Bucket indices run through the beams one after the other, so their upper bound is a
            // multiple of the buckets per beam.
            for (quint32 bucket : stripe)
                EXPECT_LT(bucket, 71u * buckets);
        }
        // A stripe may stay empty when no bucket falls into it, so only more than half of the 80
        // have to be filled.
        EXPECT_GT(filled, 40) << view->viewType();
        // The depth window lies along the side that is not cut into stripes: Z from 10 for the top
        // view, X from 30 for the end view.
        EXPECT_EQ(view->depthWindowStart(), view == &top ? 10.0 : 30.0);
        // The value is the length of the window, not its far edge: 30 - 10 and 50 - 30 both give
        // 20, whereas the edges would be 30 and 50.
        EXPECT_EQ(view->depthWindowEnd(), 20.0);
    }
}

TEST_F(HTopViewTest, aCursorsPeakCellsAcrossTheBoxAreItsStripes)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        view->viewState().imageWidth = 300;
        view->viewState().imageHeight = 200;
    }
    // One box for both: 20 mm along X, 10 mm along Z.
    boxMaster(top, 30.0, 50.0, 10.0, 20.0);
    boxMaster(end, 30.0, 50.0, 10.0, 20.0);
    // A cursor's cell is its fraction of the box times the cells across it: one per stripe drawn.
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        const int stripes =
            view == &top ? extractorSettingsOf(top).stripes.size() : extractorSettingsOf(end).stripes.size();
        // Without this the equality below could hold for two empty or trivial results.
        EXPECT_GT(stripes, 1) << view->viewType();
        EXPECT_EQ(view->zoneResolution(), stripes) << view->viewType();
    }
}

TEST_F(HTopViewTest, aCursorOnTheTopOrEndViewReadsThePeakOfTheStripeUnderIt)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    unsigned buckets = 0;
    {
        Transaction guard;
        buckets = firstScan(*open.file)["bucketsPerBeam"]->value().toUInt();
    }
    // Three quarters along the box: X 45 of 30..50 on the top view, Z 17.5 of 10..20 on the end view.
    const struct
    {
        HView* view;
        int axis;
        double at;
    } cases[] = {{&top, 0, 45.0}, {&end, 2, 17.5}};
    for (const auto& c : cases) {
        // Adds the view type to failure messages, because both cases run through the same lines.
        SCOPED_TRACE(c.view->viewType());
        c.view->viewState().imageWidth = 300;
        c.view->viewState().imageHeight = 200;
        boxMaster(*c.view, 30.0, 50.0, 10.0, 20.0);
        const int cells =
            c.view == &top ? extractorSettingsOf(top).stripes.size() : extractorSettingsOf(end).stripes.size();
        ASSERT_GT(cells, 10);
        // The manager is handed the bare pointer and the test does not delete it. Registration
        // comes before positioning, so the cursor already belongs to the view when its point is
        // set.
        auto* cursor = new TestCursor(c.view, enums::CursorType::CARTESIAN);
        c.view->cursorManager().initCursor(cursor);
        {
            Transaction guard;
            cursor->session().point[0u]->setScanCoordinate(c.axis, c.at);
            // Marked as positioned in the same transaction as the coordinate, so the two become
            // visible together.
            cursor->session().wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Both cases sit at the same fraction, (45 - 30) / 20 = (17.5 - 10) / 10 = 0.75. With 80
        // cells, for example, the index is 60.
        const int under = cells * 3 / 4;
        // The echo of beam 3, sample 17 is the stripe's maximum; every other stripe is quiet.
        datasource::Slice slice = datasource::Slice::owning(quint32(cells), 0);
        slice.setSample(quint32(under), hcl::Bucket(8188));
        // The fill also sizes the list to one source bucket per cell, which the indexed write on
        // the next line needs.
        slice.data().sourceBuckets.fill(0, cells);
        // The peak's origin is packed into one number, beam times buckets per beam plus sample;
        // the record has to split it again into focal law 3 and sample 17.
        slice.data().sourceBuckets[under] = qint32(3 * buckets + 17);
        datasource::SliceList slices;
        slices.slices.append(slice);
        // Runs after the new position is committed and before the peaks are calculated, so that
        // the calculation works with the cell now under the cursor.
        cursor->updatePeakFlankPos();
        cursor->calculatePeaks(slices, 3, 2);
        const PeakRecord record = cursor->peakRecord();
        EXPECT_TRUE(record.found);
        // 8188 of 16376 is half the scale, hence 50 %.
        EXPECT_DOUBLE_EQ(record.amplitude, 50.0);
        EXPECT_EQ(record.focalLaw, 3);
        EXPECT_EQ(record.sample, 17);
    }
}

TEST_F(HTopViewTest, aFlatBoxLeavesTheStripesAndAOnePointMasterGivesNone)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    top.viewState().imageHeight = 200;
    // The box runs backwards along X, from 50 to 30, so there is no positive length to cut into
    // stripes.
    boxMaster(top, 50.0, 30.0, 10.0, 30.0);
    Transaction guard;
    datasource::ExtractorSettings settings;
    // The marker stripe tells two outcomes apart: a box without length leaves the list as it was,
    // while the view that was given no box clears it.
    settings.stripes = {datasource::BucketStripe{7}};
    top.fillExtractorSettings(guard, settings);
    EXPECT_EQ(settings.stripes, QList<datasource::BucketStripe>({datasource::BucketStripe{7}}));
    TopUnderTest plain(QStringLiteral("topFile"), scanName(), QString());
    datasource::ExtractorSettings none;
    none.stripes = {datasource::BucketStripe{7}};
    plain.fillExtractorSettings(guard, none);
    EXPECT_TRUE(none.stripes.isEmpty());
}

TEST_F(HTopViewTest, theReaderGetsTheWindowsFramesOfTheMastersIndexLine)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        // Committed before the views are built. With 120 frames, a zoom of 200 % shows 120 * 100 /
        // 200 = 60 of them, and a start at 10 makes the window 10 to 69.
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(120));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        Transaction guard;
        view->model()->options.zoom.setValue(datatype::Percent(200.0));
        view->model()->options.frameStart.setValue(QVariant(10));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The zoom and the start are parameters until this call brings them into the view's
        // running state, so it follows the commit.
        view->updateParamSysRuntime();
    }
    Transaction guard;
    datasource::ReaderSettings reader;
    top.fillReaderSettings(guard, reader);
    // Has to be an ASSERT, because first() and last() may not be called on an empty list.
    ASSERT_EQ(reader.frameIds.size(), 60);
    EXPECT_EQ(reader.frameIds.first(), 10u);
    EXPECT_EQ(reader.frameIds.last(), 69u);
    // A file without encoder leaves the encoder position alone.
    EXPECT_EQ(top.encoderPosition(0), 0.0);
    EXPECT_EQ(top.encoderPosition(1), 0.0);
    datasource::ReaderSettings endReader;
    end.fillReaderSettings(guard, endReader);
    EXPECT_EQ(endReader.frameIds, reader.frameIds);
    datasource::CumulatorSettings cumulator;
    top.fillCumulatorSettings(guard, cumulator);
    // One slice is kept for each frame of the window, so the count matches the reader's 60 frames.
    EXPECT_EQ(cumulator.sliceCount, 60);
}

TEST_F(HTopViewTest, aTimeBasedFilesFrameAxisSpansItsFramesAndNoMore)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(120));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    struct Window
    {
        double zoom;
        int frameStart;
        float start, end;
    };
    // One frame a unit, each frame centred on its number: 120 frames from -0.5 to 119.5.
    for (const Window& w : {Window{100.0, 0, -0.5f, 119.5f}, Window{200.0, 10, 9.5f, 69.5f}}) {
        TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
        {
            Transaction guard;
            top.model()->options.zoom.setValue(datatype::Percent(w.zoom));
            top.model()->options.frameStart.setValue(QVariant(w.frameStart));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        top.updateParamSysRuntime();
        float start = 0;
        float end = 0;
        // Hands both limits back through its reference arguments.
        top.axisLimits(true, start, end);
        EXPECT_FLOAT_EQ(start, w.start) << w.zoom;
        EXPECT_FLOAT_EQ(end, w.end) << w.zoom;
    }
}

TEST_F(HTopViewTest, theFramesLieSideBySideAndTheBoxLevelFiltersTheQuietOnes)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(4));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Plain blue makes the filtered frames easy to recognise: as an opaque pixel it reads
    // 0xFF0000FF.
    const GreyFallbackPalette grey(QColor(0, 0, 255));
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    boxMaster(top, 30.0, 50.0, 10.0, 30.0, 50.0);
    top.updateParamSysRuntime();
    top.updatePalette();
    DataViewShow shown;
    shown.show(top, *open.file, 200, 100);
    // Empty calls through the view's thread wait for it, which lets work queued by showing the
    // view run before the test renders its own list.
    for (int i = 0; i < 3; ++i)
        DataViewShow::inThread(top, [] {});
    // The handmade slices need one sample per stripe, so their length is taken from the view; 20
    // mm at four per millimetre makes 80.
    const int stripes = top.nbBucketStripes();
    ASSERT_EQ(stripes, 80);
    // Frames 0 and 1 loud, 2 and 3 below the box's 50 %.
    datasource::SliceList list;
    for (int f = 0; f < 4; ++f)
        list.slices.append(datasource::Slice::owning(quint32(stripes), f < 2 ? 16376 : 4000));
    // Rendering belongs to the view's own thread, so the list is passed there and the picture is
    // grabbed after the call has returned.
    DataViewShow::inThread(top, [&] { top.viewThread()->renderSliceList(list); });
    const QImage picture = shown.grabbed();
    // Four frames share 200 pixels, 50 each, so x = 25, 75, 125 and 175 are their middles. The
    // loud colour depends on the palette and is therefore sampled, then required to differ from
    // blue.
    const QRgb loud = picture.pixel(25, 50);
    EXPECT_EQ(picture.pixel(75, 10), loud);
    EXPECT_EQ(picture.pixel(75, 90), loud);
    EXPECT_EQ(picture.pixel(125, 50), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(175, 90), 0xFF0000FFu);
    EXPECT_NE(loud, 0xFF0000FFu);
}

TEST_F(HTopViewTest, onlyTheTopViewOfAnEncodedFileFollowsTheMastersEncoderPosition)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        open.file->config().encoders().setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    EndUnderTest end(QStringLiteral("topFile"), scanName(), QString());
    // Kept from the last round of the loop. They hold for the top view too, because both rounds
    // set the same position.
    double index = 0.0;
    double scan = 0.0;
    for (HView* view : {static_cast<HView*>(&top), static_cast<HView*>(&end)}) {
        view->updateParamSysRuntime();
        Transaction guard;
        session::CursorPos* point = view->masterCursor()->point[0u];
        point->setEncoderPosition(3.0, 12.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Read back from the point after the commit, so the comparison uses what the cursor really
        // holds and not the numbers passed in.
        index = point->indexEncoder();
        scan = point->scanEncoder();
    }
    // A scan position of zero would look the same as an encoder position that was left alone.
    ASSERT_NE(scan, 0.0);
    Transaction guard;
    datasource::ReaderSettings reader;
    top.fillReaderSettings(guard, reader);
    EXPECT_EQ(top.encoderPosition(0), index);
    EXPECT_EQ(top.encoderPosition(1), scan);
    // The end view's master was positioned just like the top view's, yet its encoder position has
    // to stay at zero.
    end.fillReaderSettings(guard, reader);
    EXPECT_EQ(end.encoderPosition(0), 0.0);
    EXPECT_EQ(end.encoderPosition(1), 0.0);
}

// A call into a view whose rendering thread never started would wait for ever: it fails the test at once and does
// not run; asked quietly (a show that ends), it fails nothing.
TEST_F(HTopViewTest, aCallIntoAViewWhoseThreadIsNotRunningFailsAtOnceInsteadOfWaiting)
{
    TopUnderTest top(QStringLiteral("topFile"), scanName(), QString());
    ASSERT_NE(top.viewThread(), nullptr);
    ASSERT_FALSE(top.viewThread()->isRunning());
    bool ran = false;
    // Starts as true so that the later check proves the call returned false.
    bool answered = true;
    // Catches the failure that the call reports and requires this text in it; without the macro
    // that failure would count against the test itself.
    EXPECT_NONFATAL_FAILURE(answered = DataViewShow::inThread(top, [&] { ran = true; }),
                            "rendering thread is not running");
    EXPECT_FALSE(answered);
    // The last argument asks quietly. The call stands outside the macro, so a failure reported
    // here would fail the test.
    EXPECT_FALSE(DataViewShow::inThread(
        top, [&] { ran = true; }, true));
    // Gives a call that had merely been queued its chance to run before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
