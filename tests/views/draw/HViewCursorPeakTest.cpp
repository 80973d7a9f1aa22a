/*
 * Exercises how a view cursor turns slices of samples into a peak, checking three stages: the
 * cursor's own record, the raw values in the session, and the published values in the session.
 * Results enter through calculatePeaks or directly through setPeakUT and setPeakPhysical, reach
 * the record and raw values at once, and reach the published values when updatePeakFlankPos runs.
 * The tests rely on that order: a pending record merges with the next result, while a published
 * one is replaced. The last tests run publication against a second thread, where the parameter
 * lock decides who writes first.
 */
#include "views/draw/HViewCursor.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Gives the tests one view on "file1", builders for slices with a single echo, and readers for the
// raw and published session values, so a test can compare both stages after the same call.
class HViewCursorPeakTest : public CursorFixture
{
protected:
    TestCursor* add(int points = 1, const QString& sessionClass = QStringLiteral("Cursor"),
                    int type = enums::CursorType::CARTESIAN)
    {
        auto* cursor = new TestCursor(&view, type, true, points, sessionClass);
        view.cursorManager().initCursor(cursor);
        return cursor;
    }

    // Places the cursor's first point on (sample, focal law) and marks it placed by the user.
    void placeUT(TestCursor* cursor, int sample, int focalLaw)
    {
        // The point and the positioned mark go in under one commit. A failed ASSERT leaves only
        // this helper, so the calling test would go on with an unplaced cursor.
        Transaction guard;
        session::Cursor& session = cursor->session();
        session.point[0u]->calculateFromUTPos(sample, focalLaw);
        // calculatePeaks writes nothing for a cursor without this mark, as the test of a cursor
        // never placed shows.
        session.wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // A cell outside 0 to count - 1 writes no sample, which gives a slice of the right length
    // without the echo.
    static datasource::SliceList oneSlice(int count, int cell, int value)
    {
        datasource::Slice slice = datasource::Slice::owning(quint32(count), 0);
        if (cell >= 0 && cell < count)
            slice.setSample(quint32(cell), hcl::Bucket(value));
        datasource::SliceList list;
        list.slices.append(slice);
        return list;
    }

    // rawOf and publishedOf fill this by position, so the field order must match their return
    // lists. Swapping amplitude and refAmplitude would still compile, both being doubles.
    struct Raw
    {
        bool found = false;
        bool valid = false;
        double amplitude = 0.0;
        double refAmplitude = 0.0;
        double x = 0.0;
    };
    // Reads what a calculation writes straight away, before any publication.
    Raw rawOf(TestCursor* cursor)
    {
        Transaction guard;
        session::Cursor& session = cursor->session();
        return {session.rawPeakFound.get().value(), session.rawPeak.isPositionValid(), session.rawPeak.amplitude(),
                session.rawPeak.refAmplitude.get().value(), session.rawPeak.scanCoordinate(0)};
    }
    // Reads the values that change only on publication, with the same layout as rawOf so that the
    // two stages compare field by field.
    Raw publishedOf(TestCursor* cursor)
    {
        Transaction guard;
        session::Cursor& session = cursor->session();
        return {session.peakFound.get().value(), session.peak.isPositionValid(), session.peak.amplitude(),
                session.peak.refAmplitude.get().value(), session.peak.scanCoordinate(0)};
    }

    // The number of samples in one beam is the divisor that splits a peak position into focal law
    // and sample, so tests building such a position need the view's real value.
    unsigned bucketsPerBeam()
    {
        Transaction guard;
        return view::viewScan(view.viewDataDims()).bucketsPerBeam.get().value();
    }

    // Adds to oneSlice the peak position of each cell, which a top view needs to tell which beam
    // and sample the echo came from.
    static datasource::SliceList zoneSlice(int cells, int cell, int value, qint32 peakPosition)
    {
        datasource::SliceList list = oneSlice(cells, cell, value);
        datasource::SliceData& data = list.slices.first().data();
        // fill also sizes the array to the number of cells, so the indexed write below stays in
        // range. Cells without the echo hold position 0.
        data.sourceBuckets.fill(0, cells);
        if (cell >= 0 && cell < cells)
            data.sourceBuckets[cell] = peakPosition;
        return list;
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

TEST_F(HViewCursorPeakTest, anAScanCursorReadsTheSampleUnderItAndCodesAboveFullScaleAreNotFound)
{
    TestCursor* cursor = add();
    placeUT(cursor, 20, 0);
    // The point's own coordinate is the reference for both the record and the raw peak, so the
    // test does not depend on the scan's geometry.
    double x = 0.0;
    {
        Transaction guard;
        x = cursor->session().point[0u]->scanCoordinate(0);
    }
    // Amplitude is the value times 100 / 16376: 8188 gives 50 and 32752 gives 200, the largest
    // value tried that is still found. One step further, 32753 or -32753, is reported as not found
    // with amplitude 0 instead of being clamped.
    const struct
    {
        int value;
        bool found;
        double amplitude;
    } cases[] = {{16376, true, 100.0}, {-16376, true, -100.0}, {32752, true, 200.0},
                 {32753, false, 0.0},  {-32753, false, 0.0},   {8188, true, 50.0}};
    for (const auto& c : cases) {
        // Publishes the previous row's result first. A record not yet published keeps the stronger
        // of two results, so without this one row could hide the next.
        cursor->updatePeakFlankPos();
        cursor->calculatePeaks(oneSlice(64, 20, c.value), 1, 2);
        const PeakRecord record = cursor->peakRecord();
        EXPECT_EQ(record.found, c.found) << c.value;
        EXPECT_DOUBLE_EQ(record.amplitude, c.amplitude) << c.value;
        EXPECT_EQ(record.physical, c.found) << c.value;
        const Raw raw = rawOf(cursor);
        EXPECT_EQ(raw.found, c.found) << c.value;
        EXPECT_EQ(raw.valid, c.found) << c.value;
        EXPECT_DOUBLE_EQ(raw.amplitude, c.amplitude) << c.value;
        if (c.found) {
            EXPECT_NEAR(record.x, x, 1e-9) << c.value;
            EXPECT_NEAR(raw.x, x, 1e-9) << c.value;
        } else {
            // The cursor stands on sample 20, so a 0 here shows that a peak not found clears the
            // position instead of keeping the cursor's.
            EXPECT_EQ(record.sample, 0) << c.value;
            EXPECT_EQ(record.focalLaw, 0) << c.value;
        }
    }
}

// The pending flag is the witness here: it stays false when a call returns before touching the
// record, and turns true even for a peak that was looked up and not found.
TEST_F(HViewCursorPeakTest, aCursorNeverPlacedOrAnUnknownPipelineWritesNothing)
{
    TestCursor* cursor = add();
    cursor->calculatePeaks(oneSlice(64, 0, 16376), 1, 2);
    EXPECT_FALSE(cursor->isPeakPending());
    // From here on the cursor counts as placed, so the refusals below come from the arguments and
    // not from the cursor's state.
    placeUT(cursor, 0, 0);
    for (int cumulator : {0, 5})
        cursor->calculatePeaks(oneSlice(64, 0, 16376), 1, cumulator);
    for (int extractor : {5, -1})
        cursor->calculatePeaks(oneSlice(64, 0, 16376), extractor, 2);
    EXPECT_FALSE(cursor->isPeakPending());
    cursor->calculatePeaks(datasource::SliceList(), 1, 2);
    EXPECT_FALSE(cursor->isPeakPending());
    // A position-based list indexed by the point's frame: frame 3 of two slices is not found.
    {
        Transaction guard;
        cursor->session().point[0u]->setScanFrame(3);
    }
    datasource::SliceList two = oneSlice(64, 0, 16376);
    two.slices.append(two.slices.first());
    // Only indexes 0 and 1 exist for frame 3, so the lookup runs and records a miss. That is why
    // the flag is pending here although nothing was found.
    cursor->calculatePeaks(two, 1, 1);
    EXPECT_TRUE(cursor->isPeakPending());
    EXPECT_FALSE(cursor->peakRecord().found);
}

// The zone runs from the master cursor's first point, 10, to its third, 30, over 20 cells, so the
// cell is the whole part of (x - 10) / 20 * 20: 29.5 falls in cell 19. The end is excluded with a
// small tolerance, as 30 - 1e-12 already counts as outside.
TEST_F(HViewCursorPeakTest, aTopViewCursorFindsItsCellAlongTheZoneAndSplitsThePeakPosition)
{
    const unsigned samples = bucketsPerBeam();
    ASSERT_GT(samples, 234u);
    // Packs focal law 2 and sample 234 into one number. Dividing by the samples per beam gives
    // back 2 with remainder 234, which holds only while a beam has more than 234 samples, hence
    // the assertion above.
    const qint32 p = qint32(2 * samples + 234);
    const struct
    {
        double x;
        int cell;
    } cases[] = {{10.0, 0}, {20.0, 10}, {29.5, 19}, {30.0, -1}, {30.0 - 1e-12, -1}, {9.0, -1}, {31.0, -1}};
    // View type 14 is a top view.
    CursorTestView top(QStringLiteral("file1"), 14);
    auto* topCursor = new TestCursor(&top, enums::CursorType::CARTESIAN);
    top.cursorManager().initCursor(topCursor);
    {
        Transaction guard;
        session::Cursor* master = top.masterCursor();
        // The count of three is committed before point 2 is given the end of the zone.
        master->pointQty.setValue(BaseType<unsigned>(3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        master->point[0u]->setScanCoordinate(0, 10.0);
        master->point[2u]->setScanCoordinate(0, 30.0);
        topCursor->session().wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    top.zone = 20;
    for (const auto& c : cases) {
        {
            Transaction guard;
            topCursor->session().point[0u]->setScanCoordinate(0, c.x);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        topCursor->updatePeakFlankPos();
        // A position outside the zone still gets an echo in cell 0, so a lookup that clamped x = 9
        // to the first cell would be caught.
        const int cell = c.cell < 0 ? 0 : c.cell;
        topCursor->calculatePeaks(zoneSlice(20, cell, 16376, p), 3, 2);
        const PeakRecord record = topCursor->peakRecord();
        EXPECT_EQ(record.found, c.cell >= 0) << c.x;
        if (c.cell >= 0) {
            // The position comes from the packed peak position as law and sample, not as physical
            // coordinates, unlike the A-scan case.
            EXPECT_FALSE(record.physical) << c.x;
            EXPECT_EQ(record.focalLaw, 2) << c.x;
            EXPECT_EQ(record.sample, 234) << c.x;
        }
        // The value of another cell is not this cursor's.
        topCursor->updatePeakFlankPos();
        if (c.cell >= 0) {
            // Moves the echo one cell on, wrapping from 19 to 0, so the cursor's own cell holds no
            // signal and must read 0.
            topCursor->calculatePeaks(zoneSlice(20, (cell + 1) % 20, 16376, p), 3, 2);
            EXPECT_DOUBLE_EQ(topCursor->peakRecord().amplitude, 0.0) << c.x;
        }
    }
    // A slice without peak positions is refused with its line.
    {
        Transaction guard;
        topCursor->session().point[0u]->setScanCoordinate(0, 12.0);
    }
    LogCapture log;
    topCursor->updatePeakFlankPos();
    // x = 12 lies in cell 2, exactly where the echo is, so only the absent peak positions can
    // explain that nothing is found.
    topCursor->calculatePeaks(oneSlice(20, 2, 16376), 3, 2);
    EXPECT_NE(log.take().find("Slice does not contain thirdAxisPosXZ data in HViewCursor::calculatePeaks..."),
              std::string::npos);
    EXPECT_FALSE(topCursor->peakRecord().found);
}

// Both halves set up a placed cursor and a slice with an echo, then take away one thing the lookup
// needs. The result must be a recorded miss, pending and not found, rather than no write at all.
TEST_F(HViewCursorPeakTest, aScanWithoutSamplesPerBeamOrAMergedCursorWithoutAnXAxisReportsNotFound)
{
    CursorTestView top(QStringLiteral("file1"), 14);
    auto* cursor = new TestCursor(&top, enums::CursorType::CARTESIAN);
    top.cursorManager().initCursor(cursor);
    {
        Transaction guard;
        session::Cursor* master = top.masterCursor();
        master->pointQty.setValue(BaseType<unsigned>(3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        master->point[0u]->setScanCoordinate(0, 0.0);
        master->point[2u]->setScanCoordinate(0, 20.0);
        cursor->session().point[0u]->setScanCoordinate(0, 5.0);
        cursor->session().wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    top.zone = 20;
    {
        // Within one Transaction a negative range gives no samples until it is refused at the end.
        Transaction guard;
        // With 0 samples per beam the packed position 1234 cannot be split, as the count is the
        // divisor.
        config::Scan& scan = view::viewScan(top.viewDataDims());
        scan.rangePath.setValue(datatype::TravelLength(-10.0));
        ASSERT_EQ(scan.bucketsPerBeam.get().value(), 0u);
        // Has to run inside this Transaction, the only place where the refused range and its zero
        // count can be seen. The cancel then drops them.
        cursor->calculatePeaks(zoneSlice(20, 5, 16376, 1234), 3, 2);
        guard.cancel();
    }
    EXPECT_TRUE(cursor->isPeakPending());
    EXPECT_FALSE(cursor->peakRecord().found);
    // Merged top views: the zone lies along the cursor's X axis; with neither axis X nothing is read.
    for (int type : {37, 41}) {
        CursorTestView merged(QStringLiteral("file1"), type);
        merged.zone = 20;
        auto* mergedCursor = new TestCursor(&merged, enums::CursorType::CARTESIAN);
        merged.cursorManager().initCursor(mergedCursor);
        mergedCursor->setMoveProperties(
            cursor::MoveProperties(cursor::Axis(enums::Axis::FOCAL_LAW), cursor::Axis(enums::Axis::Z)));
        // Marks the cursor as placed, so the miss is due to its axes and not to the early return
        // for a cursor never placed.
        placeUT(mergedCursor, 0, 0);
        mergedCursor->calculatePeaks(zoneSlice(20, 0, 16376, 1234), 3, 2);
        EXPECT_TRUE(mergedCursor->isPeakPending()) << type;
        EXPECT_FALSE(mergedCursor->peakRecord().found) << type;
    }
}

TEST_F(HViewCursorPeakTest, beforePublicationThePeakKeepsTheStrongestMagnitudeAndAFoundFlankSurvives)
{
    TestCursor* cursor = add();
    TestCursor* gate = add(2, QStringLiteral("Gate"), enums::CursorType::GATE);
    // Magnitudes are compared but the sign is kept: -80 wins over 60 and stays -80. Of -50 and 50,
    // equal in magnitude, the later 50 is kept.
    const struct
    {
        double first;
        double second;
        double kept;
    } peaks[] = {{80.0, 60.0, 80.0}, {60.0, -80.0, -80.0}, {-50.0, 50.0, 50.0}};
    for (const auto& c : peaks) {
        cursor->updatePeakFlankPos();
        cursor->setPeakUT(false, true, nullptr, 1, 0, 0, 0, c.first, 0.0);
        cursor->setPeakUT(false, true, nullptr, 2, 0, 0, 0, c.second, 0.0);
        EXPECT_DOUBLE_EQ(cursor->peakRecord().amplitude, c.kept) << c.first << " " << c.second;
        cursor->updatePeakFlankPos();
        EXPECT_DOUBLE_EQ(publishedOf(cursor).amplitude, c.kept) << c.first << " " << c.second;
    }
    // After publication the next result replaces the record whatever its amplitude.
    cursor->setPeakUT(false, true, nullptr, 3, 0, 0, 0, 5.0, 0.0);
    EXPECT_DOUBLE_EQ(cursor->peakRecord().amplitude, 5.0);
    // Unlike a peak of two strengths, this is found against not found. The amplitudes 40 and 30
    // tell which of the two results was kept, and the found one must win in either order.
    const struct
    {
        bool first;
        bool second;
    } flanks[] = {{true, false}, {false, true}};
    for (const auto& c : flanks) {
        gate->updatePeakFlankPos();
        gate->setPeakUT(true, c.first, nullptr, 4, 0, 0, 0, c.first ? 40.0 : 0.0, 0.0);
        gate->setPeakUT(true, c.second, nullptr, 5, 0, 0, 0, c.second ? 30.0 : 0.0, 0.0);
        EXPECT_TRUE(gate->flankRecord().found) << c.first;
        gate->updatePeakFlankPos();
        Transaction guard;
        // The cast holds because the cursor was added with the session class "Gate".
        auto& session = static_cast<session::Gate&>(gate->session());
        EXPECT_TRUE(session.flank.isPositionValid()) << c.first;
        EXPECT_DOUBLE_EQ(session.flank.amplitude(), c.first ? 40.0 : 30.0) << c.first;
    }
}

// A reference of 0 means that no new one is given: the record keeps 12.5 and publishes it, while
// the raw peak shows the 0 just passed. A later 7 replaces it.
TEST_F(HViewCursorPeakTest, aReferenceAmplitudeSticksUntilReplacedAndAnExplicitTargetLeavesTheRecords)
{
    TestCursor* cursor = add();
    cursor->setPeakUT(false, true, nullptr, 1, 0, 0, 0, 50.0, 12.5);
    cursor->updatePeakFlankPos();
    cursor->setPeakUT(false, true, nullptr, 1, 0, 0, 0, 60.0, 0.0);
    EXPECT_DOUBLE_EQ(cursor->peakRecord().refAmplitude, 12.5);
    EXPECT_DOUBLE_EQ(rawOf(cursor).refAmplitude, 0.0);
    cursor->updatePeakFlankPos();
    EXPECT_DOUBLE_EQ(publishedOf(cursor).refAmplitude, 12.5);
    cursor->setPeakUT(false, true, nullptr, 1, 0, 0, 0, 60.0, 7.0);
    EXPECT_DOUBLE_EQ(cursor->peakRecord().refAmplitude, 7.0);
    // Publishes what is waiting, so that the pending flag checked at the end is raised by the call
    // with the explicit target.
    cursor->updatePeakFlankPos();

    session::Peak target;
    const PeakRecord before = cursor->peakRecord();
    {
        Transaction guard;
        // Cleared on purpose: finding it true again shows that the call below updates the found
        // flag even though its amplitude of 33 goes to the target, leaving 60 in the raw peak.
        cursor->session().rawPeakFound.setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    cursor->setPeakPhysical(false, true, &target, 1.0, 2.0, 3.0, 0, 0, 33.0, 0.0);
    EXPECT_DOUBLE_EQ(target.amplitude(), 33.0);
    EXPECT_TRUE(rawOf(cursor).found);
    EXPECT_DOUBLE_EQ(rawOf(cursor).amplitude, 60.0);
    EXPECT_DOUBLE_EQ(cursor->peakRecord().amplitude, before.amplitude);
    EXPECT_TRUE(cursor->isPeakPending());
}

TEST_F(HViewCursorPeakTest, liveThePublishedPeakWaitsForTheTimerWhilePausedItFollowsAtOnce)
{
    TestCursor* cursor = add();
    placeUT(cursor, 20, 0);
    cursor->updatePeakFlankPos();
    cursor->calculatePeaks(oneSlice(64, 20, 16376), 1, 2);
    EXPECT_DOUBLE_EQ(rawOf(cursor).amplitude, 100.0);
    // No event loop has run since the calculation, so the timer cannot have published yet. The raw
    // value is already there.
    EXPECT_DOUBLE_EQ(publishedOf(cursor).amplitude, 0.0);
    EXPECT_TRUE(session::test::waitFor([&] { return publishedOf(cursor).amplitude == 100.0; }, 2000));
    EXPECT_FALSE(cursor->isPeakPending());
    ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PAUSE));
    // No updatePeakFlankPos follows this call, so the published 50 can only come from the
    // calculation itself. It replaces the stronger 100 because that one was already published.
    cursor->calculatePeaks(oneSlice(64, 20, 8188), 1, 2);
    EXPECT_DOUBLE_EQ(publishedOf(cursor).amplitude, 50.0);
    EXPECT_FALSE(cursor->isPeakPending());
    ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::STOP));
}

// One thread writes results whose fields all derive from the same number while this one reads and
// publishes. A record with fields from two different writes breaks the pattern and is counted.
TEST_F(HViewCursorPeakTest, aPublicationNeverMixesTwoResultsWrittenFromTheRenderingThread)
{
    TestCursor* cursor = add();
    std::atomic<bool> stop{false};
    std::thread renderer([&] {
        for (int k = 0; !stop && k < 4000; ++k) {
            const int v = k % 7;
            // The reference is v + 1 so that it is never 0. A 0 would leave the previous reference
            // in the record, and a sound result would look mixed. For v = 3, the positions are all
            // 3 and the reference is 4.
            cursor->setPeakUT(false, true, nullptr, v, v, v, v, 50.0, double(v + 1));
        }
    });
    int torn = 0;
    for (int i = 0; i < 400; ++i) {
        const PeakRecord record = cursor->peakRecord();
        if (record.found && (record.sample != record.focalLaw || record.indexFrame != record.scanFrame ||
                             record.sample != record.indexFrame || record.refAmplitude != record.sample + 1))
            ++torn;
        cursor->updatePeakFlankPos();
    }
    stop = true;
    renderer.join();
    EXPECT_EQ(torn, 0);
}

// The timer's publication waits for the parameter lock while the rendering thread finds a stronger peak and
// publishes it: the timer's must not then write the result it took before over it.
TEST_F(HViewCursorPeakTest, aPublicationNeverWritesAnOlderResultOverOnePublishedMeanwhile)
{
    TestCursor* cursor = add();
    cursor->setPeakUT(false, true, nullptr, 1, 0, 0, 0, 60.0, 0.0);
    // Holds the other thread back until this one has the parameter lock, so its publication has to
    // wait.
    std::atomic<bool> held{false};
    std::thread timer;
    {
        Transaction guard;
        timer = std::thread([&] {
            while (!held)
                std::this_thread::yield();
            cursor->updatePeakFlankPos();
        });
        held = true;
        // Time for the timer's publication to reach the lock this thread holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Stronger than the pending 60, so it takes over the record, and the publication below
        // writes it while the other thread is still waiting.
        cursor->setPeakUT(false, true, nullptr, 2, 0, 0, 0, 80.0, 0.0);
        cursor->updatePeakFlankPos();
    }
    // Joined only after the Transaction has ended. Joining inside its scope would block for ever,
    // as the other thread waits for the lock held there.
    timer.join();
    EXPECT_TRUE(publishedOf(cursor).found);
    EXPECT_DOUBLE_EQ(publishedOf(cursor).amplitude, 80.0) << "the newer peak stays published";
}

// A frame of no echo after one with a peak and a flank: published one after the other as the rendering thread finds
// them, the gate reads "not found" once both went.
TEST_F(HViewCursorPeakTest, aGateIsNotFoundOnceItsPeakAndThenItsFlankArePublishedNotFound)
{
    TestCursor* gate = add(2, QStringLiteral("Gate"), enums::CursorType::GATE);
    // For a gate this flag covers the peak and the flank together, so it falls only when neither
    // is found.
    const auto found = [&] {
        Transaction guard;
        return gate->session().peakFound.get().value();
    };
    gate->setPeakUT(false, true, nullptr, 1, 0, 0, 0, 60.0, 0.0);
    gate->setPeakUT(true, true, nullptr, 2, 0, 0, 0, 40.0, 0.0);
    gate->updatePeakFlankPos();
    ASSERT_TRUE(found());
    // Replaces only the peak. The flank published above is untouched, which keeps the gate found
    // until its own miss is published.
    gate->setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    gate->updatePeakFlankPos();
    EXPECT_TRUE(found()) << "the flank published before still stands";
    gate->setPeakUT(true, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    gate->updatePeakFlankPos();
    EXPECT_FALSE(found()) << "neither a peak nor a flank is found";
}
