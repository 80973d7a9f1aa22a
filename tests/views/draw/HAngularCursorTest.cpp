/*
 * Runs the angular cursor in a view where beam b and sample n fall on pixel (b, n), so expected
 * pixels are plain numbers. The tests write focal law and sample to the session cursor, commit,
 * and call setPosFromData, which derives the target, the beam's two ends, the arc and the hit
 * region; draw then paints from these. Once an A-scan names the cursor as its master, the cursor
 * turns into a dashed single line without arc, paints that A-scan's gates on its beam and reports
 * its steps to it.
 */
#include "views/draw/HAngularCursor.h"

#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The colour drawn() fills its picture with, so a pixel equal to it was not painted.
const QRgb angularTestBlack = 0xFF000000u;

// Beam b, sample n at pixel (b, n): 200 beams across, 100 samples down.
class BeamTestView : public CursorTestView
{
public:
    using CursorTestView::CursorTestView;
    // Overwrites the counts in the view's dims alone; the scan keeps its configured beams and
    // buckets. A test that needs both to agree has to read the scan first and pass its count in.
    void setBeams(int beams, unsigned samples)
    {
        mDataDims.beamCount = beams;
        mDataDims.samplesPerBeam = samples;
    }
    void askForWidgetUpdate() override
    {
        ++updates;
        CursorTestView::askForWidgetUpdate();
    }
    int updates = 0;
};

// An A-scan that counts the moves of its master cursor it is told about.
class CountingAScan : public HAScan
{
public:
    using HAScan::HAScan;
    // Replaces the base class's reaction instead of extending it, so a move is counted here and
    // has no further effect on the A-scan.
    void masterCursorMoved() override { ++masterMoves; }
    int masterMoves = 0;
};

class HAngularCursorTest : public CursorFixture
{
protected:
    HAngularCursor* add()
    {
        const QString name = view.cursorManager().addAngularCursor(-1);
        EXPECT_FALSE(name.isEmpty());
        return dynamic_cast<HAngularCursor*>(view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name)));
    }

    void placeUT(HViewCursor* cursor, int focalLaw, int sample)
    {
        {
            Transaction guard;
            session::Cursor* session = this->session().cursorByName(cursor->name());
            session->point[0u]->setFocalLaw(focalLaw);
            session->point[0u]->setSample(sample);
            // Marks the cursor as placed; one without this mark is given the middle beam on a
            // refresh, which would overwrite the values set here.
            session->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Comes after the inner block, so the Transaction is committed and closed before the
        // cursor reads the position back.
        cursor->setPosFromData();
    }

    BeamTestView view{QStringLiteral("file1")};
};

} // namespace

TEST_F(HAngularCursorTest, theArcVisitsFewerThanAHundredBeamsWhateverTheirNumber)
{
    const QVector<int> of64 = HAngularCursor::arcBeams(64);
    // With 64 beams the list is as long as the beam count but not one entry per beam: it starts 0,
    // 0, 1 and ends 60, 61, 63, so beam 0 comes twice and 62 is left out.
    ASSERT_EQ(of64.size(), 64);
    EXPECT_EQ(of64.mid(0, 3), (QVector<int>{0, 0, 1}));
    EXPECT_EQ(of64.mid(61), (QVector<int>{60, 61, 63}));
    EXPECT_FALSE(of64.contains(62));
    const QVector<int> of128 = HAngularCursor::arcBeams(128);
    // With 128 beams the list thins to 42 entries about three beams apart. The final jump from 119
    // to 127 is longer, because the list has to end on the last beam.
    ASSERT_EQ(of128.size(), 42);
    EXPECT_EQ(of128.mid(0, 3), (QVector<int>{0, 2, 5}));
    EXPECT_EQ(of128.mid(40), (QVector<int>{119, 127}));
    // The sizes lie on both sides of 100 and 150, where the thinning could go wrong by one, and
    // include a single beam and very large counts.
    for (int beams : {1, 2, 99, 100, 101, 149, 150, 1024, 5000}) {
        const QVector<int> arc = HAngularCursor::arcBeams(beams);
        EXPECT_LT(arc.size(), 100) << beams;
        ASSERT_FALSE(arc.isEmpty()) << beams;
        EXPECT_EQ(arc.last(), beams - 1) << beams;
        for (int beam : arc)
            EXPECT_TRUE(beam >= 0 && beam < beams) << beams << " " << beam;
    }
    EXPECT_EQ(HAngularCursor::arcBeams(1), (QVector<int>{0}));
    EXPECT_TRUE(HAngularCursor::arcBeams(0).isEmpty());
}

TEST_F(HAngularCursorTest, theBeamBoxReachesFourPixelsBeyondBothEndsWhicheverWayTheBeamRuns)
{
    const struct
    {
        QPoint first;
        QPoint last;
    } beams[] = {{{20, 50}, {180, 50}}, {{180, 50}, {20, 50}}, {{100, 10}, {100, 90}}, {{100, 90}, {100, 10}}};
    for (const auto& b : beams) {
        const QPolygon box = HAngularCursor::beamBox(b.first, b.last);
        const bool horizontal = b.first.y() == b.last.y();
        // The ends are sorted, so the same points are expected whichever way the beam runs. The 50
        // and 100 are the fixed row and column of the horizontal and vertical beams in the table.
        const QPoint lo =
            horizontal ? QPoint(std::min(b.first.x(), b.last.x()), 50) : QPoint(100, std::min(b.first.y(), b.last.y()));
        const QPoint hi =
            horizontal ? QPoint(std::max(b.first.x(), b.last.x()), 50) : QPoint(100, std::max(b.first.y(), b.last.y()));
        const QPoint along = horizontal ? QPoint(1, 0) : QPoint(0, 1);
        const QPoint across = horizontal ? QPoint(0, 1) : QPoint(1, 0);
        const QString at =
            QStringLiteral("%1,%2-%3,%4").arg(b.first.x()).arg(b.first.y()).arg(b.last.x()).arg(b.last.y());
        // Points 3 pixels off must be inside and points 5 pixels off outside; the edge at 4 is not
        // probed. For the beam from (20, 50) to (180, 50), (17, 50) and (100, 53) are in, (15, 50)
        // and (100, 55) are out.
        for (const QPoint& in : {lo, hi, (lo + hi) / 2, lo - along * 3, hi + along * 3, (lo + hi) / 2 + across * 3,
                                 (lo + hi) / 2 - across * 3})
            EXPECT_TRUE(box.containsPoint(in, Qt::OddEvenFill)) << at.toStdString() << " " << in.x() << "," << in.y();
        for (const QPoint& out : {lo - along * 5, hi + along * 5, (lo + hi) / 2 + across * 5})
            EXPECT_FALSE(box.containsPoint(out, Qt::OddEvenFill))
                << at.toStdString() << " " << out.x() << "," << out.y();
    }
}

TEST_F(HAngularCursorTest, anUnpositionedCursorTakesTheMiddleBeamHalfWayAlongTheSoundPath)
{
    view.show();
    HAngularCursor* cursor = add();
    double start = 0.0;
    double range = 0.0;
    config::SoundPath soundPath;
    int beams = 0;
    {
        // The expected values are worked out from the scan itself, before the cursor is given a
        // position.
        Transaction guard;
        config::Scan& scan = view::viewScan(view.viewDataDims());
        start = scan.startPath.get().value();
        range = scan.rangePath.get().value();
        soundPath = config::SoundPath::of(scan);
        beams = int(scan.beamQty.get().value());
    }
    view.cursorManager().refreshCursorsFromData();
    // With a start path of 10 and a range of 80 the path is 10 + 0.5 * 80 = 50, and the sample is
    // the bucket nearest to that path.
    const int sample = int(std::lround(soundPath.bucketOfPath(start + 0.5 * range)));
    {
        Transaction guard;
        session::Cursor* session = this->session().cursorByName(cursor->name());
        EXPECT_TRUE(session->wasPositioned.get().value());
        EXPECT_EQ(session->point[0u]->focalLaw(), beams / 2);
        EXPECT_NEAR(session->point[0u]->metalPath(), start + 0.5 * range, 1e-6);
        // The sample of that path, not the first one of the beam.
        EXPECT_GT(sample, 0);
        EXPECT_EQ(session->point[0u]->sample(), sample);
        // The leaf must hold the sample too, so the value is really stored and not just worked out
        // from the path on reading.
        EXPECT_EQ(session->point[0u]->sampleLeaf().get().value(), sample);
    }
    // Drawn there: the target stands on (middle beam, that sample), one unit a pixel in this view.
    cursor->setPosFromData();
    EXPECT_EQ(cursor->position(), QPoint(beams / 2, sample));
    cursor->setCurrent(false);
    // The scan's own counts decide where the target stands, so the picture is made large enough to
    // hold it.
    const QImage image = drawn(cursor, std::max(200, beams + 10), sample + 20);
    ASSERT_TRUE(image.rect().contains(beams / 2 + 3, sample));
    // Both points lie three pixels beside the beam, where its line cannot light them: one at the
    // cursor's sample, the other at half of it, which must stay dark.
    EXPECT_NE(image.pixel(beams / 2 + 3, sample), angularTestBlack);
    EXPECT_EQ(image.pixel(beams / 2 + 3, sample / 2), angularTestBlack);
}

TEST_F(HAngularCursorTest, itMovesOnFocalLawAndMetalPathLockedInTheScanAreaAndStepsTheFocalLaw)
{
    view.show();
    HAngularCursor* cursor = add();
    // The cursor does not take over what is passed here: axes X and Z without a lock become focal
    // law and metal path with the lock on.
    cursor->setMoveProperties(
        cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z), false));
    {
        Transaction guard;
        session::Cursor* session = this->session().cursorByName(cursor->name());
        EXPECT_EQ(session->moveProperties().horizontal.type(), enums::Axis::FOCAL_LAW);
        EXPECT_EQ(session->moveProperties().vertical.type(), enums::Axis::METAL_PATH);
        EXPECT_TRUE(session->moveProperties().lockInScanArea);
        EXPECT_TRUE(session->lockInScanArea.get().value());
    }
    placeUT(cursor, 10, 30);
    cursor->stepAlongMoveAxis(true);
    Transaction guard;
    session::Cursor* session = this->session().cursorByName(cursor->name());
    EXPECT_NE(session->point[0u]->focalLaw(), 10);
    // The step may go up or down; what is fixed is its size of one focal law.
    EXPECT_EQ(std::abs(session->point[0u]->focalLaw() - 10), 1);
}

TEST_F(HAngularCursorTest, theBeamRunsFromTheFirstToTheLastSampleWithTheArcAcrossTheBeamsAndATarget)
{
    view.show();
    // After the start, which takes the scan's own counts.
    view.setBeams(64, 100);
    HAngularCursor* cursor = add();
    placeUT(cursor, 40, 30);
    EXPECT_EQ(cursor->position(), QPoint(40, 30));
    // The beam's ends are samples 0 and 99, the last of 100, on the cursor's own beam, whatever
    // sample the target has.
    EXPECT_EQ(cursor->position2(), QPoint(40, 0));
    EXPECT_EQ(cursor->position3(), QPoint(40, 99));
    ASSERT_EQ(cursor->arc().size(), 64);
    EXPECT_EQ(cursor->arc().last(), QPoint(63, 30));
    {
        // The hit regions are guarded by the cursor's mutex, so they are copied under it before
        // being looked at.
        const std::lock_guard locker(cursor->cursorMutex());
        const QList<HitRegion> regions = cursor->hitRegions();
        ASSERT_EQ(regions.size(), 1);
        EXPECT_EQ(regions.at(0).part, 11);
        // The box reaches four pixels to either side of the beam at x = 40, so 42 can be grabbed
        // and 46 cannot.
        EXPECT_TRUE(regions.at(0).area.containsPoint(QPoint(42, 80), Qt::OddEvenFill));
        EXPECT_FALSE(regions.at(0).area.containsPoint(QPoint(46, 80), Qt::OddEvenFill));
    }
    cursor->setCurrent(false);
    const QImage image = drawn(cursor);
    // The points are, in order, near both ends of the beam, near both ends of the arc, and at the
    // upper left of the target, five pixels from its centre.
    for (const QPoint& lit : {QPoint(40, 2), QPoint(40, 97), QPoint(10, 30), QPoint(62, 30), QPoint(35, 25)})
        EXPECT_NE(image.pixel(lit), angularTestBlack) << lit.x() << "," << lit.y();
    // The arc ends at the last beam; nothing beyond it or off the beam.
    for (const QPoint& dark : {QPoint(80, 30), QPoint(41, 80), QPoint(39, 10)})
        EXPECT_EQ(image.pixel(dark), angularTestBlack) << dark.x() << "," << dark.y();
}

TEST_F(HAngularCursorTest, aBeamOutsideThePainterWindowIsNotDrawnButItsTargetIs)
{
    view.show();
    view.setBeams(200, 100);
    HAngularCursor* cursor = add();
    placeUT(cursor, 150, 50);
    cursor->setCurrent(false);
    // A painter window of 148 pixels on an image of 200, one pixel per unit: the beam at x = 150 lies beyond the
    // window, the target's left side inside it.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(angularTestBlack);
    {
        QPainter painter(&image);
        // Viewport and window have the same size, which keeps one pixel per unit. Neither clips,
        // and the image itself is 200 wide, so a beam painted anyway would show up at x = 150;
        // dark pixels there mean that the cursor left the beam out.
        painter.setViewport(0, 0, 148, 100);
        painter.setWindow(0, 0, 148, 100);
        cursor->draw(&painter);
    }
    EXPECT_EQ(image.pixel(150, 10), angularTestBlack);
    EXPECT_EQ(image.pixel(150, 90), angularTestBlack);
    EXPECT_NE(image.pixel(145, 50), angularTestBlack);
}

TEST_F(HAngularCursorTest, aViewWithoutBeamsOrSamplesShowsNoArcNoBeamAndNothingToGrab)
{
    // The pairs are beams and samples: first no beams, then no samples. Either one alone must be
    // enough to suppress arc, beam and hit region.
    for (const QPair<int, unsigned>& dims : {qMakePair(0, 100u), qMakePair(64, 0u)}) {
        view.show();
        view.setBeams(dims.first, dims.second);
        HAngularCursor* cursor = add();
        placeUT(cursor, 10, 20);
        EXPECT_TRUE(cursor->arc().isEmpty());
        {
            const std::lock_guard locker(cursor->cursorMutex());
            EXPECT_TRUE(cursor->hitRegions().isEmpty());
        }
        cursor->setCurrent(false);
        const QImage image = drawn(cursor);
        EXPECT_EQ(image.pixel(10, 80), angularTestBlack);
        // The next pass starts with a view that no longer holds this cursor; the pointer must not
        // be used after this.
        view.cursorManager().DeleteCursor(cursor);
    }
}

TEST_F(HAngularCursorTest, feedingAnAScanItIsDashedWithoutArcAndDrawsThatViewsGatesAlongItsBeam)
{
    view.show();
    unsigned samples = 0;
    {
        Transaction guard;
        samples = view::viewScan(view.viewDataDims()).bucketsPerBeam.get().value();
    }
    ASSERT_GT(samples, 100u);
    // Taking the scan's own bucket count keeps pixel row n equal to the scan's sample n down to
    // the last one, and the pictures below are made just as high.
    view.setBeams(64, samples);
    HAngularCursor* cursor = add();
    cursor->setCurrent(false);
    placeUT(cursor, 40, 30);
    const int height = int(samples);
    EXPECT_FALSE(cursor->isSingleLine());
    const auto lit = [](QRgb pixel) { return (pixel & 0xFFFFFFu) != 0u; };
    {
        // Not a source yet: a solid beam and the arc.
        const QImage image = drawn(cursor, 200, height);
        // Thirty rows in a line without a gap show that the beam is solid; a dashed one would
        // leave dark rows among them.
        for (int y = 60; y < 90; ++y)
            EXPECT_TRUE(lit(image.pixel(40, y))) << y;
        EXPECT_TRUE(lit(image.pixel(10, 30)));
    }

    // An A-scan that takes its beam from this cursor, with two gates of its own.
    QString scanName;
    {
        Transaction guard;
        scanName = firstScan(*open.file).objectName();
    }
    HAScan aScan(QStringLiteral("file1"), scanName, cursor->name());
    HViewCursor* yellow =
        aScan.cursorManager().cursorAt(aScan.cursorManager().indexOfCursor(aScan.cursorManager().addGateCursor(-1)));
    HViewCursor* red =
        aScan.cursorManager().cursorAt(aScan.cursorManager().indexOfCursor(aScan.cursorManager().addGateCursor(-1)));
    ASSERT_NE(yellow, nullptr);
    ASSERT_NE(red, nullptr);
    const auto setGate = [&](HViewCursor* gate, int start, int stop, int colour) {
        Transaction guard;
        session::Cursor* g = session().cursorByName(gate->name());
        // Sample and sound path together, as the gate keeps them.
        const config::Scan& scan = view::viewScan(view.viewDataDims());
        const double perMm = scan.samplesPerMm.get().value();
        const double startPath = scan.startPath.get().value();
        g->point[0u]->setSample(start);
        g->point[1u]->setSample(stop);
        // The path is the start path plus the sample over the samples per mm. With a start of 5
        // and 10 samples per mm, sample 60 lies at 5 + 60 / 10 = 11.
        g->point[0u]->setMetalPath(startPath + start / perMm);
        g->point[1u]->setMetalPath(startPath + stop / perMm);
        g->color.setValue(param::EnumValueOf<enums::Color>(enums::Color::E(colour)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    };
    setGate(yellow, 60, 90, enums::Color::YELLOW);
    setGate(red, 120, 150, enums::Color::RED);
    {
        // The A-scan's gates are on the beam it shows.
        Transaction guard;
        // The gate setter never writes a focal law, so the 40 has come from the angular cursor
        // through the A-scan.
        EXPECT_EQ(session().cursorByName(yellow->name())->point[0u]->focalLaw(), 40);
    }
    // Places the cursor again now that an A-scan takes its beam from it; the changes to its look
    // are checked after this.
    cursor->setPosFromData();
    EXPECT_TRUE(cursor->isSingleLine());
    EXPECT_TRUE(cursor->arc().isEmpty());

    // Over black at opacity 0.75, with the dashed beam underneath.
    const auto isYellowish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 80; };
    // A full channel of 255 at this opacity gives about 191 over black, hence the bound of 150.
    // The bound of 110 leaves room for the quarter of the beam's colour that shows through.
    const auto isReddish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
    const QRgb orange = HViewCursor::colorOf(enums::Color::ORANGE);
    QImage image = drawn(cursor, 200, height);
    // The gate runs from row 60 to 90; two rows at either end are left out of the check.
    for (int y = 62; y <= 88; ++y)
        EXPECT_TRUE(isYellowish(image.pixel(40, y))) << y;
    for (int y = 122; y <= 148; ++y)
        EXPECT_TRUE(isReddish(image.pixel(40, y))) << y;
    // Twice the line width: a pixel beside the beam is covered too, not beyond it.
    EXPECT_TRUE(isYellowish(image.pixel(41, 75)) || isYellowish(image.pixel(39, 75)));
    EXPECT_FALSE(lit(image.pixel(43, 75)));
    // The rest of the beam is dashed in the cursor's colour; no arc.
    int on = 0;
    int off = 0;
    // Starts ten rows past the end of the red gate, so just the beam is counted. A row in the
    // exact cursor colour is part of a dash, a black one a gap, and both must occur often.
    for (int y = 160; y < height - 2; ++y) {
        const QRgb p = image.pixel(40, y);
        if ((p & 0xFFFFFFu) == (orange & 0xFFFFFFu))
            ++on;
        else if (!lit(p))
            ++off;
    }
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);
    EXPECT_FALSE(lit(image.pixel(10, 30)));
    EXPECT_FALSE(lit(image.pixel(62, 30)));

    // Moving or recolouring a drawn gate repaints the view; so does nothing else here.
    const auto repaints = [&](const std::function<void()>& change) {
        {
            // Draws first, so that the gates about to change are ones the cursor has just painted.
            QPainter painter(&image);
            cursor->draw(&painter);
        }
        // Handles what is still queued before the counter is cleared, so repaints asked for by
        // earlier steps are not taken for the effect of this change.
        QCoreApplication::processEvents();
        view.updates = 0;
        change();
        // Several rounds, because handling one event may post another that leads to the repaint.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return view.updates;
    };
    EXPECT_GT(repaints([&] { setGate(yellow, 70, 95, enums::Color::YELLOW); }), 0);
    EXPECT_GT(repaints([&] { setGate(red, 120, 150, enums::Color::GREEN); }), 0);
    // An empty change gives no repaint, which shows that the drawing and the event rounds do not
    // raise the count by themselves.
    EXPECT_EQ(repaints([] {}), 0);
    image = drawn(cursor, 200, height);
    // The yellow gate went from 60..90 to 70..95: row 93 is covered just by the new place, row 65
    // just by the old one.
    EXPECT_TRUE(isYellowish(image.pixel(40, 93)));
    EXPECT_FALSE(isYellowish(image.pixel(40, 65)));
    const QRgb green = image.pixel(40, 135);
    EXPECT_TRUE(qGreen(green) > 150 && qRed(green) < 110) << std::hex << green;
}

TEST_F(HAngularCursorTest, aStepTellsTheAScanItFeedsThatItsMasterCursorMovedAndNoOneWhileItFeedsNone)
{
    view.show();
    view.setBeams(64, 100);
    HAngularCursor* cursor = add();
    placeUT(cursor, 40, 30);
    QString scanName;
    {
        Transaction guard;
        scanName = firstScan(*open.file).objectName();
    }
    // Its own master cursor: the A-scan is not fed by the angular cursor.
    CountingAScan own(QStringLiteral("file1"), scanName, QString());
    cursor->setPosFromData();
    cursor->stepAlongMoveAxis(true);
    EXPECT_EQ(own.masterMoves, 0);
    CountingAScan fed(QStringLiteral("file1"), scanName, cursor->name());
    // Placed again after the second A-scan was created, so the cursor can take note of the view it
    // now feeds.
    cursor->setPosFromData();
    cursor->stepAlongMoveAxis(true);
    // One step gives exactly one notice, and the placement before it adds none.
    EXPECT_EQ(fed.masterMoves, 1);
    EXPECT_EQ(own.masterMoves, 0);
}
