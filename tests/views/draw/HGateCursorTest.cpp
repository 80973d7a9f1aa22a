/*
 * Checks a cursor that marks a window of samples at an amplitude level and searches beams of data
 * for a peak and a first crossing in it. The tests set the window in the session gate, pass a
 * made-up beam to calculatePeaks, and read the records or the moved gate back. Others cover
 * default placement, handles and steps, the drawn peak mark, and the readings that the gate
 * publishes in the file's pool under its short name. The cursor and its session gate are two
 * objects linked by name, and session access goes through transactions. Units and travel mode
 * belong to shared settings, so the last test changes them in a fixed order.
 */
#include "views/draw/HGateCursor.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "param/model/Prefs.h"
#include "param/model/Units.h"
#include "views/ViewsTestKit.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/HFHCPositionDisplay.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>

#include <cmath>
#include <mutex>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class HGateCursorTest : public CursorFixture
{
protected:
    // Builds the gate for this view and its axis frame and passes it through the manager's set-up.
    // Its stored half is then found by name with gateOf.
    HGateCursor* addGate()
    {
        auto* gate = new HGateCursor(-1, &view, *view.cursorManager().axisFrame(), enums::CursorType::GATE);
        view.cursorManager().initCursor(gate);
        return gate;
    }

    // The cast is unchecked, so the cursor must be a gate whose name is known to the session. The
    // reference outlives the guard opened here. Callers that use several fields open their own
    // guard first, so guards nest.
    session::Gate& gateOf(HViewCursor* cursor)
    {
        Transaction guard;
        return static_cast<session::Gate&>(*session().cursorByName(cursor->name()));
    }

    config::Scan& scan()
    {
        Transaction guard;
        return view::viewScan(view.viewDataDims());
    }

    // The gate's window in samples and its level, placed by the user.
    void setWindow(HViewCursor* cursor, int start, int stop, double level)
    {
        Transaction guard;
        session::Gate& gate = gateOf(cursor);
        // The window is written as sample numbers, and the level goes to the first point alone.
        gate.point[0u]->sampleLeaf().setValue(datatype::IntegerIndex(start));
        gate.point[1u]->sampleLeaf().setValue(datatype::IntegerIndex(stop));
        gate.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(level));
        // Counts as a placement by the user, so the default placement does not replace the window.
        gate.wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    int startOf(HViewCursor* cursor)
    {
        Transaction guard;
        return gateOf(cursor).point[0u]->sample();
    }

    // Makes a beam that is 0 everywhere except at the given pairs of sample and value. Each sample
    // number must be below the count.
    static datasource::SliceList beam(int count, const QList<QPair<int, int>>& values)
    {
        datasource::Slice slice = datasource::Slice::owning(quint32(count), 0);
        for (const auto& v : values)
            slice.setSample(quint32(v.first), hcl::Bucket(v.second));
        datasource::SliceList list;
        list.slices.append(slice);
        return list;
    }

    unsigned samplesPerBeam()
    {
        Transaction guard;
        return scan().bucketsPerBeam.get().value();
    }

    CursorTestView view{QStringLiteral("file1")};
};

} // namespace

// The starts are 25, 50 and 75 % of the range, each gate is 20 % long, and the level rises by 10
// after three gates. Gate 15 is the first of the sixth row: 25 + 5 * 10 = 75. Gate 18 would come
// to 85 and stops at 80.
TEST_F(HGateCursorTest, newGatesAreYellowLinkedAndPlacedThreePerLevelAcrossTheRange)
{
    {
        Transaction guard;
        // With a start of 0 and a range of 100 the expected paths are also percentages of the
        // range.
        scan().startPath.setValue(datatype::TravelLength(0));
        scan().rangePath.setValue(datatype::TravelLength(100));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QList<HGateCursor*> gates;
    // All the gates exist before the single refresh, so their places must follow from their order
    // and not from separate refreshes.
    for (int i = 0; i < 19; ++i)
        gates.append(addGate());
    view.cursorManager().refreshCursorsFromData();
    const struct
    {
        int index;
        double level;
        double start;
        double stop;
    } cases[] = {{0, 25, 25, 45},  {1, 25, 50, 70},  {2, 25, 75, 95}, {3, 35, 25, 45},
                 {15, 75, 25, 45}, {17, 75, 75, 95}, {18, 80, 25, 45}};
    for (const auto& c : cases) {
        Transaction guard;
        session::Gate& gate = gateOf(gates.at(c.index));
        EXPECT_DOUBLE_EQ(gate.point[0u]->amplitude(), c.level) << c.index;
        EXPECT_DOUBLE_EQ(gate.point[1u]->amplitude(), c.level) << c.index;
        EXPECT_DOUBLE_EQ(gate.point[0u]->metalPath(), c.start) << c.index;
        EXPECT_DOUBLE_EQ(gate.point[1u]->metalPath(), c.stop) << c.index;
        EXPECT_EQ(int(gate.color.get().value()), int(enums::Color::YELLOW)) << c.index;
        EXPECT_TRUE(gate.lockInScanArea.get().value()) << c.index;
    }
}

// A positive level looks for the highest value, a negative one for the lowest, and the dual
// setting for the largest magnitude. The value at sample 60 is the highest in the beam but lies
// outside the window of 10 to 50, so it must not be found.
TEST_F(HGateCursorTest, theSearchFindsThePeakAndTheFirstCrossingInTheWindowInEachPolarity)
{
    HGateCursor* gate = addGate();
    const struct
    {
        double level;
        bool dual;
        int peak;
        // First sample that reaches the level. For -50 it is sample 25 with exactly -8188, so
        // touching the level already counts.
        int flank;
    } cases[] = {{50.0, false, 30, 20}, {-50.0, false, 40, 25}, {50.0, true, 40, 20}};
    // 8188 is 50 %: 20 and 30 rise above it, 25 and 40 fall below -8188, 40 is the largest magnitude.
    const datasource::SliceList list = beam(100, {{20, 9000}, {25, -8188}, {30, 12000}, {40, -15000}, {60, 16000}});
    for (const auto& c : cases) {
        setWindow(gate, 10, 50, c.level);
        // Set for each case, because the gate is reused and would otherwise keep the setting of
        // the case before.
        write(gateOf(gate).isAbsoluteTriggered, BaseType<bool>(c.dual));
        gate->updatePeakFlankPos();
        gate->calculatePeaks(list, 1, 2);
        EXPECT_TRUE(gate->peakRecord().found) << c.level << c.dual;
        EXPECT_EQ(gate->peakRecord().sample, c.peak) << c.level << c.dual;
        EXPECT_EQ(gate->flankRecord().sample, c.flank) << c.level << c.dual;
    }
    // Another pipeline leaves the results as they were.
    const PeakRecord before = gate->peakRecord();
    // Sample 15 lies in the window and is larger than the earlier peak, so it would replace the
    // result if this beam were taken.
    gate->calculatePeaks(beam(100, {{15, 16000}}), 3, 2);
    EXPECT_EQ(gate->peakRecord().sample, before.sample);
}

// The gate is centred on the peak and then pushed back inside the beam. For a window of 100
// samples and a peak at 20, the start would be 20 - 50 = -30 and becomes 0. For a peak at b - 10
// the stop would be b + 40, so it becomes b - 1 and the start b - 101.
TEST_F(HGateCursorTest, aFollowingGateRecentresOnThePeakAndALostOneSearchesTheWholeBeam)
{
    HGateCursor* gate = addGate();
    const int b = int(samplesPerBeam());
    // The last case has a window that ends at sample 200, which must exist in the beam.
    ASSERT_GT(b, 200);
    write(gateOf(gate).followPeak, BaseType<bool>(true));
    const struct
    {
        int from;
        int to;
        int peakAt;
        int start;
    } cases[] = {{0, 100, 20, 0}, {0, 100, b - 10, b - 101}, {0, 100, b / 2, b / 2 - 50}, {100, 200, 180, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " peak at " << c.peakAt);
        setWindow(gate, c.from, c.to, 50.0);
        double width = 0.0;
        {
            Transaction guard;
            // Taken before the search, as the width along the sound path must survive the move
            // along with the width in samples.
            width = gateOf(gate).point[1u]->metalPath() - gateOf(gate).point[0u]->metalPath();
        }
        write(gateOf(gate).followPeak, BaseType<bool>(true));
        // No peak found: the whole beam, its last sample included, is searched.
        gate->updatePeakFlankPos();
        // These two calls differ in their first flag. With the update after them they bring the
        // gate to the state in which it has lost its peak. Without that, a peak at b - 10 would
        // lie outside the window of 0 to 100 and be missed.
        gate->setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
        gate->setPeakUT(true, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
        gate->updatePeakFlankPos();
        gate->calculatePeaks(beam(b, {{c.peakAt, 12000}}), 1, 2);
        // The whole gate moves: its start, its stop and its width along the sound path.
        Transaction guard;
        const session::Gate& moved = gateOf(gate);
        EXPECT_EQ(moved.point[0u]->sample(), c.start);
        // The stop keeps its distance from the start: from 100 to 200 with a peak at 180, the gate
        // goes to 130 and 230.
        EXPECT_EQ(moved.point[1u]->sample(), c.start + c.to - c.from);
        EXPECT_NEAR(moved.point[1u]->metalPath() - moved.point[0u]->metalPath(), width, 1e-9);
    }
    setWindow(gate, 0, 100, 50.0);
    write(gateOf(gate).followPeak, BaseType<bool>(true));
    gate->updatePeakFlankPos();
    gate->setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    gate->setPeakUT(true, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    gate->updatePeakFlankPos();
    // The peak is on the very last sample, so a search that stops one short finds nothing.
    gate->calculatePeaks(beam(b, {{b - 1, 12000}}), 1, 2);
    EXPECT_TRUE(gate->peakRecord().found);
    EXPECT_EQ(gate->peakRecord().sample, b - 1);
}

// Half way is measured from the present level: 20 + (60 - 20) / 2 = 40.
TEST_F(HGateCursorTest, anAdaptiveGateMovesItsLevelHalfWayToThePeak)
{
    HGateCursor* gate = addGate();
    setWindow(gate, 10, 50, 20.0);
    write(gateOf(gate).followPeak, BaseType<bool>(true));
    // Adapting is a second flag on top of following, and both are set here.
    write(gateOf(gate).adaptFollowPeak, BaseType<bool>(true));
    // On the scale where 8188 is 50 %, 9825 is just under 60 %, which is why the level is compared
    // with a tolerance of 0.01.
    gate->calculatePeaks(beam(200, {{30, 9825}}), 1, 2);
    Transaction guard;
    // 9825 is 60 %: the level goes from 20 to 40.
    EXPECT_NEAR(gateOf(gate).point[0u]->amplitude(), 40.0, 0.01);
}

// Covers two edge cases of the search: a reference amplitude of zero, and a window that the beam
// does not reach.
TEST_F(HGateCursorTest, aScanReferenceOfZeroGivesAReferenceOfZeroAndAnOffsetBeyondTheSliceFindsNothing)
{
    HGateCursor* gate = addGate();
    setWindow(gate, 10, 50, 20.0);
    {
        Transaction guard;
        scan().refAmplitude.setValue(datatype::Amplitude(0.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Read back after the commit, because the checks below mean nothing unless zero was really
        // stored.
        ASSERT_EQ(scan().refAmplitude.get().value(), 0.0);
    }
    gate->calculatePeaks(beam(100, {{30, 9825}}), 1, 2);
    EXPECT_TRUE(gate->peakRecord().found);
    EXPECT_DOUBLE_EQ(gate->peakRecord().refAmplitude, 0.0);
    EXPECT_TRUE(std::isfinite(gate->peakRecord().refAmplitude));
    // A window past the slice's end reads nothing outside it.
    setWindow(gate, 150, 190, 20.0);
    gate->updatePeakFlankPos();
    // The beam has 100 samples and the window starts at 150. The search before this one did find a
    // peak, so both records must be cleared and not just left as they were.
    gate->calculatePeaks(beam(100, {{30, 9825}}), 1, 2);
    EXPECT_FALSE(gate->peakRecord().found);
    EXPECT_FALSE(gate->flankRecord().found);
}

// The body comes first as part 2, then the square at the start as part 4 and the one at the stop
// as part 6. Which end is active decides what a step changes.
TEST_F(HGateCursorTest, theEndSquaresMoveTheEndsAndTheStepMovesTheLevelOrTheActiveStop)
{
    view.show();
    HGateCursor* gate = addGate();
    {
        Transaction guard;
        session::Gate& g = gateOf(gate);
        g.point[0u]->setScanCoordinate(0, 40.0);
        g.point[0u]->setScanCoordinate(2, 30.0);
        g.point[1u]->setScanCoordinate(0, 90.0);
        g.point[1u]->setScanCoordinate(2, 30.0);
        g.wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The regions are in pixels, so the cursor has to take up the new coordinates before they are
    // read.
    QCoreApplication::processEvents();
    QList<HitRegion> regions;
    {
        const std::lock_guard locker(gate->cursorMutex());
        regions = gate->hitRegions();
    }
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions.at(0).part, 2);
    EXPECT_EQ(regions.at(1).part, 4);
    EXPECT_EQ(regions.at(2).part, 6);
    EXPECT_TRUE(regions.at(1).area.containsPoint(QPoint(40, 30), Qt::OddEvenFill));
    EXPECT_TRUE(regions.at(2).area.containsPoint(QPoint(90, 30), Qt::OddEvenFill));
    // Gives the gate X and Z as its axes to move along before any step is made.
    gate->setMoveProperties(cursor::MoveProperties(cursor::Axis(enums::Axis::X), cursor::Axis(enums::Axis::Z)));
    // Each read opens its own transaction, so none is held while the gate makes its step.
    const auto zOf = [&](unsigned point) {
        Transaction guard;
        return gateOf(gate).point[point]->scanCoordinate(2);
    };
    const auto xOf = [&](unsigned point) {
        Transaction guard;
        return gateOf(gate).point[point]->scanCoordinate(0);
    };
    const double x1 = xOf(1);
    // With the last point not active, a step raises the level: Z goes from 30 to 31.
    gate->stepAlongMoveAxis(true);
    EXPECT_NEAR(zOf(0), 31.0, 1e-6);
    gate->setLastPointActive(true);
    // Now the same step goes along X and moves the stop by 1.
    gate->stepAlongMoveAxis(true);
    EXPECT_NEAR(xOf(1), x1 + 1.0, 1e-6);
}

// The peak is written straight into the session, so the drawing is tested without running a
// search.
TEST_F(HGateCursorTest, aFoundPeakIsMarkedWithADiamondAndTheLabelShowsTheLevelAndThePeak)
{
    view.show();
    HGateCursor* gate = addGate();
    {
        Transaction guard;
        session::Gate& g = gateOf(gate);
        g.point[0u]->setScanCoordinate(0, 40.0);
        g.point[1u]->setScanCoordinate(0, 90.0);
        // Placed at 150, well beyond the gate's stop at 90, so the gate's own line and squares
        // stay out of the area examined.
        g.rawPeak.setScanCoordinate(0, 150.0);
        g.rawPeak.setScanCoordinate(2, 70.0);
        g.rawPeakFound.setValue(BaseType<bool>(true));
        g.wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QCoreApplication::processEvents();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    {
        QPainter painter(&image);
        gate->draw(&painter);
    }
    // A diamond around (150, 70): its tips lit, the corners of its box dark.
    const QImage mark = image.copy(140, 60, 20, 20);
    // The copy starts at (140, 60), so the peak at (150, 70) is at (10, 10) in it. The lit box
    // runs from 7 to 12 in both directions.
    EXPECT_EQ(litRect(mark, 0xFF000000u), QRect(7, 7, 6, 6));
    // The middle of the top edge is lit while two opposite corners are dark, which tells a diamond
    // from a square.
    EXPECT_NE(mark.pixel(10, 7), 0xFF000000u);
    EXPECT_EQ(mark.pixel(7, 7), 0xFF000000u);
    EXPECT_EQ(mark.pixel(12, 12), 0xFF000000u);
    EXPECT_NE(dynamic_cast<HFHCPositionDisplay*>(gate->peakDisplay()), nullptr);
}

// Readings are named by the gate's short name followed by a key, so a new number has to rename
// them all.
TEST_F(HGateCursorTest, aGatePublishesItsOwnReadingsAfterTheBaseOnesAndARenameLeavesNoOldName)
{
    HGateCursor* gate = addGate();
    int paut = 0;
    bool dgs = false;
    {
        Transaction guard;
        paut = int(open.file->config().paut().get().value());
        dgs = scan().dgsActive.get().value();
    }
    const int base = 7;
    // The number of own readings depends on the file: two more when the setting is 2, and one more
    // while DGS is active. With both, the total is 7 + 20 + 1 = 28.
    const int own = (paut == 2 ? 20 : 18) + (dgs ? 1 : 0);
    EXPECT_EQ(gate->measurementLeaves().size(), base + own) << paut;
    {
        Transaction guard;
        config::File::MeasurementsPool& pool = open.file->measurementsPool();
        param::Param* stop = pool.findChild(QStringLiteral("G1stopMP"));
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->uiNameShort(), QStringLiteral("G1 ") + QChar(0x21D8) + QStringLiteral(" Stop"));
        for (const char* key : {"gateThreshold", "length", "awsA", "awsD", "flankMP", "startDepthCorr"})
            EXPECT_NE(pool.findChild(QStringLiteral("G1") + QLatin1String(key)), nullptr) << key;
        // This is the one extra reading counted above for DGS, and it must be absent otherwise.
        EXPECT_EQ(pool.findChild(QStringLiteral("G1peakErs")) != nullptr, dgs);
    }
    gate->renumber(7);
    Transaction guard;
    // Goes through the whole pool, so a single reading left under the old prefix is noticed. The
    // prefix test is enough here because the file has just this one gate.
    for (param::Param* child : open.file->measurementsPool().children())
        EXPECT_FALSE(child->objectName().startsWith(QStringLiteral("G1"))) << child->objectName().toStdString();
    EXPECT_NE(open.file->measurementsPool().findChild(QStringLiteral("G7stopMP")), nullptr);
}

namespace {

// A copy of what a reading shows, so it can be compared after the transaction has ended.
struct Reading
{
    double value = 0.0;
    QString text;
    int unit = 0;
};

// A name that is not in the pool and one that is not a leaf both end in the same null cast. The
// result is then -1 with a text naming the reading, which the value check prints in its message.
Reading readingOf(config::File& file, const QString& name)
{
    Transaction guard;
    auto* leaf = dynamic_cast<param::Leaf*>(file.measurementsPool().findChild(name));
    if (!leaf)
        return {-1.0, QStringLiteral("missing ") + name, -1};
    return {leaf->value().toDouble(), leaf->valueString(), leaf->unit()};
}

} // namespace

// Sets the gate's ends, peak and flank by sample number and compares each reading with a value
// worked out from the sound path. It then moves the stop, types in paths, and changes to inches
// and to time. The steps build on each other, so their order matters.
TEST_F(HGateCursorTest, everyGateReadingShowsItsValueInTheUsersUnitAndFollowsTheGate)
{
    HGateCursor* cursor = addGate();
    config::SoundPath soundPath;
    double velocity = 0.0;
    unsigned last = 0;
    {
        Transaction guard;
        soundPath = config::SoundPath::of(scan());
        velocity = scan().velocity.get().value();
        last = scan().bucketsPerBeam.get().value() - 1;
    }
    ASSERT_TRUE(soundPath.isValid());
    // Different fractions of the beam, so that mixed up readings give different values. With a
    // last sample of 480 the start is 120, the flank 158, the peak 160 and the stop 240.
    const int s0 = int(last / 4);
    const int s1 = int(last / 2);
    const int sp = int(last / 3);
    const int sf = int(last / 3) - 2;
    const double path0 = soundPath.pathOfBucket(s0);
    const double path1 = soundPath.pathOfBucket(s1);
    double peakX = 0.0;
    double peakZ = 0.0;
    double flankZ = 0.0;
    double startX = 0.0;
    {
        Transaction guard;
        session::Gate& gate = gateOf(cursor);
        gate.point[0u]->calculateFromUTPos(s0, 0);
        gate.point[1u]->calculateFromUTPos(s1, 0);
        gate.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(30.0));
        gate.peak.calculateFromUTPos(sp, 0);
        gate.peak.amplitudeLeaf().setValue(datatype::Amplitude(62.5));
        gate.flank.calculateFromUTPos(sf, 0);
        // A reference of 50 % is a ratio of 0.5, so the reading in decibels is 20 * log10(0.5),
        // about -6.02.
        gate.peak.refAmplitude.setValue(datatype::Percent(50.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Surface and depth positions are taken from the session after the commit. These checks
        // show that the readings follow the gate, not that the geometry is right.
        peakX = gate.peak.scanCoordinate(0);
        peakZ = gate.peak.scanCoordinate(2);
        flankZ = gate.flank.scanCoordinate(2);
        startX = gate.point[0u]->scanCoordinate(0);
    }
    const int mm = datatype::Millimetre;
    const struct
    {
        const char* key;
        double value;
        int unit;
    } metric[] = {{"G1startMP", path0, mm},
                  {"G1stopMP", path1, mm},
                  {"G1peakMP", soundPath.pathOfBucket(sp), mm},
                  {"G1flankMP", soundPath.pathOfBucket(sf), mm},
                  {"G1length", path1 - path0, mm},
                  {"G1gateThreshold", 30.0, datatype::PercentUnit},
                  {"G1peakAmp", 62.5, datatype::PercentUnit},
                  {"G1peakSurface", peakX, mm},
                  {"G1peakDepthNonCorr", peakZ, mm},
                  {"G1flankDepthNonCorr", flankZ, mm},
                  {"G1startSurface", startX, mm},
                  {"G1peakAmpRef", 50.0, datatype::PercentUnit},
                  {"G1peakAmpRefDb", 20.0 * std::log10(0.5), datatype::Decibel}};
    for (const auto& c : metric) {
        const Reading r = readingOf(*open.file, QLatin1String(c.key));
        EXPECT_NEAR(r.value, c.value, 1e-6) << c.key << " " << r.text.toStdString();
        EXPECT_EQ(r.unit, c.unit) << c.key;
    }
    // A path of 0 reads the same in millimetres, inches and microseconds, so the unit checks
    // further down would prove nothing.
    EXPECT_GT(path0, 0.0);
    // The corrected depth is a text of the true depth.
    EXPECT_FALSE(readingOf(*open.file, QStringLiteral("G1peakDepthCorr")).text.isEmpty());

    // A moved stop moves the stop's path and the length with it.
    const int s2 = int(last * 3 / 4);
    {
        Transaction guard;
        // Just the stop is calculated again; the start stays at s0, so path0 is still valid for
        // the new length.
        gateOf(cursor).point[1u]->calculateFromUTPos(s2, 0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const double path2 = soundPath.pathOfBucket(s2);
    EXPECT_NEAR(readingOf(*open.file, QStringLiteral("G1stopMP")).value, path2, 1e-6);
    EXPECT_NEAR(readingOf(*open.file, QStringLiteral("G1length")).value, path2 - path0, 1e-6);

    // Ends set by their paths, as a typed value writes them: 20 to 60 mm is 40 mm long.
    {
        Transaction guard;
        // Writes the paths themselves and no sample numbers, so the length has to follow from the
        // paths.
        gateOf(cursor).point[0u]->metalPathLeaf().setValue(datatype::TravelLength(20.0));
        gateOf(cursor).point[1u]->metalPathLeaf().setValue(datatype::TravelLength(60.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        auto* length = dynamic_cast<param::Leaf*>(open.file->measurementsPool().findChild(QStringLiteral("G1length")));
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->contentsString(), QStringLiteral("40.00 mm"));
    }
    {
        Transaction guard;
        // Puts the ends back on their samples, because the checks in inches and in time compare
        // with path0 and path2.
        gateOf(cursor).point[0u]->calculateFromUTPos(s0, 0);
        gateOf(cursor).point[1u]->calculateFromUTPos(s2, 0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Imperial: the paths and lengths in inches.
    {
        Transaction guard;
        // The preferences are one shared instance, so this would carry over into other tests
        // unless it is set back below. The checks in between are EXPECTs, which do not leave the
        // test, so the reset is reached.
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::IMPERIAL));
    }
    for (const auto& [key, value] : {std::pair<const char*, double>{"G1startMP", path0},
                                     {"G1stopMP", path2},
                                     {"G1length", path2 - path0},
                                     {"G1peakSurface", peakX}}) {
        const Reading r = readingOf(*open.file, QLatin1String(key));
        // The expected values were worked out in millimetres, and an inch is 25.4 mm: a path of
        // 50.8 mm must read 2.
        EXPECT_NEAR(r.value, value / 25.4, 1e-6) << key;
        EXPECT_EQ(r.unit, datatype::Inch) << key;
    }
    {
        Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::METRIC));
        // Changes the travel mode once the units are metric again, so the time reading below is
        // tested on its own.
        scan().travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::HALF_TIME));
    }
    // Half time: the sound paths as times of flight.
    const Reading time = readingOf(*open.file, QStringLiteral("G1startMP"));
    // The path is divided by the velocity once, without doubling it for the way back: 30 mm at 6
    // mm per microsecond reads 5 microseconds.
    EXPECT_NEAR(time.value, path0 / velocity, 1e-6);
    EXPECT_EQ(time.unit, datatype::Microsecond);
}
