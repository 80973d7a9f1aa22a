/*
 * Checks a cursor that is one line across a view at a position on the scan encoder axis. A test
 * view replaces the mapping from cursor position to pixel with a linear one, so each expected
 * pixel can be worked out by hand. The tests write a scan position into the session cursor inside
 * a transaction, let the cursor take its pixel position from it, and then look at that position,
 * the hit regions, the requested steps or the drawn image. The fixture first gives the file a scan
 * axis from 0 to 300 mm, which is where the default placement and the scan area limit come from.
 * The view has to be shown before a cursor is added, since cursors are built on its axis frame.
 */
#include "views/draw/HFrameExtractor.h"

#include "config/inspection/EncodersConfig.h"
#include "views/draw/CursorTestKit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// A 200 x 100 view whose horizontal (or, built so, vertical) axis is the scan encoder over the file's scan axis.
class EncoderTestView : public TestView
{
public:
    EncoderTestView(const cursor::Axis& horizontal, const cursor::Axis& vertical)
        : TestView(QStringLiteral("file1"), {}, false, 2, horizontal, vertical, QString(), QString())
    {}

    // Sized, with the encoded dimensions read and the cursors' axes taken from them.
    void show()
    {
        startPlaying(200, 100, 16);
        updateParamSysRuntime();
        // The qualified name calls the HView version itself, without virtual dispatch.
        HView::setOrientation(0, true);
    }

    // Scan positions that map to pixel 0 and to the full image size. With 0 to 200 on a view 200
    // pixels wide, one unit is one pixel. The two must differ, because cursorPosToPixel divides by
    // their difference.
    double scanStart = 0.0;
    double scanStop = 200.0;

protected:
    // Interpolates the scan position linearly along whichever axis carries the scan encoder and
    // pins the other coordinate to 20 or 30. Position 60 in 0 to 200 gives 0.3, so x = 60 and y =
    // 30 on a width of 200.
    void cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool) override
    {
        const double fraction = (position->scanEncoder() - scanStart) / (scanStop - scanStart);
        // Anything but a scan encoder on the horizontal axis takes the vertical branch, even when
        // neither axis is one.
        const bool horizontal = cursorManager().axisFrame()->horizontal.type() == enums::Axis::SCAN_ENCODER;
        x = horizontal ? int(std::lround(fraction * viewState().imageWidth)) : 20;
        y = horizontal ? 30 : int(std::lround(fraction * viewState().imageHeight));
    }
};

// Records the key steps the frame extractor asks for, to see which axis it moves.
class RecordingFrameExtractor : public HFrameExtractor
{
public:
    // The axis frame is dereferenced here, so the view must already have one; the test calls
    // show() first.
    explicit RecordingFrameExtractor(HView* view)
        : HFrameExtractor(-1, view, *view->cursorManager().axisFrame())
    {}
    // The base version is not called, so the cursor stays where it is and just the request is kept
    // as a pair of direction and axis.
    void moveByStep(int direction, int axis) override { steps.append({direction, axis}); }
    QList<QPair<int, int>> steps;
};

class HFrameExtractorTest : public CursorFixture
{
protected:
    // An encoded scan axis of 1 mm a frame from 0 to 300 mm.
    HFrameExtractorTest()
    {
        // The setup and the three axis values go in under one transaction, so they are validated
        // together. The result is checked with EXPECT because ASSERT returns from the function and
        // cannot be used in a constructor.
        Transaction guard;
        config::EncodersConfig& encoders = open.file->config().encoders();
        encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
        encoders.scanAxis.start.setValue(datatype::Position(0.0));
        encoders.scanAxis.step.setValue(datatype::Length(1.0));
        encoders.scanAxis.distance.setValue(datatype::Length(300.0));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Gives null both when the manager returns no name and when the cursor is of another type, so
    // callers assert on the result before using it.
    HFrameExtractor* add(HView& on)
    {
        const QString name = on.cursorManager().addFrameExtractor(-1);
        if (name.isEmpty())
            return nullptr;
        return dynamic_cast<HFrameExtractor*>(on.cursorManager().cursorAt(on.cursorManager().indexOfCursor(name)));
    }

    // Reads the stop, which the fixture did not set itself: start 0 plus distance 300 gives 300.
    std::pair<double, double> scanAxis()
    {
        Transaction guard;
        const config::EncodersConfig& encoders = open.file->config().encoders();
        return {encoders.scanAxis.start.get().value(), encoders.scanAxis.stop.get().value()};
    }

    // Stores the scan position first and then has the cursor read it back. The inner scope ends
    // the transaction before that second step. A failed ASSERT in here leaves this helper, not the
    // calling test.
    void placeAt(HViewCursor* cursor, double scanPosition)
    {
        {
            Transaction guard;
            session::Cursor* session = this->session().cursorByName(cursor->name());
            session->point[0u]->setScanEncoder(scanPosition);
            session->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        cursor->setPosFromData();
    }

    double scanEncoderOf(HViewCursor* cursor)
    {
        Transaction guard;
        return session().cursorByName(cursor->name())->point[0u]->scanEncoder();
    }

    // Drops the alpha byte, so that opaque black compares equal to 0.
    static QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

    // The rows (or columns) of the line at that column (or row) that are not black.
    static int litAlong(const QImage& image, int at, bool vertical)
    {
        int lit = 0;
        const int count = vertical ? image.height() : image.width();
        for (int i = 0; i < count; ++i)
            lit += (vertical ? rgb(image, at, i) : rgb(image, i, at)) != 0u ? 1 : 0;
        return lit;
    }
};

} // namespace

// The middle of 0 to 300 is 150, and with the view spanning the same range that is 150 / 300 * 200
// = pixel 100.
TEST_F(HFrameExtractorTest, aNewFrameExtractorStandsInTheMiddleOfTheScanAxisLockedInTheScanArea)
{
    EncoderTestView view{cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z)};
    const auto [start, stop] = scanAxis();
    ASSERT_DOUBLE_EQ(start, 0.0);
    ASSERT_DOUBLE_EQ(stop, 300.0);
    view.scanStart = start;
    view.scanStop = stop;
    view.show();
    HFrameExtractor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->cursorType(), int(enums::CursorType::FRAME_EXTRACTOR));
    EXPECT_TRUE(cursor->isSingleLine());
    {
        Transaction guard;
        EXPECT_TRUE(session().cursorByName(cursor->name())->lockInScanArea.get().value());
    }
    // The default position is given during this refresh, not by add(). Pending events are then run
    // before the pixel position is read.
    view.cursorManager().refreshCursorsFromData();
    QCoreApplication::processEvents();
    EXPECT_NEAR(scanEncoderOf(cursor), 150.0, 1e-9);
    EXPECT_EQ(cursor->position().x(), 100);
}

// The view keeps its default range of 0 to 200, so scan position 60 is column 60.
TEST_F(HFrameExtractorTest, theDashedLineCrossesTheWholeViewAtItsScanPositionDoubledWhenCurrent)
{
    EncoderTestView view{cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z)};
    view.show();
    HFrameExtractor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    placeAt(cursor, 60.0);
    ASSERT_EQ(cursor->position().x(), 60);
    for (bool current : {false, true}) {
        cursor->setCurrent(current);
        const QImage image = drawn(cursor);
        // Of the 100 rows in this column a solid line would light all 100; between 30 and 100
        // shows gaps without fixing the dash pattern.
        const int lit = litAlong(image, 60, true);
        // Dashed: part of the height lit, gaps between, from top to bottom.
        EXPECT_GT(lit, 30) << current;
        EXPECT_LT(lit, 100) << current;
        EXPECT_NE(rgb(image, 60, 0), 0u) << current;
        // The pen is one line wide, twice as wide when current.
        EXPECT_EQ(litAlong(image, 61, true) > 0 || litAlong(image, 59, true) > 0, current) << current;
        if (!current) {
            // No target square, no cross line, no label: nothing beside the line.
            for (int x : {10, 50, 58, 62, 70, 150})
                EXPECT_EQ(litAlong(image, x, true), 0) << x;
        }
    }
}

// Runs the same checks with the scan encoder on the horizontal axis, on the vertical axis and on
// neither. The expected part number and step axis change with the direction of the line.
TEST_F(HFrameExtractorTest, itIsPickedWithinThreePixelsOfItsLineAndStepsAlongTheScanEncoderAxisOnly)
{
    // The line at x = 60 across, or at y = 30 down.
    const struct
    {
        const char* what;
        enums::Axis::E horizontal;
        enums::Axis::E vertical;
        int part;
        QList<QPoint> picked;
        QList<QPoint> missed;
        // Axis number that moveByStep should receive: 1 for the horizontal axis, 2 for the
        // vertical one.
        int stepAxis;
    } cases[] = {
        {"scan encoder across",
         enums::Axis::SCAN_ENCODER,
         enums::Axis::Z,
         6,
         {{57, 0}, {60, 50}, {63, 98}},
         {{55, 50}, {65, 50}},
         1},
        {"scan encoder down",
         enums::Axis::Z,
         enums::Axis::SCAN_ENCODER,
         5,
         {{0, 27}, {100, 30}, {198, 33}},
         {{100, 25}, {100, 35}},
         2},
        {"no scan encoder", enums::Axis::X, enums::Axis::Z, 0, {}, {}, 0},
    };
    for (const auto& c : cases) {
        EncoderTestView view{cursor::Axis(c.horizontal), cursor::Axis(c.vertical)};
        // Matches the range to the length of the axis, 200 wide or 100 high, so that one scan unit
        // is one pixel in either direction.
        view.scanStop = c.horizontal == enums::Axis::SCAN_ENCODER ? 200.0 : 100.0;
        view.show();
        // Built directly instead of through add(), because the manager would create the plain
        // class and no steps would be recorded.
        RecordingFrameExtractor cursor(&view);
        placeAt(&cursor, c.horizontal == enums::Axis::SCAN_ENCODER ? 60.0 : 30.0);
        QList<HitRegion> regions;
        {
            // The regions are copied while the cursor's mutex is held, and the scope releases it
            // before the cursor is used again.
            const std::lock_guard locker(cursor.cursorMutex());
            regions = cursor.hitRegions();
        }
        cursor.stepAlongMoveAxis(true);
        cursor.stepAlongMoveAxis(false);
        if (c.part == 0) {
            EXPECT_TRUE(regions.isEmpty()) << c.what;
            EXPECT_TRUE(cursor.steps.isEmpty()) << c.what;
            EXPECT_EQ(litAlong(drawn(&cursor), 60, true), 0) << c.what;
            // Row 30 is where the view maps this position even without a scan encoder, so a line
            // drawn by mistake would show here.
            EXPECT_EQ(litAlong(drawn(&cursor), 30, false), 0) << c.what;
            // Without regions the checks below would index an empty list.
            continue;
        }
        ASSERT_EQ(regions.size(), 1) << c.what;
        EXPECT_EQ(regions[0].part, c.part) << c.what;
        EXPECT_EQ(regions[0].pointIndex, 0) << c.what;
        // The points at both ends of the line show that the strip runs the whole length; 57 and 63
        // are its limits around 60.
        for (const QPoint& p : c.picked)
            EXPECT_TRUE(regions[0].area.containsPoint(p, Qt::OddEvenFill)) << c.what << " " << p.x() << "," << p.y();
        for (const QPoint& p : c.missed)
            EXPECT_FALSE(regions[0].area.containsPoint(p, Qt::OddEvenFill)) << c.what << " " << p.x() << "," << p.y();
        EXPECT_EQ(cursor.steps, (QList<QPair<int, int>>{{1, c.stepAxis}, {-1, c.stepAxis}})) << c.what;
    }
}

// The view spans 2000 units on 200 pixels, so a position far beyond the scan axis still falls
// inside the image.
TEST_F(HFrameExtractorTest, aPositionOutsideTheScanAreaIsLoggedAndStillDrawn)
{
    EncoderTestView view{cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z)};
    view.scanStart = -400.0;
    view.scanStop = 1600.0;
    view.show();
    HFrameExtractor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    const double outside = scanAxis().second + 500.0;
    {
        Transaction guard;
        session::Cursor* session = this->session().cursorByName(cursor->name());
        // A new cursor is locked in the scan area, so the lock is taken off before it is placed
        // outside.
        session->lockInScanArea.setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    std::string log;
    {
        // Captures the log just around the placement, so the message found must come from it.
        LogCapture capture;
        placeAt(cursor, outside);
        log = capture.take();
    }
    EXPECT_NE(log.find("HFrameExtractor outside scan area?"), std::string::npos) << log;
    // The stop of 300 plus 500 is 800, and (800 + 400) / 2000 * 200 gives column 120.
    const int x = int(std::lround((outside + 400.0) / 2000.0 * 200.0));
    EXPECT_EQ(cursor->position().x(), x);
    EXPECT_GT(litAlong(drawn(cursor), x, true), 30);
}

// The list is rebuilt explicitly after a valid placement, so an empty result is not merely a list
// that was not built yet.
TEST_F(HFrameExtractorTest, itPublishesNoReadings)
{
    EncoderTestView view{cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::Z)};
    view.show();
    HFrameExtractor* cursor = add(view);
    ASSERT_NE(cursor, nullptr);
    placeAt(cursor, 60.0);
    cursor->rebuildMeasurementList();
    EXPECT_TRUE(cursor->measurementLeaves().isEmpty());
}
