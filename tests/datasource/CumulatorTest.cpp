/*
 * Feeds numbered slices into the static, funnel, single, time based and position based cumulators,
 * and bucket stripes into the maximum search, and compares the results with values worked out by
 * hand. Slices enter through input(); results are read from the output signals, which a Listener
 * records, or straight from sliceList() where the picture is not yet complete. execute() starts a
 * new pass and empties what was gathered. In the position based pictures a column is a scan
 * position, a row is an index point, and 32755 marks a cell without data.
 */
#include "datasource/cumulator/BucketStripeMax.h"
#include "datasource/cumulator/FunnelCumulator.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/cumulator/TimeBasedCumulator.h"

#include "datasource/DatasourceTestUtil.h"
#include "storage/Storage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor::datasource;
using zor::test::ownedSlice;
using zor::test::samplesOf;

namespace {

// The first sample of every slice of a list: the tests number their inputs that way.
std::vector<int> numbersOf(const SliceList& list)
{
    // Reads at(0) of each slice without a check, so every slice in the list needs at least one
    // sample.
    std::vector<int> numbers;
    for (const Slice& s : list.slices)
        numbers.push_back(s.at(0));
    return numbers;
}

// Records what a step emits, in order of emission. The lambdas capture this and the connections
// have no receiver object, so they last as long as the step: a Listener must not be copied or
// moved, and the step must not emit after the Listener is gone. Declaring it after the step, as
// the tests do, destroys it first.
struct Listener
{
    explicit Listener(AbstractStepQObject& step)
    {
        // output is overloaded for a list and for a single slice, so qOverload has to pick the
        // signal; the two go to separate vectors so that a test can tell which one was used.
        QObject::connect(&step, qOverload<const SliceList&>(&AbstractStepQObject::output),
                         [this](const SliceList& l) { lists.push_back(l); });
        QObject::connect(&step, qOverload<const Slice&>(&AbstractStepQObject::output),
                         [this](const Slice& s) { slices.push_back(s); });
        QObject::connect(&step, &AbstractStepQObject::sliceProcessed, [this](int n) { progress.push_back(n); });
    }
    std::vector<SliceList> lists;
    std::vector<Slice> slices;
    std::vector<int> progress;
};

// Settings for the cumulators that go by number of slices alone; with the defaults nothing is
// skipped and nothing is trimmed.
CumulatorSettings counted(int sliceCount, int skipCount = 0, int trimMode = 0)
{
    CumulatorSettings s;
    s.sliceCount = sliceCount;
    s.skipCount = skipCount;
    s.trimMode = trimMode;
    return s;
}

} // namespace

TEST(CumulatorTest, staticCollectsOnceUntilExecute)
{
    StaticCumulator cumulator(nullptr, counted(3));
    Listener out(cumulator);
    // Four slices for a limit of three: the fourth must neither join the list nor cause a second
    // emission.
    for (qint16 i = 1; i <= 4; ++i)
        cumulator.input(ownedSlice({i}));
    ASSERT_EQ(out.lists.size(), 1u);
    EXPECT_EQ(numbersOf(out.lists[0]), (std::vector<int>{1, 2, 3}));
    // Without execute() the cumulator stays full, and slices 5 to 7 would be ignored just as slice
    // 4 was.
    cumulator.execute();
    EXPECT_TRUE(cumulator.isEmpty());
    for (qint16 i = 5; i <= 7; ++i)
        cumulator.input(ownedSlice({i}));
    ASSERT_EQ(out.lists.size(), 2u);
    EXPECT_EQ(numbersOf(out.lists[1]), (std::vector<int>{5, 6, 7}));
}

TEST(CumulatorTest, heldSlicesOwnACopyOfFrameSamples)
{
    StaticCumulator cumulator(nullptr, counted(2));
    std::vector<qint16> frame{9, 8};
    // This slice only points at the samples of frame. The cumulator has to copy them on input,
    // because a frame's buffer may be overwritten afterwards, which the next line imitates: the
    // held slice must still read 9.
    cumulator.input(Slice(frame.data(), 2));
    frame[0] = 0;
    EXPECT_TRUE(cumulator.sliceList().slices.first().ownsSamples());
    EXPECT_EQ(cumulator.sliceList().slices.first().at(0), 9);
}

TEST(CumulatorTest, funnelSkipsThenCollectsOnce)
{
    // Two to keep after two to skip: 1 and 2 are passed over, 3 and 4 are kept, and 5 comes too
    // late but still counts as received.
    FunnelCumulator cumulator(nullptr, counted(2, 2));
    Listener out(cumulator);
    for (qint16 i = 1; i <= 5; ++i)
        cumulator.input(ownedSlice({i}));
    ASSERT_EQ(out.lists.size(), 1u);
    EXPECT_EQ(numbersOf(out.lists[0]), (std::vector<int>{3, 4}));
    EXPECT_EQ(cumulator.received(), 5u);
}

// Each input goes out at once through the single slice signal, so two inputs and one emitSlices()
// make three emissions, the last repeating slice 2. The list signal stays silent.
TEST(CumulatorTest, singleHandsOnEveryInputAndReEmitsTheLatest)
{
    SingleCumulator cumulator;
    Listener out(cumulator);
    cumulator.input(ownedSlice({1}));
    cumulator.input(ownedSlice({2}));
    cumulator.emitSlices();
    ASSERT_EQ(out.slices.size(), 3u);
    EXPECT_EQ(out.slices[0].at(0), 1);
    EXPECT_EQ(out.slices[2].at(0), 2);
    EXPECT_TRUE(out.lists.empty());
}

// The limit is 4 and the fifth slice exceeds it. Mode 2 then drops the older two and leaves 3, 4,
// 5; mode 1 drops only slice 1; mode 0 drops nothing, so the list grows past the limit. Every
// input emits, whether or not the limit is reached, which gives five lists.
TEST(CumulatorTest, timeBasedTrimsTheOldestOrTheOlderHalf)
{
    struct Case
    {
        int trimMode;
        std::vector<int> kept;
    };
    for (const Case& c : {Case{2, {3, 4, 5}}, Case{1, {2, 3, 4, 5}}, Case{0, {1, 2, 3, 4, 5}}}) {
        TimeBasedCumulator cumulator(nullptr, counted(4, 0, c.trimMode));
        Listener out(cumulator);
        for (qint16 i = 1; i <= 5; ++i)
            cumulator.input(ownedSlice({i}));
        ASSERT_EQ(out.lists.size(), 5u);
        EXPECT_EQ(numbersOf(out.lists.back()), c.kept) << "trim mode " << c.trimMode;
    }
}

namespace {

// Settings for a picture of scanPositions + 1 columns, the extra one taking slices whose scan
// position lies outside the range, and indexPoints rows. Origins are 0 and steps 1, so an encoder
// value of 1000 is one column or one row. With exitSpan 0 the rows cover index travel alone.
// sliceCount is the number of slices that completes the picture: 1 makes every input emit, a
// number never reached keeps the cumulator silent.
CumulatorSettings picture(int scanPositions, int sliceCount, double indexPoints = 4)
{
    CumulatorSettings s;
    s.scanPositions = scanPositions;
    s.sliceCount = sliceCount;
    s.scanOrigin = 0;
    s.scanStep = 1;
    s.indexPoints = indexPoints;
    s.indexOrigin = 0;
    s.indexStep = 1;
    s.exitSpan = 0;
    s.indexLength = indexPoints;
    return s;
}

// The column of a picture that holds something other than "no data".
int writtenColumn(const SliceList& list)
{
    // Returns the first such column and does not look for a second, so it suits pictures that
    // received a single slice. It gives -1 when nothing was written.
    for (int c = 0; c < list.slices.size(); ++c)
        for (quint32 j = 0; j < list.slices.at(c).count(); ++j)
            if (list.slices.at(c).at(j) != 32755)
                return c;
    return -1;
}

} // namespace

// With 5 scan positions the columns are 0 to 4 and the overflow column is 5. Encoder 2500 is
// position 2.5, and the half goes down to column 2, while 2600 goes up to 3. Both -600, which
// rounds to -1, and 9000 lie outside and land in column 5.
TEST(CumulatorTest, positionBasedPlacesASliceInTheNearestColumn)
{
    struct Case
    {
        qint32 scanEncoder;
        int column;
    };
    for (const Case& c : {Case{2500, 2}, Case{2600, 3}, Case{-600, 5}, Case{9000, 5}, Case{0, 0}}) {
        PositionBasedCumulator cumulator(nullptr, picture(5, 1));
        Listener out(cumulator);
        cumulator.input(ownedSlice({7}, c.scanEncoder, 0));
        ASSERT_EQ(out.lists.size(), 1u);
        ASSERT_EQ(out.lists[0].slices.size(), 6);
        EXPECT_EQ(writtenColumn(out.lists[0]), c.column) << c.scanEncoder;
    }
}

TEST(CumulatorTest, positionBasedPlacesTheRowsByTheIndexStep)
{
    PositionBasedCumulator cumulator(nullptr, picture(2, 1, 6));
    Listener out(cumulator);
    cumulator.input(ownedSlice({1, 2, 3}, 0, 4000)); // step 4 of 6 points: rows 4 and 5, the third sample cut
    const Slice& column = out.lists.at(0).slices.at(0);
    EXPECT_EQ(samplesOf(column), (std::vector<qint16>{32755, 32755, 32755, 32755, 1, 2}));
    EXPECT_EQ(column.payload().indexSteps.at(4), 4);
    // The new pass clears rows 4 and 5; otherwise writtenColumn() would find the samples of the
    // first slice. The slice with the negative step writes nothing but still counts, so a second
    // list goes out.
    cumulator.execute();
    cumulator.input(ownedSlice({1}, 0, -1000)); // a negative step lies beyond the column
    EXPECT_EQ(writtenColumn(out.lists.at(1)), -1);
}

// A sample replaces the held one only when its magnitude is strictly larger, and the sign is kept:
// 25 beats -20, but 20 does not, so on a tie the earlier sample stays. 32755 is a code and not an
// amplitude: as input it never wins, although its number is the largest, and as held value it
// gives way even to -3.
TEST(CumulatorTest, positionBasedKeepsTheLargerMagnitude)
{
    struct Case
    {
        qint16 held;
        qint16 input;
        qint16 kept;
    };
    for (const Case& c : {Case{-20, 25, 25}, Case{-20, 20, -20}, Case{-20, -20, -20}, Case{5, 32755, 5},
                          Case{32755, 32755, 32755}, Case{32755, -3, -3}}) {
        PositionBasedCumulator cumulator(nullptr, picture(1, 10, 1));
        cumulator.input(ownedSlice({c.held}));
        cumulator.input(ownedSlice({c.input}));
        EXPECT_EQ(cumulator.sliceList().slices.at(0).at(0), c.kept) << c.held << " " << c.input;
    }
}

// The source beam and gate positions of each winning sample go with it into its own column; a column no slice
// reached keeps "no data" and zeros, though all columns start from one shared empty column.
TEST(CumulatorTest, positionBasedKeepsTheSourcesAndGatesOfTheWinningSamplesInTheirColumn)
{
    PositionBasedCumulator cumulator(nullptr, picture(3, 10, 3));
    // The bases 100, 200 and 300 tell the slices apart: a source of 201 is row 1 of the second
    // slice, with its reference gate at 211 and its data gate at 221. A mixed-up row, slice or
    // list shows in the number.
    const auto input = [&](std::vector<qint16> samples, qint32 scanEncoder, qint32 base) {
        Slice slice = ownedSlice(samples, scanEncoder, 0);
        SliceData& d = slice.data();
        d.sourceBuckets = {base, base + 1, base + 2};
        d.referenceGatePositions = {base + 10, base + 11, base + 12};
        d.dataGatePositions = {base + 20, base + 21, base + 22};
        cumulator.input(slice);
    };
    input({10, 32755, 30}, 0, 100);
    input({5, 40, 35}, 0, 200);
    // 32760 lies above the amplitude range, so row 2 of this column stays at 32755 and its source
    // and gate positions stay 0.
    input({-50, 1, 32760}, 2000, 300);
    const QList<Slice>& columns = cumulator.sliceList().slices;
    EXPECT_EQ(samplesOf(columns.at(0)), (std::vector<qint16>{10, 40, 35}));
    EXPECT_EQ(columns.at(0).payload().sourceBuckets, (QVector<qint32>{100, 201, 202}));
    // The gate position lists of a column are longer than its rows, so only the first three
    // entries are compared.
    EXPECT_EQ(columns.at(0).payload().referenceGatePositions.mid(0, 3), (QVector<qint32>{110, 211, 212}));
    EXPECT_EQ(columns.at(0).payload().dataGatePositions.mid(0, 3), (QVector<qint32>{120, 221, 222}));
    EXPECT_EQ(samplesOf(columns.at(2)), (std::vector<qint16>{-50, 1, 32755}));
    EXPECT_EQ(columns.at(2).payload().sourceBuckets, (QVector<qint32>{300, 301, 0}));
    EXPECT_EQ(columns.at(2).payload().dataGatePositions.mid(0, 3), (QVector<qint32>{320, 321, 0}));
    EXPECT_EQ(samplesOf(columns.at(1)), (std::vector<qint16>{32755, 32755, 32755}));
    EXPECT_EQ(columns.at(1).payload().sourceBuckets, (QVector<qint32>{0, 0, 0}));
    EXPECT_EQ(columns.at(1).payload().dataGatePositions.mid(0, 3), (QVector<qint32>{0, 0, 0}));
}

// With earliestDataGate the gate position decides and the amplitude does not: the second slice is
// always the larger, 200 against 100, yet loses at 60 against 55. A smaller position wins, 0
// included, and a held 0 gives way to any other position, as with 40 against 0. Equal zeros keep
// the first slice.
TEST(CumulatorTest, positionBasedEarliestDataGateReplacesByPosition)
{
    struct Case
    {
        qint32 input;
        qint32 held;
        bool replaces;
    };
    for (const Case& c :
         {Case{40, 55, true}, Case{0, 55, true}, Case{40, 0, true}, Case{0, 0, false}, Case{60, 55, false}}) {
        CumulatorSettings s = picture(1, 10, 1);
        s.earliestDataGate = true;
        PositionBasedCumulator cumulator(nullptr, s);
        Slice first = ownedSlice({100});
        // Both slices have the reference gate at 0, so only the data gate positions differ between
        // them.
        first.data().referenceGatePositions = {0};
        first.data().dataGatePositions = {c.held};
        cumulator.input(first);
        Slice second = ownedSlice({200});
        second.data().referenceGatePositions = {0};
        second.data().dataGatePositions = {c.input};
        cumulator.input(second);
        const Slice& column = cumulator.sliceList().slices.at(0);
        EXPECT_EQ(column.at(0), c.replaces ? 200 : 100) << c.input << " against " << c.held;
        EXPECT_EQ(column.payload().dataGatePositions.at(0), c.replaces ? c.input : c.held);
    }
}

// A scan line is 10 slices and the picture is complete at 30. Slices 10 and 20 report progress and
// emit an intermediate picture; slice 30 emits as complete and reports no progress. From then on
// each further slice emits again, so receivedCount may exceed expectedCount.
TEST(CumulatorTest, positionBasedReportsProgressEveryScanLineAndEmitsOnceComplete)
{
    PositionBasedCumulator cumulator(nullptr, picture(10, 30));
    Listener out(cumulator);
    for (int i = 1; i <= 32; ++i)
        cumulator.input(ownedSlice({1}, 1000 * (i % 10), 0));
    EXPECT_EQ(out.progress, (std::vector<int>{10, 20}));
    ASSERT_EQ(out.lists.size(), 5u); // at 10 and 20 with the refresh, then 30, 31 and 32
    EXPECT_EQ(out.lists.back().receivedCount, 32);
    EXPECT_EQ(out.lists.back().expectedCount, 30);
}

TEST(CumulatorTest, positionBasedWithoutPointsOrColumnsDropsSlices)
{
    // Half an index point gives no row, and -1 scan positions give -1 + 1 = 0 columns. In either
    // case a slice is dropped before it is counted, so received() stays 0 even though one slice
    // would complete the picture.
    for (const CumulatorSettings& s : {picture(5, 1, 0.5), picture(-1, 1)}) {
        PositionBasedCumulator cumulator(nullptr, s);
        Listener out(cumulator);
        cumulator.input(ownedSlice({1}));
        EXPECT_TRUE(out.lists.empty());
        EXPECT_EQ(cumulator.received(), 0u);
    }
    // Zero scan positions are valid: the one extra column remains. There is no scan line to
    // finish, so no progress is reported; a remainder by the line length would divide by zero
    // here.
    PositionBasedCumulator single(nullptr, picture(0, 5));
    Listener out(single);
    single.input(ownedSlice({1}));
    EXPECT_TRUE(out.progress.empty());
    EXPECT_EQ(single.sliceList().slices.size(), 1);
}

// The result is the signed value and its bucket, and the first of equal magnitudes wins: -9 in
// bucket 1 goes before 9 in bucket 2. An empty stripe also yields 0 at bucket 0, the same as a
// real 0 read there, so only readNone() tells the two apart.
TEST(CumulatorTest, stripeMaximumTakesTheFirstLargestMagnitude)
{
    const Slice slice = ownedSlice({5, -9, 9, 0});
    EXPECT_EQ(BucketStripeMax(BucketStripe{0, 1, 2}, slice), BucketStripeMax(-9, 1));
    // A stripe of zeros names the bucket it read, not bucket 0 of another place (which holds 5).
    EXPECT_EQ(BucketStripeMax(BucketStripe{3}, slice), BucketStripeMax(0, 3));
    EXPECT_EQ(BucketStripeMax(BucketStripe{3, 0}, slice), BucketStripeMax(5, 0));
    EXPECT_FALSE(BucketStripeMax(BucketStripe{3}, slice).readNone());
    EXPECT_EQ(BucketStripeMax(BucketStripe{}, slice), BucketStripeMax(0, 0));
    EXPECT_TRUE(BucketStripeMax(BucketStripe{}, slice).readNone());
}

// The slice has two samples, so buckets 2 and 4000000 must be skipped and not read. A skipped
// bucket does not end the search: {2, 1} still finds 1 in bucket 1.
TEST(CumulatorTest, stripeMaximumSkipsBucketsBeyondTheGroup)
{
    const Slice slice = ownedSlice({5, 1});
    EXPECT_EQ(BucketStripeMax(BucketStripe{0, 2, 4000000}, slice), BucketStripeMax(5, 0));
    EXPECT_EQ(BucketStripeMax(BucketStripe{2, 1}, slice), BucketStripeMax(1, 1));
}

TEST(CumulatorTest, shiftedStripeMaximumReadsOnlyInsideTheBucketsBeam)
{
    // Three beams of 100 samples. Bucket 150 lies in beam 1, so the second entry of the shift list
    // applies to it; a shift of 60 leads to 210, which belongs to beam 2, and the 70 there must
    // not be taken for beam 1.
    std::vector<qint16> samples(300, 0);
    samples[90] = 40;
    samples[210] = 70;
    const Slice slice = ownedSlice(samples);
    // Every read moved out of its beam: the stripe read no cell, which it says.
    EXPECT_EQ(BucketStripeMax(BucketStripe{150}, slice, {0, 60, 0}, 100), BucketStripeMax(0, 0));
    EXPECT_TRUE(BucketStripeMax(BucketStripe{150, 160}, slice, {0, 60, 0}, 100).readNone());
    EXPECT_EQ(BucketStripeMax(BucketStripe{150}, slice, {0, -60, 0}, 100), BucketStripeMax(40, 150));
    EXPECT_FALSE(BucketStripeMax(BucketStripe{150}, slice, {0, -60, 0}, 100).readNone());
    // Moved onto a 0 inside its beam: that bucket, not bucket 0.
    EXPECT_EQ(BucketStripeMax(BucketStripe{150}, slice, {0, 20, 0}, 100), BucketStripeMax(0, 150));
    // With a beam length of 0 a bucket cannot be assigned to a beam, so nothing is read.
    EXPECT_EQ(BucketStripeMax(BucketStripe{150}, slice, {0, -60, 0}, 0), BucketStripeMax(0, 0));
    // A beam beyond the shift list is read where it lies.
    EXPECT_EQ(BucketStripeMax(BucketStripe{210}, slice, {0}, 100), BucketStripeMax(70, 210));
}

TEST(CumulatorTest, positionBasedMergesLongColumnsSampleBySample)
{
    // Columns long enough for the blockwise merge and its tail, against the rule applied one sample at a time.
    const int rows = 37;
    // The reference result: expected holds the amplitudes and steps the index step of the slice
    // that won each row.
    std::vector<qint16> expected(rows, 32755);
    std::vector<int> steps(rows, 0);
    PositionBasedCumulator cumulator(nullptr, picture(0, 100, rows));
    // A fixed seed makes the samples the same in every run; the unsigned arithmetic wraps around,
    // which is well defined.
    quint32 state = 99;
    // Values at the borders of the rule: 32752 is the largest amplitude accepted, 32754 and 32755
    // are refused, and -32768 has a magnitude that does not fit in 16 bits.
    const qint16 specials[] = {-32768, 32755, 32754, 32752, -32752, 0};
    for (int n = 0; n < 12; ++n) {
        // The lengths go 37, 36, 35 while the first row goes 0, 1, 2, so each slice ends exactly
        // at the last row and the merge starts at changing offsets with changing tails.
        std::vector<qint16> in(size_t(rows - n % 3));
        for (qint16& v : in) {
            state = state * 1103515245u + 12345u;
            // About one sample in eight is a special value; the others lie between -2000 and 2000.
            v = (state >> 29) == 0 ? specials[(state >> 16) % 6] : qint16(int((state >> 16) % 4001) - 2000);
        }
        const int first = n % 3; // index step n % 3 starts at row n % 3
        cumulator.input(ownedSlice(in, 0, 1000 * first));
        for (size_t i = 0; i < in.size() && first + int(i) < rows; ++i) {
            qint16& held = expected[size_t(first) + i];
            // The magnitudes are compared as int, since 32768, the magnitude of -32768, would
            // overflow a qint16. Once -32768 is held, nothing replaces it.
            if (in[i] <= 32752 && (held == 32755 || std::abs(int(in[i])) > std::abs(int(held)))) {
                held = in[i];
                steps[size_t(first) + i] = first;
            }
        }
        // Compared after every slice and not only at the end, since a later, larger sample could
        // cover up a wrong merge.
        const Slice& column = cumulator.sliceList().slices.at(0);
        ASSERT_EQ(samplesOf(column), expected) << "after slice " << n;
        for (int j = 0; j < rows; ++j) {
            // An index step means something only where a sample was written, so rows without data
            // are not compared.
            if (expected[size_t(j)] != 32755) {
                ASSERT_EQ(column.payload().indexSteps.at(j), steps[size_t(j)]) << j;
            }
        }
    }
}

TEST(CumulatorTest, positionBasedStartsEveryPassFromAnEmptyPictureAndLeavesKeptPicturesAlone)
{
    PositionBasedCumulator cumulator(nullptr, picture(2, 1, 3));
    Listener out(cumulator);
    Slice first = ownedSlice({7, 8, 9}, 0, 0);
    // The bucket comes first and the row second: row 0 gets source 5, which is checked again at
    // the end.
    first.setSourceBucket(5, 0);
    first.data().referenceGatePositions = {1, 2, 3};
    first.data().dataGatePositions = {4, 5, 6};
    cumulator.input(first);
    // Position 2 of 2 is the overflow column, and index step 1 fills rows 1 and 2 and cuts the
    // third sample. Columns 0 and 2 are now both used, and the passes below must find both empty.
    cumulator.input(ownedSlice({1, 1, 1}, 2000, 1000));
    const SliceList kept = out.lists.back(); // a picture a view still draws
    // Two passes, because the reset has to work again after a pass that wrote to column 1 only.
    for (int pass = 0; pass < 2; ++pass) {
        cumulator.execute();
        EXPECT_TRUE(cumulator.isEmpty());
        cumulator.input(ownedSlice({3, 3, 3}, 1000, 0));
        // The reference points into the listener's vector and is valid only until the next
        // emission, so it is taken anew in each pass; kept above is a copy for the same reason.
        const SliceList& picture = out.lists.back();
        for (int c : {0, 2}) {
            const SliceData& column = picture.slices.at(c).payload();
            EXPECT_EQ(samplesOf(picture.slices.at(c)), (std::vector<qint16>{32755, 32755, 32755})) << c;
            EXPECT_EQ(column.sourceBuckets, (QVector<qint32>{0, 0, 0}));
            EXPECT_EQ(column.indexSteps, (QVector<qint32>{0, 0, 0}));
            // Three rows, but four gate positions: the whole list has to be zero, including the
            // entry past the last row.
            EXPECT_EQ(column.referenceGatePositions, (QVector<qint32>{0, 0, 0, 0}));
            EXPECT_EQ(column.dataGatePositions, (QVector<qint32>{0, 0, 0, 0}));
        }
        EXPECT_EQ(samplesOf(picture.slices.at(1)), (std::vector<qint16>{3, 3, 3}));
    }
    // Checked after both passes: had a reset or a merge written into shared data, the 7, 8, 9 and
    // their source and gates would be gone here.
    EXPECT_EQ(samplesOf(kept.slices.at(0)), (std::vector<qint16>{7, 8, 9}));
    EXPECT_EQ(kept.slices.at(0).payload().sourceBuckets.at(0), 5);
    EXPECT_EQ(kept.slices.at(0).payload().dataGatePositions.at(2), 6);
    EXPECT_EQ(samplesOf(kept.slices.at(2)), (std::vector<qint16>{32755, 1, 1}));
}

namespace {

// Three scan positions to an index line, 20 points across index travel and exit span alike: index step k starts at
// row k and a frame's ten beams cover ten rows.
CumulatorSettings recordingInOrder(const zor::Storage* recording)
{
    CumulatorSettings s = picture(3, 6, 20);
    s.indexLength = 10;
    s.exitSpan = 10;
    s.recording = recording;
    return s;
}

// A recording that indexes frames 0 to 3 and 5: it never recorded frame 4.
struct RecordingWithoutFrame4
{
    RecordingWithoutFrame4()
        : storage(dir.filePath(QStringLiteral("recording.duzozi")), zor::Storage::ReadWriteTruncate)
    {
        for (quint64 id : {0, 1, 2, 3, 5})
            storage.writeFrame(id, zor::test::frameOf(zor::test::TestGroup{1, 2, {1, 0}}));
    }
    // Members are built in this order and destroyed in reverse: the directory exists before the
    // storage creates its file in it, and the storage is gone before the directory is removed.
    QTemporaryDir dir;
    zor::Storage storage;
};

} // namespace

// A slice without data of a frame the recording indexes (one the file lost) marks the cells of its frame, found from
// its place in the file, as no data: the cells it shares with frames read keep their samples, a frame read later
// fills its cells, and a frame the recording never held leaves its cells empty.
TEST(CumulatorTest, positionBasedDrawsTheCellsOfAFrameTheFileLostAsNoDataUntilAFrameReadFillsThem)
{
    const qint16 lost = PositionBasedCumulator::lostSample;
    const qint16 empty = 32755;
    const RecordingWithoutFrame4 recording;
    PositionBasedCumulator cumulator(nullptr, recordingInOrder(&recording.storage));
    Listener out(cumulator);
    const std::vector<qint16> tens(10, 10);
    // Frame 0 is lost before any frame came: its beams' exits span ten cells.
    cumulator.input(Slice());
    // Slices 1 and 2 finish the first index line, so the first picture and the progress of 3 come
    // from here.
    cumulator.input(ownedSlice(tens, 1000, 0));
    cumulator.input(ownedSlice(tens, 2000, 0));
    // Frame 3, index step 1 at scan position 0: anything but a code fills the lost cells, 0 and negative too.
    cumulator.input(ownedSlice({-3, 0, empty, 4, 5, 6, 7, 8, 9, 11}, 0, 1000));
    // Frame 4, never recorded, and frame 5, lost, at step 1 of positions 1 and 2: the cells frames 1 and 2 filled
    // keep their samples.
    cumulator.input(Slice());
    cumulator.input(Slice());
    ASSERT_EQ(out.lists.size(), 2u) << "the picture goes out after each index line and once complete";
    EXPECT_EQ(out.progress, (std::vector<int>{3}));
    const SliceList& picture = out.lists.back();
    EXPECT_EQ(picture.receivedCount, 6);
    // Column 0 after frame 3, whose samples start at row 1: row 0 stays lost, -3 and 0 replace
    // lost cells though their magnitudes are small, and row 3 stays lost because a 32755 in a
    // slice fills nothing. Rows 4 to 10 take 4 to 9 and 11, and the rest was never touched.
    std::vector<qint16> first = {lost, -3, 0, lost, 4, 5, 6, 7, 8, 9, 11};
    first.resize(20, empty);
    EXPECT_EQ(samplesOf(picture.slices.at(0)), first);
    std::vector<qint16> unrecorded(10, 10);
    unrecorded.resize(20, empty);
    EXPECT_EQ(samplesOf(picture.slices.at(1)), unrecorded) << "a position the recording never held";
    // Frame 5 would cover rows 1 to 10 of this column. Rows 1 to 9 already hold samples of frame
    // 2, so only row 10 is marked lost.
    std::vector<qint16> shared(10, 10);
    shared.push_back(lost);
    shared.resize(20, empty);
    EXPECT_EQ(samplesOf(picture.slices.at(2)), shared);
    EXPECT_EQ(samplesOf(picture.slices.at(3)), std::vector<qint16>(20, empty)) << "the overflow column";

    // Taken by the earliest data gate, a lost cell is an empty one.
    CumulatorSettings earliest = recordingInOrder(&recording.storage);
    earliest.earliestDataGate = true;
    PositionBasedCumulator byGate(nullptr, earliest);
    byGate.input(Slice());
    Slice late = ownedSlice({5, 6}, 0, 1000);
    late.data().referenceGatePositions = {0, 0};
    late.data().dataGatePositions = {60, 70};
    // These two stand for frames 1 and 2, so that late comes in the turn of frame 3. Its two
    // samples go to rows 1 and 2, where their gate positions win over the lost cells, and rows 0
    // and 3 stay lost.
    byGate.input(Slice());
    byGate.input(Slice());
    byGate.input(late);
    const std::vector<qint16> gated = samplesOf(byGate.sliceList().slices.at(0));
    EXPECT_EQ(std::vector<qint16>(gated.begin(), gated.begin() + 4), (std::vector<qint16>{lost, 5, 6, lost}));
}

// Slices of a live scan come from no recording: one without data marks nothing.
TEST(CumulatorTest, positionBasedMarksNoCellForASliceWithoutDataOfNoRecording)
{
    // The same picture as before but without a recording, so a slice without data cannot be traced
    // to a frame. Columns 0 and 2, where the first and third slice would have belonged, stay at
    // 32755, yet all three slices count as received.
    PositionBasedCumulator cumulator(nullptr, recordingInOrder(nullptr));
    cumulator.input(Slice());
    cumulator.input(ownedSlice(std::vector<qint16>(10, 10), 1000, 0));
    cumulator.input(Slice());
    const SliceList& picture = cumulator.sliceList();
    EXPECT_EQ(samplesOf(picture.slices.at(0)), std::vector<qint16>(20, 32755));
    EXPECT_EQ(samplesOf(picture.slices.at(2)), std::vector<qint16>(20, 32755));
    EXPECT_EQ(cumulator.received(), 3u);
}
