/*
 * Runs boxes over made-up slices and checks what they count, average and publish. A test adds a
 * box to a view, commits its corners with span and passes slices whose amplitudes are a function
 * of slice k and sample i. statsOf returns the calculation's own results, while calculatePeaks
 * carries them on to the session's box, where they are read back in a new transaction. Samples are
 * raw integers on a scale where 32752 stands for 200 %, so 4094, 8188, 12282 and 16376 are 25, 50,
 * 75 and 100 %.
 */
#include "views/draw/box/HBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "session/Box.h"
#include "session/view/View2dData.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/box/BoxTestKit.h"
#include "views/process/ViewLookups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The number of source buckets the depth view test gives a slice, one for each of its samples.
constexpr int sampleCount = 10;

// Holds the end view and the steps the tests share. The tests build on the default box s0, z0 to
// s3, z3 unless they need a narrow one or another view.
class HBoxTest : public CursorFixture
{
protected:
    // Takes the view as an argument because some tests need a box on a view other than the
    // fixture's.
    StatsBox* add(CursorTestView& on, bool annotation = false)
    {
        auto* box = new StatsBox(&on, annotation);
        on.cursorManager().initCursor(box);
        return box;
    }

    // The box must have been registered by add. A cursor of another type would make the reference
    // cast throw.
    session::Box& boxOf(StatsBox* box) { return dynamic_cast<session::Box&>(*session().cursorByName(box->name())); }

    // Corners 0 and 3 at scan positions s0, s3 and depths z0, z3, through the scan axis's frames.
    void span(StatsBox* box, double s0, double z0, double s3, double z3)
    {
        Transaction guard;
        // Step and start come from the fixture's own view, so span is meant for boxes on that
        // view.
        const config::EncodersConfig& encoders = view::viewFile(view.viewDataDims()).config().encoders();
        const double step = encoders.scanAxis.step.get().value();
        const double start = encoders.scanAxis.start.get().value();
        session::Box& b = boxOf(box);
        // Rounds to the nearest frame, since truncating could lose one to floating-point error:
        // with a start of 0 and a step of 0.1, a quotient of 399.9999 must still give frame 400.
        // The step must not be 0.
        b.point[0u]->setScanFrame(int(std::lround((s0 - start) / step)));
        b.point[0u]->setScanCoordinate(2, z0);
        b.point[3u]->setScanFrame(int(std::lround((s3 - start) / step)));
        b.point[3u]->setScanCoordinate(2, z3);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    config::Inspection& inspection()
    {
        // The lookup returns the configuration as const; the cast lets a test write the settings
        // of the drop test.
        return const_cast<config::Inspection&>(view::viewFile(view.viewDataDims()).config().inspection());
    }

    struct Stats
    {
        BoxStats stats;
        DefectStats defect;
    };
    // Takes the results straight from the two output parameters. Tests of what reaches the
    // session's box call calculatePeaks instead.
    Stats statsOf(StatsBox* box, const datasource::SliceList& list)
    {
        Stats s;
        box->calculateCartesianStats(list, s.stats, s.defect, 1);
        return s;
    }

    // The end view: scan along the horizontal axis, depth (Z) along the vertical one.
    CursorTestView view{QStringLiteral("file1"), 16};
};

// Scan 40..100 and depth 20..60 hold slices 4..9 and samples 1..6: 36 samples.
constexpr double s0 = 40.0, z0 = 20.0, s3 = 100.0, z3 = 60.0;

} // namespace

TEST_F(HBoxTest, countsTheSamplesWhoseCentresLieInTheBoxAndAveragesTheirAmplitudes)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // 50 % inside a border of full scale: only the inside enters.
    const Stats s =
        statsOf(box, boxTestSlices([](int k, int i) { return k >= 4 && k <= 9 && i >= 1 && i <= 6 ? 8188 : 16376; }));
    // Six slices of six samples. A single border sample let in would make the count 37 and lift
    // the mean to (36 x 50 + 100) / 37 = 51.4.
    EXPECT_EQ(s.stats.count, 36);
    EXPECT_NEAR(s.stats.mean, 50.0, 1e-9);
    EXPECT_NEAR(s.stats.standardDeviation, 0.0, 1e-9);
    // The extremes stay in raw units here, while the mean is a percentage.
    EXPECT_DOUBLE_EQ(s.stats.maxValue, 8188);
    EXPECT_DOUBLE_EQ(s.stats.minValue, 8188);
}

TEST_F(HBoxTest, bondingCountsSamplesAtOrBelowTheReferenceAndDeviationIsThePopulationOne)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // Reference 50 (the default): every sample at 50 % is bonded.
    EXPECT_NEAR(statsOf(box, boxTestSlices([](int, int) { return 8188; })).stats.bondingRatio, 100.0, 1e-9);
    // Half the rows at 25 %, half at 75 %: half bonded, mean 50, deviation 25.
    const Stats s = statsOf(box, boxTestSlices([](int, int i) { return i <= 3 ? 4094 : 12282; }));
    // Samples 1 to 3 of each slice are at 25 % and 4 to 6 at 75 %, so 18 of 36 are at or below the
    // reference.
    EXPECT_NEAR(s.stats.bondingRatio, 50.0, 1e-9);
    EXPECT_NEAR(s.stats.mean, 50.0, 1e-9);
    // Every sample is 25 from the mean. Dividing by 35 instead of 36 would give 25.35.
    EXPECT_NEAR(s.stats.standardDeviation, 25.0, 1e-9);
}

TEST_F(HBoxTest, theLastOfEqualMaximaAndTheFirstOfEqualMinimaAreKept)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // In both pairs the later sample has the higher slice and the higher sample index, so first
    // and last mean the same whichever index the walk runs over first.
    const Stats s = statsOf(box, boxTestSlices([](int k, int i) {
                                if ((k == 5 && i == 2) || (k == 8 && i == 5))
                                    return 16000;
                                if ((k == 4 && i == 3) || (k == 9 && i == 6))
                                    return 100;
                                return 8000;
                            }));
    EXPECT_EQ(s.stats.maxSlice, 8);
    EXPECT_EQ(s.stats.maxSample, 5);
    EXPECT_EQ(s.stats.minSlice, 4);
    EXPECT_EQ(s.stats.minSample, 3);
    EXPECT_DOUBLE_EQ(s.stats.maxValue, 16000);
    EXPECT_DOUBLE_EQ(s.stats.minValue, 100);
}

TEST_F(HBoxTest, markerSamplesNeverEnterTheStatistics)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // A box full of markers counts nothing, although its slices are not empty.
    EXPECT_EQ(statsOf(box, boxTestSlices([](int, int) { return 32760; })).stats.count, 0);
    const Stats s = statsOf(box, boxTestSlices([](int k, int) { return k == 6 ? -32767 : 4094; }));
    // Slice 6 drops out with its six samples: 36 - 6 = 30.
    EXPECT_EQ(s.stats.count, 30);
    EXPECT_NEAR(s.stats.mean, 25.0, 1e-9);
    // Compared by magnitude, -32767 would have become the maximum.
    EXPECT_DOUBLE_EQ(s.stats.maxValue, 4094);
}

TEST_F(HBoxTest, theDropTestOfModeZeroKeepsSamplesAtTheLevelOfTheMaximumOrBelowItWhenInverted)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // Maximum 16376 at slice 4, sample 1: level 16376 x 0.5011872 = 8207.4. Slice 6 sits just above it, slice 7
    // just below.
    const datasource::SliceList list = boxTestSlices([](int k, int i) {
        // The maximum lies in the box's first slice, so the zone starts at the left edge in both
        // cases.
        if (k == 4 && i == 1)
            return 16376;
        return k == 6 ? 8208 : k == 7 ? 8207 : 100;
    });
    double boxArea = 0.0;
    GrownRect reported;
    {
        Transaction guard;
        GrownRect viewRect;
        box->boxRects(boxOf(box), viewRect, reported);
        boxArea = boxOf(box).boxArea.get().value();
    }
    const struct
    {
        bool inverted;
        // Samples expected in the zone, out of the box's 36.
        int zoneCount;
        // First and last slice of the zone, as slice indices and not as positions.
        double zoneLeft;
        double zoneRight;
    } cases[] = {
        {false, 1 + 6, 4, 6}, // the maximum and slice 6
        {true, 36 - 7, 4, 9}, // everything else, the low samples of slice 4 included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inverted);
        // Has to be written before the statistics are computed, as the calculation takes the
        // setting into account.
        write(inspection().annotationDbInverted, BaseType<bool>(c.inverted));
        const Stats s = statsOf(box, list);
        // Each sample stands for 1/36 of the box's area, so the zones cover 7/36 and 29/36 of it.
        EXPECT_NEAR(s.defect.area, c.zoneCount * boxArea / 36.0, 1e-9);
        // Slice 4 maps to the left edge and slice 9 to the right, five steps apart. The zone
        // ending at slice 6 therefore ends at (6 - 4) / 5 = 0.4 of the width.
        EXPECT_NEAR(s.defect.x1, reported.left + reported.width * (c.zoneLeft - 4) / 5, 1e-9);
        EXPECT_NEAR(s.defect.x2, reported.left + reported.width * (c.zoneRight - 4) / 5, 1e-9);
    }
}

TEST_F(HBoxTest, aBoxOneSliceWideReportsBothZoneXCornersAtItsLeft)
{
    StatsBox* box = add(view);
    // Both corners stand on the centre of slice 5, 10 x 5 + 5 = 55.
    span(box, 55.0, z0, 55.0, z3);
    GrownRect reported;
    {
        Transaction guard;
        GrownRect viewRect;
        box->boxRects(boxOf(box), viewRect, reported);
    }
    const Stats s = statsOf(box, boxTestSlices([](int, int i) { return i == 3 ? 16000 : 100; }));
    EXPECT_EQ(s.stats.count, 6);
    // First and last slice are the same, so placing the zone by its share of the steps between
    // them would divide 0 by 0; both corners take the left edge instead.
    EXPECT_DOUBLE_EQ(s.defect.x1, reported.left);
    EXPECT_DOUBLE_EQ(s.defect.x2, reported.left);
}

TEST_F(HBoxTest, aBoxInWhichNoSamplePassesTheDropTestPublishesNoDropCorners)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    // Inverted at a level of 0 % of the maximum: no sample of 50 % passes.
    write(inspection().annotationDbInverted, BaseType<bool>(true));
    write(inspection().annotationdbAtt, datatype::RelativePercent(0.0));
    box->calculatePeaks(boxTestSlices([](int, int) { return 8188; }), 1, 2);
    Transaction guard;
    session::Box& b = boxOf(box);
    // The amplitude results do not depend on the drop test and are published all the same.
    ASSERT_TRUE(b.boxMaxValue.hasResult());
    ASSERT_TRUE(b.dbDropArea.hasResult());
    // A zone without samples has an area of 0, which is a result; its corners have no place and
    // stay unset.
    EXPECT_DOUBLE_EQ(b.dbDropArea.get().value(), 0.0);
    for (const auto* corner :
         {&b.dbDropScan1, &b.dbDropScan2, &b.dbDropIndex1, &b.dbDropIndex2, &b.dbDropDepth1, &b.dbDropDepth2})
        EXPECT_FALSE(corner->hasResult()) << qPrintable(corner->objectName());
}

TEST_F(HBoxTest, theSessionBoxGetsTheResultsAndLosesThemWhenNothingIsCounted)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    box->calculatePeaks(boxTestSlices([](int, int i) { return i <= 3 ? 4094 : 12282; }), 1, 2);
    {
        Transaction guard;
        session::Box& b = boxOf(box);
        ASSERT_TRUE(b.boxMaxValue.hasResult());
        // 200 / 32752 turns a raw sample into a percentage: 12282 gives 75.
        EXPECT_NEAR(b.boxMaxValue.get().value(), 12282 * 200.0 / 32752, 1e-9);
        EXPECT_NEAR(b.boxMinValue.get().value(), 25.0, 1e-9);
        EXPECT_NEAR(b.boxMeanValue.get().value(), 50.0, 1e-9);
        EXPECT_NEAR(b.boxStandardDeviation.get().value(), 25.0, 1e-9);
        EXPECT_NEAR(b.boxBondingRatio.get().value(), 50.0, 1e-9);
        EXPECT_TRUE(b.dbDropArea.hasResult());
    }
    // An empty list changes nothing.
    box->calculatePeaks(datasource::SliceList(), 1, 2);
    {
        // The results must already be there for this check to mean anything, so the empty list
        // comes after a full calculation and before the markers that clear it.
        Transaction guard;
        EXPECT_TRUE(boxOf(box).boxMaxValue.hasResult());
    }
    // Markers only: every result of the earlier position goes.
    box->calculatePeaks(boxTestSlices([](int, int) { return 32760; }), 1, 2);
    Transaction guard;
    session::Box& b = boxOf(box);
    EXPECT_FALSE(b.boxMaxValue.hasResult());
    EXPECT_FALSE(b.boxMeanValue.hasResult());
    EXPECT_FALSE(b.dbDropArea.hasResult());
    // A leaf without a result is shown as two dashes.
    EXPECT_EQ(b.maxText(), QStringLiteral("--"));
}

TEST_F(HBoxTest, theReferenceDbOfTheMaximumDividesByTheReferenceAmplitude)
{
    double db = 0.0;
    ASSERT_TRUE(HBox::maxRefDb(16376, 80.0, 0.0, db));
    // 16376 / 80 is 204.7, of which the whole part 204 is kept. 204 x 200 / 32752 = 1.2457, or
    // 1.908 dB; without the truncation it would be 1.938 dB, which this tolerance rejects.
    EXPECT_NEAR(db, 20.0 * std::log10(204 * 200.0 / 32752), 1e-9);
    EXPECT_NEAR(db, 1.9, 0.05);
    ASSERT_TRUE(HBox::maxRefDb(-16376, 80.0, 6.0, db));
    // A negative maximum counts by its magnitude, and the third argument is subtracted from the
    // result.
    EXPECT_NEAR(db, 20.0 * std::log10(204 * 200.0 / 32752) - 6.0, 1e-9);
    // A reference of 0 cannot be divided by, so the function returns false.
    EXPECT_FALSE(HBox::maxRefDb(16376, 0.0, 0.0, db));
    // 50 / 80 truncates to 0, which has no logarithm.
    EXPECT_FALSE(HBox::maxRefDb(50, 80.0, 0.0, db));
}

TEST_F(HBoxTest, aZeroReferenceAmplitudeLeavesTheReferenceDbUnset)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    config::Scan& scan = const_cast<config::Scan&>(view::viewScan(view.viewDataDims()));
    write(scan.refAmplitude, datatype::Amplitude(80.0));
    box->calculatePeaks(boxTestSlices([](int, int) { return 16376; }), 1, 2);
    {
        Transaction guard;
        ASSERT_TRUE(boxOf(box).boxMaxRefDbValue.hasResult());
        // The scan's gain offset is subtracted, as the third argument of maxRefDb is in the test
        // above.
        EXPECT_NEAR(boxOf(box).boxMaxRefDbValue.get().value(),
                    20.0 * std::log10(204 * 200.0 / 32752) - scan.gainOffset.get().value(), 1e-9);
    }
    // The value from the first run is still in the session, so this checks that the second run
    // clears it and does not merely skip it.
    write(scan.refAmplitude, datatype::Amplitude(0.0));
    box->calculatePeaks(boxTestSlices([](int, int) { return 16376; }), 1, 2);
    Transaction guard;
    EXPECT_FALSE(boxOf(box).boxMaxRefDbValue.hasResult());
    EXPECT_EQ(boxOf(box).maxRefDbText(), QStringLiteral("--"));
}

TEST_F(HBoxTest, aPlainBoxAndAnAnnotationBoxTakeTheDimensionCodesOfTheirView)
{
    const struct
    {
        int viewType;
        int first;
        int second;
    } cases[] = {{0, 1, 2}, {9, 1, 2}, {2, 0, 2}, {8, 0, 2}, {16, 0, 2}, {31, 0, 2}, {7, 0, 1}, {14, 0, 1}};
    // The annotation flag must not change the codes, so both kinds of box share one table.
    for (bool annotation : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "view type " << c.viewType << (annotation ? ", annotation" : ""));
            // A new view for each case, since the codes follow from the view type.
            CursorTestView other(QStringLiteral("file1"), c.viewType);
            StatsBox* box = add(other, annotation);
            Transaction guard;
            EXPECT_EQ(boxOf(box).firstDimension(), c.first);
            EXPECT_EQ(boxOf(box).secondDimension(), c.second);
        }
    }
}

// A plain box on the end view: the zone's scan extent goes to the scan drop leaves and its depths to the depth ones,
// each measure in its own column; the index leaves, a dimension the view does not show, stay empty.
TEST_F(HBoxTest, aPlainBoxPublishesTheZonesScanAndDepthEachInItsOwnLeaves)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    GrownRect reported;
    {
        Transaction guard;
        GrownRect viewRect;
        box->boxRects(boxOf(box), viewRect, reported);
    }
    // The zone: slices 5 to 7 and samples 2 to 4 of the box's slices 4 to 9 and samples 1 to 6.
    box->calculatePeaks(boxTestSlices([](int k, int i) { return k >= 5 && k <= 7 && i >= 2 && i <= 4 ? 16376 : 100; }),
                        1, 2);
    Transaction guard;
    session::Box& b = boxOf(box);
    ASSERT_TRUE(b.dbDropScan1.hasResult());
    ASSERT_TRUE(b.dbDropDepth1.hasResult());
    // Slices 5 and 7 are one and three steps from slice 4, out of five steps across the box.
    EXPECT_NEAR(b.dbDropScan1.get().value(), reported.left + reported.width * 1 / 5, 1e-9);
    EXPECT_NEAR(b.dbDropScan2.get().value(), reported.left + reported.width * 3 / 5, 1e-9);
    // Samples 2 and 4 give the same fractions as the slices do, so a swap of scan and depth shows
    // through top and height standing in for left and width.
    EXPECT_NEAR(b.dbDropDepth1.get().value(), reported.top + reported.height * 1 / 5, 1e-9);
    EXPECT_NEAR(b.dbDropDepth2.get().value(), reported.top + reported.height * 3 / 5, 1e-9);
    EXPECT_FALSE(b.dbDropIndex1.hasResult());
    EXPECT_FALSE(b.dbDropIndex2.hasResult());
    EXPECT_EQ(b.dbDropIndex1Text(), QStringLiteral("--"));
}

// A box one slice wide, or one sample high, publishes its drop corners and extents as a wider box does: along its
// narrow side both corners stand at the box's own place, along the other they span the passing samples.
TEST_F(HBoxTest, aBoxOneSliceWideOrOneSampleHighPublishesItsDropCornersAndExtents)
{
    const struct
    {
        const char* what;
        double s0;
        double z0;
        double s3;
        double z3;
    } cases[] = {{"one slice", 55.0, z0, 55.0, z3}, {"one sample", s0, 35.0, s3, 35.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its own box, so no result of the earlier case can pass for one of this
        // case.
        StatsBox* box = add(view);
        span(box, c.s0, c.z0, c.s3, c.z3);
        GrownRect reported;
        {
            Transaction guard;
            GrownRect viewRect;
            box->boxRects(boxOf(box), viewRect, reported);
        }
        // Slice 5 and sample 3 pass, as do slices 5 to 7 and samples 2 to 4 of the wider side.
        box->calculatePeaks(
            boxTestSlices([](int k, int i) { return k >= 5 && k <= 7 && i >= 2 && i <= 4 ? 16376 : 100; }), 1, 2);
        Transaction guard;
        session::Box& b = boxOf(box);
        ASSERT_TRUE(b.boxMaxValue.hasResult());
        for (const auto* leaf : {&b.dbDropScan1, &b.dbDropScan2, &b.dbDropDepth1, &b.dbDropDepth2})
            EXPECT_TRUE(leaf->hasResult()) << qPrintable(leaf->objectName());
        // Equal corners round to the same frame, so the width is exactly 0 and can be compared
        // without a tolerance.
        if (reported.width == 0.0) {
            EXPECT_DOUBLE_EQ(b.dbDropScan1.get().value(), reported.left);
            EXPECT_DOUBLE_EQ(b.dbDropScan2.get().value(), reported.left);
            // The one slice holds samples 1 to 6, and the passing ones, 2 to 4, lie one to three
            // steps down.
            EXPECT_NEAR(b.dbDropDepth1.get().value(), reported.top + reported.height * 1 / 5, 1e-9);
            EXPECT_NEAR(b.dbDropDepth2.get().value(), reported.top + reported.height * 3 / 5, 1e-9);
        } else {
            EXPECT_NEAR(b.dbDropScan1.get().value(), reported.left + reported.width * 1 / 5, 1e-9);
            EXPECT_NEAR(b.dbDropScan2.get().value(), reported.left + reported.width * 3 / 5, 1e-9);
            // With a height of 0 both depth corners take the top, while the scan corners still
            // span slices 5 to 7.
            EXPECT_DOUBLE_EQ(b.dbDropDepth1.get().value(), reported.top);
            EXPECT_DOUBLE_EQ(b.dbDropDepth2.get().value(), reported.top);
        }
        EXPECT_NE(b.dbDropScan1Text(), QStringLiteral("--"));
        EXPECT_NE(b.dbDropDepth1Text(), QStringLiteral("--"));
    }
}

TEST_F(HBoxTest, aMergedViewComputesOnlyOnACompleteList)
{
    CursorTestView merged(QStringLiteral("file1"), 36);
    StatsBox* box = add(merged);
    {
        Transaction guard;
        session::Box& b = boxOf(box);
        // Corners set far apart, so that the box has samples to count once the list is complete.
        b.point[0u]->setScanFrame(0);
        b.point[3u]->setScanFrame(1000);
        b.point[3u]->setScanCoordinate(0, 1000.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    datasource::SliceList list = boxTestSlices([](int, int) { return 8188; });
    // Opens its own transaction on each call, which ends before the next calculation starts.
    const auto computed = [&] {
        Transaction guard;
        return boxOf(box).boxMeanValue.hasResult();
    };
    // Neither list is complete: 0 of 0 has equal counters but has received nothing, and 3 of 4
    // lacks one. They come first because a result, once published, would hide a wrong calculation.
    for (const auto& counters : {std::pair<int, int>{0, 0}, {3, 4}}) {
        list.receivedCount = counters.first;
        list.expectedCount = counters.second;
        box->calculatePeaks(list, 1, 2);
        EXPECT_FALSE(computed()) << counters.first << " of " << counters.second;
    }
    // expectedCount is still 4 from the last pass of the loop, so the list is now complete.
    list.receivedCount = 4;
    box->calculatePeaks(list, 1, 2);
    EXPECT_TRUE(computed());
}

TEST_F(HBoxTest, aDepthViewPublishesTheZoneAndThePeaksButNoAmplitudeStatistics)
{
    StatsBox* box = add(view);
    span(box, s0, z0, s3, z3);
    {
        Transaction guard;
        view::viewModel(view.viewDataDims())
            .options.depthPathMode.setValue(session::ViewOptions2dData::DepthAmplitudeValue(
                enums::viewoptions::DepthAmplitude::E(enums::viewoptions::DepthAmplitude::DEPTH_MODE)));
        // Every depth passes the drop test.
        inspection().annotationMinDepth.setValue(datatype::Length(-1e6));
        inspection().annotationMaxDepth.setValue(datatype::Length(1e6));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    datasource::SliceList list = boxTestSlices([](int, int) { return 8188; });
    // The slices are changed in place, hence the reference that is not const.
    for (datasource::Slice& slice : list.slices) {
        datasource::SliceData& data = slice.data();
        // fill with a size also resizes the vector, so the indices written below exist.
        data.sourceBuckets.fill(0, sampleCount);
        for (int i = 0; i < sampleCount; ++i)
            data.sourceBuckets[i] = 3 * i;
    }
    box->calculatePeaks(list, 3, 2);
    Transaction guard;
    session::Box& b = boxOf(box);
    EXPECT_FALSE(b.boxMaxValue.hasResult());
    EXPECT_FALSE(b.boxMeanValue.hasResult());
    EXPECT_FALSE(b.boxBondingRatio.hasResult());
    EXPECT_FALSE(b.boxMaxRefDbValue.hasResult());
    ASSERT_TRUE(b.dbDropArea.hasResult());
    // With limits this wide all the samples pass, and the zone covers the whole box.
    EXPECT_NEAR(b.dbDropArea.get().value(), b.boxArea.get().value(), 1e-9);
    // The places of the peaks are published even though their amplitudes are not.
    EXPECT_TRUE(b.maxPeak.isPositionValid());
    EXPECT_TRUE(b.minPeak.isPositionValid());
    EXPECT_FALSE(b.maxDepthValue.isPositionValid());
}
