/*
 * Checks a beam scan view from samples to pixels: lambdas over (beam, sample) generate synthetic
 * frames, the view renders them, and the tests read a grabbed picture back at the point that
 * pixelOfSample gives. That shared mapping ties geometry, mirroring and cursor drawing together,
 * so a mistake in it shows up in several tests. Tests on the fixture's view call make() before
 * they use view. Option and cursor changes are committed inside a Transaction scope, and an update
 * or refresh call after that scope carries them to the view. Painting is a step of its own,
 * because saved zoom and scroll state is restored at a paint.
 */
#include "views/class/hslscan/HSLScan.h"

#include "views/class/hslscan/SLScanTestKit.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "config/scan/Scan.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "datasource/reader/ReaderSettings.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewWidget.h"
#include "views/class/ViewThread.h"
#include "views/class/hslscan/ScanItem.h"
#include "views/draw/HViewCursor.h"
#include "views/class/hslscan/ScanItemBrusher.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/Colouring16Bits.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace zor;
using namespace zor::views::test;
using datasource::Slice;
using param::Transaction;

namespace {

using HSLScanTest = SLScanFixture;

// Seven groups of ten beams, each with its own amplitude.
qint16 groupValue(int beam)
{
    // The remainder applies to the product, not to the sum, so the result stays at or below 31999
    // and fits qint16. Beam 15 gives 2000 + 4000 * 1 = 6000, and beam 65 gives 2000 + 24000 =
    // 26000.
    return qint16(2000 + 4000 * (beam / 10) % 30000);
}

} // namespace

// Compares the picture with the palette in the middle of each group, then sends a second frame.
// The rebuild count, taken before the first frame, must not move: new samples change the image,
// not the geometry.
TEST_F(HSLScanTest, aFramePaintsEachBeamInItsPaletteColourAndLeavesTheOutsideTransparent)
{
    make();
    // With more than 20 beams the loop below visits at least beams 5 and 15, so two different
    // amplitudes are compared and beam 15 exists for the second frame.
    ASSERT_GT(beams(), 20);
    const int rebuilds = view->geometryRebuildCount();
    render([](int k, int) { return groupValue(k); });
    const QImage picture = grab();
    // Starting at 5 and stepping by 10 lands in the middle of a group, where the neighbouring
    // beams hold the same amplitude. A pixel that rounds onto the next beam still has the expected
    // colour.
    for (int k = 5; k < beams() - 5; k += 10) {
        const QPoint p = view->pixelOfSample(k, samples() / 2);
        SCOPED_TRACE(testing::Message() << "beam " << k << " at " << p.x() << "," << p.y());
        ASSERT_TRUE(picture.rect().contains(p));
        // Setting the alpha byte on both sides limits the comparison to red, green and blue.
        EXPECT_EQ(picture.pixel(p) | 0xFF000000u, paletteColour(groupValue(k)) | 0xFF000000u);
    }
    // Transparency is checked on a picture of the scene alone, in two opposite corners that the
    // fan does not reach. An alpha of 0 means nothing was painted there, not even a zero sample's
    // colour.
    const QImage scene = sceneOnly();
    EXPECT_EQ(qAlpha(scene.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(scene.pixel(scene.width() - 1, scene.height() - 1)), 0);

    // A second frame shows through the same brushes.
    render([](int k, int) { return qint16(groupValue(k) + 9000); });
    const QImage second = grab();
    const QPoint p = view->pixelOfSample(15, samples() / 2);
    // Beam 15 goes from 6000 to 15000, so the pixel must show a different palette entry from the
    // first picture.
    EXPECT_EQ(second.pixel(p) | 0xFF000000u, paletteColour(qint16(groupValue(15) + 9000)) | 0xFF000000u);
    EXPECT_NE(second.pixel(p), picture.pixel(p));
    EXPECT_EQ(view->geometryRebuildCount(), rebuilds);
}

// Changes the sample count behind the laid-out scene and then sends a frame, so that for a moment
// the data is larger than the image it is copied into.
TEST_F(HSLScanTest, aDataSizeChangeInTheRenderingThreadCopiesNoMoreThanTheImageAndRebuildsInTheGuiThread)
{
    make();
    const QSize before = view->imageCopy().size();
    // The image has one row per beam and one column per sample, so its width is the sample count
    // and its height the beam count.
    ASSERT_EQ(before, QSize(samples(), beams()));
    // The rendering thread sees a bigger frame before the GUI thread has rebuilt the scene.
    const int rebuilds = view->geometryRebuildCount();
    inThread([&] { view->setSamplesPerBeam(unsigned(samples() + 100)); });
    render([](int, int) { return qint16(3000); });
    // The copy wrote within the old image (the sanitizer build sees any write past it), and the GUI thread then
    // laid the scene out again for the data's size.
    EXPECT_GT(view->geometryRebuildCount(), rebuilds);
    // The rebuilt image keeps the same orientation: samples across, beams down.
    EXPECT_EQ(view->imageCopy().size(), QSize(samples(), beams()));
}

// The two arguments are treated differently: a sample outside its range is moved to the nearest
// end of the beam, while a beam outside the grid gets the point (0, 0).
TEST_F(HSLScanTest, pixelOfSampleClampsTheSampleAndAnswersZeroBeyondTheGrid)
{
    make();
    const QPoint first = view->pixelOfSample(3, 0);
    const QPoint last = view->pixelOfSample(3, samples() - 1);
    // Without this check, a mapping that gave one point for every sample would pass the clamping
    // checks below.
    EXPECT_NE(first, last);
    EXPECT_EQ(view->pixelOfSample(3, -5), first);
    EXPECT_EQ(view->pixelOfSample(3, samples() + 7), last);
    EXPECT_EQ(view->pixelOfSample(beams(), 0), QPoint(0, 0));
    EXPECT_EQ(view->pixelOfSample(-1, 0), QPoint(0, 0));
    // With no samples there is no end to clamp to, so even beam 0 gets the zero point. This comes
    // last because it leaves the view without a usable grid.
    view->setSamplesPerBeam(0);
    EXPECT_EQ(view->pixelOfSample(0, 0), QPoint(0, 0));
}

// Five kinds of beam share one frame: a tie between opposite signs, an early strong peak with a
// late weak one, an all-zero beam, a flat background, and finally windows that cut some or all of
// them away.
TEST_F(HSLScanTest, tcgPointsAreTheFirstStrongestAbsoluteSampleOfEachBeamInTheWindow)
{
    make();
    const int n = samples();
    render([n](int k, int s) {
        // Beam 3 reaches the same absolute value twice, negative first. The earlier one must win,
        // which a comparison of signed values or one that accepts equal values would get wrong.
        if (k == 3 && s == n / 4)
            return qint16(-900);
        if (k == 3 && s == n / 2)
            return qint16(900);
        // Beam 4 has 5000 near its start and 700 near its end, so the answer depends on which part
        // of the beam the window covers.
        if (k == 4 && s == 10)
            return qint16(5000);
        if (k == 4 && s == n - 10)
            return qint16(700);
        return qint16(k == 5 ? 0 : 100);
    });
    // These limits lie far beyond the scan's depths, so no beam is left out and no sample is cut
    // off.
    const QHash<int, TcgPoint> all = view->extractTcgPoints(-1e9, 1e9);
    EXPECT_EQ(all.size(), beams());
    EXPECT_EQ(all.value(3).sample, n / 4);
    // The amplitude is reported as an absolute value: the sample at n / 4 is -900 and the point
    // says 900.
    EXPECT_EQ(all.value(3).amplitude, 900);
    EXPECT_EQ(all.value(4).sample, 10);
    EXPECT_EQ(all.value(4).amplitude, 5000);
    // All zero: the window's first sample.
    EXPECT_EQ(all.value(5).sample, 0);
    EXPECT_EQ(all.value(5).amplitude, 0);

    // A window that starts below beam 4's first half leaves its early peak out.
    double z0 = 0;
    double z1 = 0;
    {
        // The depths of beam 4's two ends are copied out so that the window can be built after the
        // transaction has closed.
        Transaction guard;
        const auto exits = config::test::scanAt(open.file->config(), 0)->interExitPointList.get();
        z0 = exits.at(4).startPoint.z();
        z1 = exits.at(4).stopPoint.z();
    }
    // The window opens halfway down beam 4. With 200 samples, for example, sample 10 lies about 5%
    // along and is excluded, while sample 190 lies about 95% along and is kept, where its 700
    // beats the background of 100.
    const QHash<int, TcgPoint> deep = view->extractTcgPoints(z0 + 0.5 * (z1 - z0), 1e9);
    EXPECT_EQ(deep.value(4).sample, n - 10);
    EXPECT_EQ(deep.value(4).amplitude, 700);
    // A window that misses all beams gives an empty hash rather than entries with zero amplitude.
    EXPECT_TRUE(view->extractTcgPoints(1e9, 2e9).isEmpty());
}

// Extraction reports a missing exit point list by throwing, unlike a window without samples, which
// gives an empty result.
TEST_F(HSLScanTest, tcgPointsNeedExitPoints)
{
    make("config::Conventional");
    bool empty = false;
    {
        Transaction guard;
        empty = config::test::scanAt(open.file->config(), 0)->interExitPointList.get().isEmpty();
    }
    // The exception can only be expected when the list is empty, so a configuration that does fill
    // it skips the test instead of failing it.
    if (!empty)
        GTEST_SKIP() << "a conventional scan here has exit points";
    try {
        view->extractTcgPoints(0, 10);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // Only the beginning of the message is compared, so text that follows it does not matter.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No exit points found, can't extract TCG points.")))
            << e.message().toStdString();
    }
}

// The toggle has no effect on a sectorial scan, which keeps its ratio either way, while a linear
// scan keeps it only when the toggle is on.
TEST_F(HSLScanTest, aSectorialScanKeepsItsAspectRatioAndALinearOneFollowsTheOption)
{
    struct Case
    {
        const char* scanClass;
        bool option;
        bool kept;
    };
    for (const Case c : {Case{"config::SScan", false, true}, Case{"config::SScan", true, true},
                         Case{"config::LScan", false, false}, Case{"config::LScan", true, true}}) {
        SCOPED_TRACE(testing::Message() << c.scanClass << " option " << c.option);
        // The previous case's view is destroyed before make() builds one for the next scan class.
        view.reset();
        make(c.scanClass);
        {
            Transaction guard;
            view->model()->options.aspectRatioModeToggle.setValue(BaseType<bool>(c.option));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // The committed option reaches the graphics view through this call, so it has to come
        // before the checks.
        view->updateParamSysMeasure();
        EXPECT_EQ(view->graphicsView()->keepAspectRatio(), c.kept);
        // Equal scales on both axes mean that a scene unit covers as many pixels across as down.
        // Absolute values are compared because an axis may be flipped, and a ratio that is not
        // kept says nothing about the scales, so that case is left out.
        const QTransform t = view->graphicsView()->transform();
        if (c.kept)
            EXPECT_NEAR(std::abs(t.m11()), std::abs(t.m22()), 1e-9);
    }
}

// Lights up only the first ten beams, so the fan is visibly asymmetric, then changes the
// orientation without sending a new frame.
TEST_F(HSLScanTest, orientationOneShowsTheFanMirroredLeftToRight)
{
    make();
    render([](int k, int) { return k < 10 ? qint16(30000) : qint16(0); });
    const int x0 = view->pixelOfSample(5, samples() / 2).x();
    const QImage before = grab();
    {
        Transaction guard;
        view->model()->options.orientation.setValue(view->model()->options.orientation.fromString("Horizontal Right"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The new orientation takes effect with this update and the layout after it. Pixel positions
    // read earlier still belong to the unmirrored fan.
    view->updateParamSysCritical();
    layOut();
    EXPECT_TRUE(view->graphicsView()->isMirrored());
    // The graphics view is mirrored while the axis reports that it is not, so the two answers must
    // not be taken for one flag.
    EXPECT_FALSE(view->isHorizontalAxisMirrored());
    const int x1 = view->pixelOfSample(5, samples() / 2).x();
    // Column x0 mirrors to w - 1 - x0. In a view 320 pixels wide, 100 becomes 219, and x1 may be
    // 217 to 221.
    const int w = view->graphicsView()->width();
    // The fan is centred: its mirror image falls on the other side of the middle.
    EXPECT_LT(std::abs((w - 1 - x0) - x1), 3);
    const QImage after = grab();
    const QPoint p = view->pixelOfSample(5, samples() / 2);
    // Beam 5 is still bright at its new place, so the samples moved together with the geometry.
    // The next check shows that the same pixel looked different before.
    EXPECT_EQ(after.pixel(p) | 0xFF000000u, paletteColour(30000) | 0xFF000000u);
    EXPECT_NE(before.pixel(p), after.pixel(p));
}

TEST_F(HSLScanTest, theWheelZoomsByTheSignOfItsDeltaAndZoomingOutReturnsToTheFit)
{
    make();
    SCOPED_TRACE("fitted");
    const double fitted = std::abs(view->graphicsView()->transform().m11());
    // Sends one wheel step through the view's own handler and returns the resulting horizontal
    // scale, without its sign.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(160, 120), QPointF(160, 120), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        view->wheel(host, &event);
        return std::abs(view->graphicsView()->transform().m11());
    };
    struct Case
    {
        int delta;
        double factor;
    };
    // Each step starts from the fit; a small positive delta (touchpads) zooms in.
    for (const Case c : {Case{120, 1.1}, Case{60, 1.1}, Case{1, 1.1}, Case{-60, 1.0}, Case{-120, 1.0}}) {
        // Without the reset the steps would build on each other: the second one would end at 1.21
        // times the fit instead of 1.1. Steps outwards stay at 1.0 because the fitted scale is the
        // lower limit.
        view->resetZoom();
        SCOPED_TRACE(testing::Message() << "delta " << c.delta);
        EXPECT_NEAR(wheel(c.delta), fitted * c.factor, 1e-9 * fitted);
    }
    view->resetZoom();
    wheel(120);
    EXPECT_TRUE(view->graphicsView()->isZoomed());
    wheel(-120);
    EXPECT_FALSE(view->graphicsView()->isZoomed());
}

// Follows the zoom state both ways: a paint writes it into the options, and a second view given
// other options takes them over at its first paint.
TEST_F(HSLScanTest, zoomScrollAndBoundingBoxAreSavedAfterTheFirstUsablePaintAndRestoredOnce)
{
    make();
    // make() shows the frame: its first paint restored the (default) state.
    EXPECT_TRUE(view->isStateRestored());
    // The zoom must be followed by a layout and a paint, since the options are read below as that
    // paint left them.
    view->graphicsView()->zoomBy(1.5);
    layOut();
    grab();
    const QRectF rect = view->appliedSceneRect();
    {
        Transaction guard;
        const session::ViewOptions2dData& options = view->model()->options;
        EXPECT_NEAR(options.zoomFactor.get().value(), view->graphicsView()->zoomFactor(), 1e-9);
        EXPECT_GT(options.zoomFactor.get().value(), 0.0);
        EXPECT_EQ(options.zoomAxisFactor.get().value(), 240.0);
        // Height first, width second.
        EXPECT_NEAR(options.boundingBoxSize.get().width, rect.height(), 1e-9);
        EXPECT_NEAR(options.boundingBoxSize.get().height, rect.width(), 1e-9);
    }

    // A new view restores what its options hold, once, at its first usable paint.
    TestSLScan second(QStringLiteral("slScanFile"), scanName, QString());
    QWidget secondFrame;
    auto* secondHost = new QWidget(&secondFrame);
    second.setWidget(secondHost);
    {
        Transaction guard;
        session::ViewOptions2dData& options = second.model()->options;
        // The stored values are replaced before the second view is shown, because the restore
        // happens once and later changes would come too late for it.
        options.zoomFactor.setValue(datatype::Double(0.05));
        options.zoomAxisFactor.setValue(datatype::Double(240.0));
        options.boundingBoxSize.setValue(datatype::Size2d(rect.height(), rect.width()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    secondFrame.resize(320, 240);
    secondHost->resize(320, 240);
    secondFrame.show();
    second.startView();
    second.play();
    QCoreApplication::processEvents();
    second.widgetResized();
    second.applyPendingResize();
    second.graphicsView()->grab();
    EXPECT_TRUE(second.isStateRestored());
    // The restored scale is the product of the two stored factors, 0.05 * 240 = 12, unless the
    // view's minimum scale is larger.
    EXPECT_NEAR(std::abs(second.graphicsView()->transform().m11()),
                std::max(0.05 * 240.0, second.graphicsView()->minimumScale()), 1e-9);
}

// The height of 200 would be enough; the width of 25 alone keeps the view from being fitted. The
// paint must leave the restore pending and the transform untouched.
TEST_F(HSLScanTest, aGraphicsViewUnder26PixelsIsNeverRestoredNorFitted)
{
    make("config::SScan", QSize(25, 200));
    ASSERT_EQ(view->graphicsView()->width(), 25);
    const QTransform before = view->graphicsView()->transform();
    grab();
    EXPECT_FALSE(view->isStateRestored());
    EXPECT_EQ(view->graphicsView()->transform(), before);
}

// Checks which frame the reader is asked for, then that samples of the old frame do not stay on
// display once the cursor points to another.
TEST_F(HSLScanTest, analysisShowsTheMasterCursorsFrameAndMovingTheCursorClearsTheSamples)
{
    make();
    view->setScanFrameCount(10);
    {
        Transaction guard;
        session::CursorPos* point = view->masterCursor()->point[0u];
        point->setIndexFrame(2);
        point->setScanFrame(3);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The frame number counts whole index rows first: 2 * 10 + 3 = 23.
    EXPECT_EQ(view->readerSettings().frameIds, QList<quint32>{23u});

    view->setAnalysis(true);
    // Takes the cursor's present frame into the view thread before samples arrive, so that the
    // later move is seen as a change.
    view->updateViewThreadSettings();
    render([](int, int) { return qint16(1234); });
    EXPECT_EQ(view->samplesCopy().value(7), 1234);
    {
        Transaction guard;
        view->masterCursor()->point[0u]->setScanFrame(4);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view->updateViewThreadSettings();
    // Moving from scan frame 3 to 4 sets the samples to zero but keeps the buffer at its full size
    // of beams times samples.
    const QVector<qint16> cleared = view->samplesCopy();
    EXPECT_EQ(cleared.size(), beams() * samples());
    EXPECT_EQ(cleared.count(0), cleared.size());
}

// Each add is checked twice, by the name it returns and by the cursor the manager then finds for
// that kind, so a name without a matching cursor fails.
TEST_F(HSLScanTest, theAnglesAndFreeHandCursorsGoThroughTheCursorManager)
{
    make();
    // The view's free-hand and angular adds go to its cursor manager; the box answers an empty name until the
    // manager holds cursors of it.
    const QString freeHand = view->addFreeHandCursor(-1);
    ASSERT_FALSE(freeHand.isEmpty());
    ASSERT_NE(view->cursorManager().cursorOfKind(enums::CursorType::FREEHAND), nullptr);
    EXPECT_EQ(view->cursorManager().cursorOfKind(enums::CursorType::FREEHAND)->name(), freeHand);
    const QString angular = view->addAngularCursor(-1);
    ASSERT_FALSE(angular.isEmpty());
    ASSERT_NE(view->cursorManager().cursorOfKind(enums::CursorType::ANGULAR), nullptr);
    EXPECT_EQ(view->cursorManager().cursorOfKind(enums::CursorType::ANGULAR)->name(), angular);
    const QString box = view->addAngularBox(-1);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_NE(view->cursorManager().cursorOfKind(enums::CursorType::ANGULAR_BOX), nullptr);
    EXPECT_EQ(view->cursorManager().cursorOfKind(enums::CursorType::ANGULAR_BOX)->name(), box);
    EXPECT_EQ(view->viewType(), 0);
    EXPECT_EQ(view->linkableAxes().size(), 2);
    EXPECT_EQ(view->linkableAxes().at(0).axis, enums::Axis::SCAN_ENCODER);
    EXPECT_EQ(view->linkableAxes().at(1).axis, enums::Axis::INDEX_ENCODER);
}

// Turns two pixels into scene points, gives them to a cursor and expects it back at the same
// pixels, which tests the mapping in both directions.
TEST_F(HSLScanTest, aFreeHandCursorIsDrawnOverTheFanBetweenThePixelsOfItsTwoPoints)
{
    make();
    // A frame of equal samples gives the beams one colour, so a difference between the two
    // pictures along the line comes from the cursor.
    render([](int, int) { return qint16(0); });
    const QImage before = grab();
    // Two points inside the fan, in scene coordinates (horizontal position, depth).
    const QPoint from = view->pixelOfSample(beams() / 4, samples() / 3);
    const QPoint to = view->pixelOfSample(3 * beams() / 4, 2 * samples() / 3);
    const QPointF a = view->graphicsView()->mapToScene(from);
    const QPointF b = view->graphicsView()->mapToScene(to);
    const QString name = view->addFreeHandCursor(-1);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* cursor = view->cursorManager().cursorAt(view->cursorManager().indexOfCursor(name));
    ASSERT_NE(cursor, nullptr);
    {
        Transaction guard;
        session::Cursor* session = session::test::sessionOf(*open.file).cursorByName(name);
        ASSERT_NE(session, nullptr);
        for (unsigned i : {0u, 1u}) {
            const QPointF p = i == 0 ? a : b;
            // Scan coordinate 0 takes the scene's horizontal position and coordinate 2 its depth;
            // swapping them would put the cursor elsewhere in the fan.
            session->point[i]->setScanCoordinate(0, p.x());
            session->point[i]->setScanCoordinate(2, p.y());
        }
        session->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QCoreApplication::processEvents();
    // The manager's cursor takes its pixel positions from the session data here, so this must
    // follow the commit and precede the position checks.
    view->cursorManager().refreshCursorsFromData();
    // The cursor's ends are the pixels of its scene points.
    EXPECT_LE((cursor->position2() - from).manhattanLength(), 1);
    EXPECT_LE((cursor->position3() - to).manhattanLength(), 1);
    const QImage after = grab();
    // Drawn along the segment between them, over the beams; far from it the picture is unchanged.
    const QPoint middle = (from + to) / 2;
    // Rounding can put the line a pixel beside the computed middle, so a block of three by three
    // pixels is searched and one changed pixel is enough.
    int changed = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            changed += after.pixel(middle + QPoint(dx, dy)) != before.pixel(middle + QPoint(dx, dy));
    EXPECT_GT(changed, 0);
    // The reference pixel lies 30 pixels above the higher end of the segment, but not above row 2,
    // so it stays inside the picture.
    const QPoint aside(middle.x(), std::max(2, std::min(from.y(), to.y()) - 30));
    EXPECT_EQ(after.pixel(aside), before.pixel(aside));
}

// Builds the view inside a real view frame instead of the fixture's host, and checks the picture
// of the frame's own widget.
TEST_F(HSLScanTest, inAViewFrameTheSceneFillsTheViewWidgetAndShowsTheFrame)
{
    config::test::setUp(open.file->config(), {"config::Probe1d"}, {"config::SScan"});
    {
        Transaction guard;
        scanName = config::test::scanAt(open.file->config(), 0)->objectName();
    }
    HViewFrame viewFrame;
    auto* framed = new TestSLScan(QStringLiteral("slScanFile"), scanName, QString());
    viewFrame.setView(framed);
    viewFrame.resize(320, 240);
    viewFrame.show();
    framed->startView();
    framed->play();
    QCoreApplication::processEvents();
    framed->widgetResized();
    framed->applyPendingResize();
    QCoreApplication::processEvents();
    EXPECT_EQ(framed->graphicsView()->parentWidget(), viewFrame.viewWidget());
    EXPECT_EQ(framed->graphicsView()->size(), viewFrame.viewWidget()->size());
    const int n = int(framed->viewDataDims().samplesPerBeam);
    Slice slice = Slice::owning(quint32(framed->viewDataDims().beamCount * n), hcl::Bucket(20000));
    // The slice is rendered on the view's thread while this call waits. The events processed
    // afterwards let the GUI thread show the result before the grab.
    ASSERT_TRUE(zor::test::callBlocking(framed->viewThread(), [&] { framed->viewThread()->renderSlice(slice); }));
    QCoreApplication::processEvents();
    const QImage picture = viewFrame.viewWidget()->grab().toImage();
    // The point is valid in the widget's picture because the graphics view is its direct child and
    // has the same size.
    const QPoint p = framed->pixelOfSample(framed->viewDataDims().beamCount / 2, n / 2);
    EXPECT_EQ(picture.pixel(p) | 0xFF000000u,
              framed->viewState().colorTable.at(paletteIndex16Bits(20000)) | 0xFF000000u);
}

// Drives the mouse handlers directly and reads the scroll bars, first for a drag and then for a
// wheel step near the edge.
TEST_F(HSLScanTest, aLeftDragOnAnEmptyAreaPansAndTheWheelScrollsTowardsTheMouse)
{
    make();
    view->graphicsView()->zoomBy(3.0);
    QScrollBar* h = view->graphicsView()->horizontalScrollBar();
    QScrollBar* v = view->graphicsView()->verticalScrollBar();
    ASSERT_GT(h->maximum(), 100);
    // Both bars start in the middle so that neither end of the range cuts a scroll short.
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    const int h0 = h->value();
    const int v0 = v->value();
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            view->mousePress(host, &event);
        else if (type == QEvent::MouseMove)
            view->mouseMove(host, &event);
        else
            view->mouseRelease(host, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    // The first move only takes the position; the next ones scroll by the way back.
    mouse(QEvent::MouseMove, QPoint(110, 105), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h->value(), h0);
    // From (110, 105) to (130, 95) the mouse goes 20 right and 10 up, so the horizontal bar drops
    // by 20 and the vertical one rises by 10: the content follows the hand.
    mouse(QEvent::MouseMove, QPoint(130, 95), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h->value(), h0 - 20);
    EXPECT_EQ(v->value(), v0 + 10);
    mouse(QEvent::MouseButtonRelease, QPoint(130, 95), Qt::LeftButton, Qt::NoButton);
    // This move still reports the left button as held, yet nothing scrolls. The drag ends with the
    // release event, not with the button state of a move.
    mouse(QEvent::MouseMove, QPoint(150, 95), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(h->value(), h0 - 20);

    // A notch at the right edge zooms in and scrolls right by 0.15 of the way from the middle.
    const int before = h->value();
    const int w = view->graphicsView()->width();
    QWheelEvent event(QPointF(w - 1, 120), QPointF(w - 1, 120), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    view->wheel(host, &event);
    EXPECT_GT(h->value(), before);
}

// A file without recorded frames: the document's rows and no frame.
TEST_F(HSLScanTest, theCsvExportWritesTheDataDocumentOfTheFrameUnderTheCursor)
{
    make();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.csv"));
    view->exportToCSV(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rows = file.readAll();
    EXPECT_TRUE(rows.startsWith("#Data export from file,")) << rows.constData();
    // The text ends with the header of the data section and a blank line, so no sample rows follow
    // it.
    EXPECT_TRUE(
        rows.endsWith("#Data Type,Amplitude\n#The data section contains all data information about the scan\n\n"))
        << rows.constData();
}

// Small shifts of the geometry must leave both the remembered rectangle and the one in the
// graphics view alone, which spares the view needless scrolling and scaling.
TEST_F(HSLScanTest, aSceneRectangleThatMovesByAtMostPointTwoIsNotAppliedAgain)
{
    make();
    const QRectF applied = view->appliedSceneRect();
    QVector<QPolygonF> polygons;
    {
        Transaction guard;
        polygons = config::test::scanAt(open.file->config(), 0)->focalLawPolygons.get();
    }
    // Each shift starts from a fresh copy of the original polygons, so the distances do not add up
    // from case to case.
    const auto shifted = [&](double dx) {
        QVector<QPolygonF> moved = polygons;
        for (QPolygonF& p : moved)
            p.translate(dx, 0);
        return moved;
    };
    struct Case
    {
        double dx;
        bool applied;
    };
    for (const Case c : {Case{0.19, false}, Case{0.1, false}, Case{0.5, true}}) {
        SCOPED_TRACE(testing::Message() << "shift " << c.dx);
        view->scanItem()->setGeometry(&view->sampleGrid(), shifted(c.dx));
        view->refreshBoundingRect(false);
        EXPECT_EQ(view->appliedSceneRect() != applied, c.applied);
        EXPECT_EQ(view->graphicsView()->sceneRect() != applied, c.applied);
        // Puts the original geometry back so that a following case is again measured from the
        // rectangle taken at the start.
        view->scanItem()->setGeometry(&view->sampleGrid(), polygons);
        view->refreshBoundingRect(false);
    }
}
