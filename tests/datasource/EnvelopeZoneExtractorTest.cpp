/*
 * Runs the zone envelope extractors on small synthetic frames and compares the values, source
 * buckets, gate positions and encoder positions they emit. Three of the extractors answer a frame
 * with a Slice, which envelopeSlice catches and copies; the time envelope answers with a
 * SliceList, so its tests connect to that signal themselves. In the ten-sample beams used here a
 * bucket number is beam x 10 + position, and the settings must name a beam count and data size
 * that match the frame. Some extractors carry maxima from one frame to the next, so the order of
 * input and setSettings calls matters where a test reuses one.
 */
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/extractor/TimeAndSpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/TimeEnvelopeZoneExtractor.h"

#include "datasource/DatasourceTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::datasource;
using zor::test::frameOf;
using zor::test::samplesOf;
using zor::test::TestGroup;

namespace {

// Takes the base class so that the slice-emitting extractors can share it. The slice gets its own
// samples before it leaves the slot, and the connection ends before the local vector does, which
// lets a test call this repeatedly on one extractor.
Slice envelopeSlice(Extractor& extractor, const QByteArray& bytes)
{
    std::vector<Slice> out;
    const QMetaObject::Connection connection =
        QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output), [&out](const Slice& s) {
            Slice kept = s;
            kept.ownSamples();
            out.push_back(kept);
        });
    extractor.input(zor::hcl::FrameData(bytes));
    QObject::disconnect(connection);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? Slice() : out.front();
}

// Three beams of ten samples; beam b holds (b + 1) x 10 at position 4 and small noise elsewhere.
QByteArray threeBeams(std::vector<qint16> peaks = {10, 20, 30})
{
    // The noise is 1 and not 0, so a bucket that was read can be told from one that was never
    // filled. The peaks land in buckets 4, 14 and 24.
    TestGroup group{3, 10, std::vector<qint16>(30, 1)};
    // Exactly three peaks are needed, since they are read by index without a check.
    for (int b = 0; b < 3; ++b)
        group.samples[size_t(b) * 10 + 4] = peaks[size_t(b)];
    return frameOf(group, 5, 6);
}

// Each stripe becomes one output value (or one slice of the time envelope) and lists the buckets
// it draws on. The sizes fit threeBeams: 3 beams x 10 samples = 30.
ExtractorSettings stripes(const QList<BucketStripe>& list)
{
    ExtractorSettings s;
    s.beamCount = 3;
    s.dataSize = 30;
    s.stripes = list;
    return s;
}

ExtractorSettings gated()
{
    ExtractorSettings s;
    s.beamCount = 3;
    s.dataSize = 30;
    s.dataGate.enabled = true;
    s.dataGate.start = 0;
    s.dataGate.end = 9;
    // Lies between the noise of 1 and the smallest default peak of 10, so each beam of
    // threeBeams() has an echo at position 4.
    s.dataGate.threshold = 5;
    s.dataGate.detection = ExtractorGate::Peak;
    return s;
}

} // namespace

TEST(EnvelopeZoneExtractorTest, spaceEnvelopeTakesEveryStripesMaximumOnBothThreads)
{
    const QList<BucketStripe> list{{0, 1, 2}, {4, 14}, {24, 3}, {}, {14, 24, 4}};
    SpaceEnvelopeZoneExtractor extractor(nullptr, stripes(list));
    const Slice slice = envelopeSlice(extractor, threeBeams());
    // In the first stripe all three buckets hold 1, and the first of them, 0, is named as the
    // source. The order of buckets does not matter otherwise: {24, 3} and {14, 24, 4} both give 30
    // from bucket 24. An empty stripe gives 0 from bucket 0.
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{1, 20, 30, 0, 30}));
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 14, 24, 0, 24}));
    EXPECT_EQ(slice.scanEncoder(), 5);

    SpaceEnvelopeZoneExtractor one(nullptr, stripes({{4, 14}}));
    EXPECT_EQ(samplesOf(envelopeSlice(one, threeBeams())), (std::vector<qint16>{20}));
}

TEST(EnvelopeZoneExtractorTest, spaceEnvelopeSkipsBucketsPastTheGroup)
{
    // Stripes made for a larger configuration than the frame holds.
    SpaceEnvelopeZoneExtractor extractor(nullptr, stripes({{30, 4, 1000000}, {29, 31}}));
    // The group has buckets 0 to 29. The first stripe is left with bucket 4, which holds 10, and
    // the second with bucket 29, which holds noise.
    EXPECT_EQ(samplesOf(envelopeSlice(extractor, threeBeams())), (std::vector<qint16>{10, 1}));
    // With no stripes at all the frame is still answered, by a null slice.
    SpaceEnvelopeZoneExtractor none(nullptr, stripes({}));
    EXPECT_TRUE(envelopeSlice(none, threeBeams()).isNull());
}

TEST(EnvelopeZoneExtractorTest, spaceEnvelopeReadsEachBeamFromItsInterface)
{
    ExtractorSettings s = stripes({{0}, {10}, {20}});
    s.syncGate.enabled = true;
    s.syncGate.start = 0;
    s.syncGate.end = 9;
    s.syncGate.threshold = 15;
    s.syncGate.detection = ExtractorGate::Flank;
    SpaceEnvelopeZoneExtractor extractor(nullptr, s);
    // Beam 0 has no echo above 15: its interface is the gate's end and bucket 0 + 9 is read.
    const Slice slice = envelopeSlice(extractor, threeBeams());
    // Beams 1 and 2 have their interface at 4, so bucket 10 is read at 14 and bucket 20 at 24.
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{1, 20, 30}));
    // The source is the bucket as the stripe lists it, before the interface is added: 10, not 14.
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 10, 20}));
}

// A zone view's stripe that holds no cell of the frame (none at all, only buckets past the group, or reads the
// interface moves out of their beam) reads as nothing recorded with no bucket, not as 0 of bucket 0, a cell of
// another place; its neighbours read as before. Other readers of stripes keep 0.
TEST(EnvelopeZoneExtractorTest, aZonesStripeWithoutACellOfTheFrameReadsNothingRecorded)
{
    struct Case
    {
        const char* what;
        BucketStripe stripe;
        bool interface;
    };
    const Case cases[] = {
        {"no bucket", {}, false},
        {"buckets past the group", {30, 31}, false},
        {"no bucket, interface", {}, true},
        // Beam 0's interface is the gate's end (9), beam 1's its echo at 4: 5 + 9 and 16 + 4 leave their beams.
        {"every read moved out of its beam", {5, 6, 16, 17}, true},
    };
    for (const Case& c : cases) {
        for (const bool zone : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (zone ? ", a zone view" : ", another reader"));
            // The stripe under test sits between two ordinary ones, so a wrong result that spills
            // over or shifts the others is seen.
            ExtractorSettings s = stripes({{10, 14}, c.stripe, {20, 24}});
            s.noCellIsNoData = zone;
            if (c.interface) {
                s.syncGate.enabled = true;
                s.syncGate.start = 0;
                s.syncGate.end = 9;
                s.syncGate.threshold = 15;
                s.syncGate.detection = ExtractorGate::Flank;
            }
            SpaceEnvelopeZoneExtractor extractor(nullptr, s);
            const Slice slice = envelopeSlice(extractor, threeBeams());
            const qint16 none = zone ? SpaceEnvelopeZoneExtractor::noCellSample : qint16(0);
            ASSERT_EQ(samplesOf(slice).size(), 3u);
            EXPECT_EQ(samplesOf(slice).at(1), none);
            EXPECT_EQ(samplesOf(slice).at(0), 20);
            EXPECT_EQ(slice.payload().sourceBuckets.value(1), zone ? -1 : 0);
            // With the interface at 4, bucket 10 is read at 14 and finds the peak, while bucket 14
            // is read at 18 and finds noise. Without it, bucket 14 holds the peak itself.
            EXPECT_EQ(slice.payload().sourceBuckets.value(0), c.interface ? 10 : 14);
        }
    }
}

TEST(EnvelopeZoneExtractorTest, spaceGatedReadsEachBeamAtItsDataGate)
{
    ExtractorSettings s = gated();
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    Slice slice = envelopeSlice(extractor, threeBeams());
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{10, 20, 30}));
    EXPECT_EQ(slice.payload().dataGatePositions, (QVector<qint32>{4, 4, 4}));
    // The reference gate is disabled here and its position reads 0, which differs from the -1 of
    // an enabled gate that found nothing.
    EXPECT_EQ(slice.payload().referenceGatePositions, (QVector<qint32>{0, 0, 0}));

    s.reverseBeams = true;
    s.referenceGate.enabled = true;
    s.referenceGate.start = 0;
    s.referenceGate.end = 9;
    s.referenceGate.threshold = 15;
    s.referenceGate.detection = ExtractorGate::Flank;
    // The start still counts from the beam's first sample. Were it added to the reference echo at
    // 4, the gate would open at 7 and miss the peaks at 4.
    s.dataGate.start = 3;
    extractor.setSettings(s);
    slice = envelopeSlice(extractor, threeBeams({10, 20, 30}));
    // Reversed, the beams come out as 2, 1, 0. Beam 0 peaks at 10, below the reference threshold
    // of 15, so its value is 32755 although its data gate did find position 4.
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{30, 20, 32755}));
    EXPECT_EQ(slice.payload().referenceGatePositions, (QVector<qint32>{4, 4, -1}));
    EXPECT_EQ(slice.payload().dataGatePositions, (QVector<qint32>{4, 4, 4}));
}

TEST(EnvelopeZoneExtractorTest, spaceGatedReversesBeamsAndPositions)
{
    ExtractorSettings s = gated();
    s.reverseBeams = true;
    s.dataGate.start = 0;
    TestGroup group{3, 10, std::vector<qint16>(30, 0)};
    // Each beam peaks at another position (2, 5 and 7), so positions left in the old order while
    // the values are reversed would show.
    group.samples[2] = 10;
    group.samples[15] = 20;
    group.samples[27] = 30;
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    const Slice slice = envelopeSlice(extractor, frameOf(group));
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{30, 20, 10}));
    EXPECT_EQ(slice.payload().dataGatePositions, (QVector<qint32>{7, 5, 2}));
}

TEST(EnvelopeZoneExtractorTest, spaceGatedResamplesToTheWidth)
{
    ExtractorSettings s = gated();
    s.resample = true;
    s.resampleWidth = 5;
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    Slice slice = envelopeSlice(extractor, threeBeams());
    // Cell c takes beam round(c / 5 x 2): 0, 0.4, 0.8, 1.2 and 1.6 round to beams 0, 0, 1, 1 and
    // 2.
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{10, 10, 20, 20, 30}));
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 0, 1, 1, 2}));
    s.reverseBeams = true;
    extractor.setSettings(s);
    slice = envelopeSlice(extractor, threeBeams());
    // The mirror image of the row above, so the doubled beams are now 1 and 0.
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{30, 20, 20, 10, 10}));
    s.resampleWidth = 0;
    extractor.setSettings(s);
    // A width of 0 leaves no cell to fill and is answered with a null slice.
    EXPECT_TRUE(envelopeSlice(extractor, threeBeams()).isNull());
}

// The extractor writes a slice of the last frame again once nobody holds it: a slice a receiver kept never changes,
// and every frame's slice holds that frame's values and encoder positions.
TEST(EnvelopeZoneExtractorTest, spaceGatedResamplingNeverWritesASliceAReceiverKept)
{
    ExtractorSettings s = gated();
    s.resample = true;
    s.resampleWidth = 20;
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    std::vector<Slice> kept;
    std::vector<std::vector<qint16>> seen;
    bool keep = true;
    QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output), [&](const Slice& slice) {
        // The values are copied at once as a record of what was emitted, while the slice itself is
        // stored without ownSamples. If the extractor wrote into a held slice, the two would
        // differ later.
        seen.push_back(samplesOf(slice));
        if (keep)
            kept.push_back(slice);
    });
    for (qint16 k = 0; k < 6; ++k) {
        // Kept every other frame: the extractor meets both a held slice and a free one.
        keep = k % 2 == 0;
        // Frame k has peaks 10 + k, 20 + k and 30 + k and its own encoder pair, so values or
        // encoder positions left from another frame cannot pass.
        extractor.input(zor::hcl::FrameData(frameOf(TestGroup{3, 10,
                                                              [&] {
                                                                  std::vector<qint16> samples(30, 1);
                                                                  for (int b = 0; b < 3; ++b)
                                                                      samples[size_t(b) * 10 + 4] =
                                                                          qint16(10 * (b + 1) + k);
                                                                  return samples;
                                                              }()},
                                                    100 * k, -k)));
    }
    ASSERT_EQ(seen.size(), 6u);
    ASSERT_EQ(kept.size(), 3u);
    for (qint16 k = 0; k < 6; ++k) {
        std::vector<qint16> expected(20);
        // Cells 0 to 4 take beam 0, cells 5 to 14 beam 1 and cells 15 to 19 beam 2; halves round
        // up, as 5 / 20 x 2 = 0.5 goes to beam 1.
        for (int cell = 0; cell < 20; ++cell)
            expected[size_t(cell)] = qint16(10 * (std::lround(cell / 20.0 * 2) + 1) + k);
        EXPECT_EQ(seen[size_t(k)], expected) << "frame " << k;
        if (k % 2 == 0) {
            // Frames 0, 2 and 4 were kept, so frame k is entry k / 2. They are compared only after
            // the last frame has gone through, when any later overwriting has happened.
            const Slice& slice = kept[size_t(k / 2)];
            EXPECT_EQ(samplesOf(slice), expected) << "kept frame " << k;
            EXPECT_EQ(slice.scanEncoder(), 100 * k);
            EXPECT_EQ(slice.indexEncoder(), -k);
        }
    }
}

// Every cell takes the beam nearest its left edge, with that beam's value, gates and number, whatever the width
// against the beam count, either way round, on one extractor whose settings change between frames.
TEST(EnvelopeZoneExtractorTest, spaceGatedSpreadsEveryBeamOverTheCellsNearestIt)
{
    struct Case
    {
        quint32 beams;
        quint32 width;
        bool reversed;
    };
    // Covers widths above, below and equal to the beam count, and a single beam. Equal counts are
    // not one to one: five cells over five beams take beams 0, 1, 2, 2 and 3. The first case
    // returns at the end, after other sizes have passed through the extractor.
    const std::vector<Case> cases{{31, 400, false}, {31, 400, true}, {31, 7, false},  {31, 7, true},
                                  {64, 400, false}, {1, 5, false},   {1, 5, true},    {5, 5, false},
                                  {1, 40, false},   {3, 400, true},  {31, 400, false}};
    ExtractorSettings s = gated();
    s.resample = true;
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    int pass = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beams << " beams over " << c.width << (c.reversed ? " reversed" : ""));
        // Beam b peaks at sample 2 + b % 7; every fourth beam stays below the threshold and reads "no data".
        TestGroup group{c.beams, 10, std::vector<qint16>(size_t(c.beams) * 10, 1)};
        // The value 4 stands above the noise but below the gate's threshold of 5. Adding the pass
        // number makes values differ between frames, so results kept from an earlier case would
        // fail.
        for (quint32 b = 0; b < c.beams; ++b)
            group.samples[size_t(b) * 10 + 2 + b % 7] = qint16(b % 4 == 3 ? 4 : 10 + int(b) + pass);
        // The beam count and data size must follow the group of this case before the frame goes
        // in.
        s.beamCount = c.beams;
        s.dataSize = c.beams * 10;
        s.resampleWidth = c.width;
        s.reverseBeams = c.reversed;
        extractor.setSettings(s);
        const Slice slice = envelopeSlice(extractor, frameOf(group));
        ASSERT_EQ(slice.count(), c.width);
        const SliceData& d = slice.payload();
        for (quint32 cell = 0; cell < c.width; ++cell) {
            // Reversing mirrors the cell index and not the beam number, so the ends are not exact
            // opposites: with 31 beams over 7 cells, cell 0 takes 6 / 7 x 30 = 25.7, beam 26, and
            // not beam 30.
            const double x = c.reversed ? double(c.width - 1 - cell) / c.width : double(cell) / c.width;
            const qint32 beam = qMin(qint32(std::round(x * (c.beams - 1))), qint32(c.beams) - 1);
            const bool echo = beam % 4 != 3;
            ASSERT_EQ(slice.at(cell), echo ? qint16(10 + beam + pass) : qint16(32755)) << "cell " << cell;
            // When resampling, a beam without an echo is still named as the source. Without
            // resampling such a beam reads 0.
            ASSERT_EQ(d.sourceBuckets.at(int(cell)), beam) << "cell " << cell;
            ASSERT_EQ(d.dataGatePositions.at(int(cell)), echo ? 2 + beam % 7 : -1) << "cell " << cell;
            ASSERT_EQ(d.referenceGatePositions.at(int(cell)), 0) << "cell " << cell;
        }
        ++pass;
    }
    // Spots of the 400 cells of 31 beams: cell 7 is already nearer beam 1, the last cell nearer beam 30 than 29.
    s.beamCount = 31;
    s.dataSize = 310;
    s.resampleWidth = 400;
    s.reverseBeams = false;
    extractor.setSettings(s);
    // No sample reaches the threshold, yet the resampled slice still lists its source beams.
    TestGroup group{31, 10, std::vector<qint16>(310, 1)};
    const Slice slice = envelopeSlice(extractor, frameOf(group));
    // Cell x 30 / 400 gives 0.45 for cell 6, 0.525 for cell 7 and 29.925 for cell 399.
    EXPECT_EQ(slice.payload().sourceBuckets.at(6), 0);
    EXPECT_EQ(slice.payload().sourceBuckets.at(7), 1);
    EXPECT_EQ(slice.payload().sourceBuckets.at(399), 30);
}

TEST(EnvelopeZoneExtractorTest, spaceGatedMarksBeamsWithoutAnEchoAsNoData)
{
    ExtractorSettings s = gated();
    s.dataGate.threshold = 15;
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    EXPECT_EQ(samplesOf(envelopeSlice(extractor, threeBeams())), (std::vector<qint16>{32755, 20, 30}));
    // With this detection value no beam yields a position, although the peaks of 20 and 30 exceed
    // the threshold of 15.
    s.dataGate.detection = 2;
    extractor.setSettings(s);
    EXPECT_EQ(samplesOf(envelopeSlice(extractor, threeBeams())), (std::vector<qint16>{32755, 32755, 32755}));
    // A disabled data gate reads position 0 of each beam.
    s.dataGate.enabled = false;
    extractor.setSettings(s);
    EXPECT_EQ(samplesOf(envelopeSlice(extractor, threeBeams())), (std::vector<qint16>{1, 1, 1}));
}

// Every value names the beam it came from; a beam without data names none (0), and a slice without any value has
// no source list at all.
TEST(EnvelopeZoneExtractorTest, spaceGatedNamesTheSourceBeamOfEveryValue)
{
    ExtractorSettings s = gated();
    SpaceGatedZoneEnvelopeExtractor extractor(nullptr, s);
    EXPECT_EQ(envelopeSlice(extractor, threeBeams()).payload().sourceBuckets, (QVector<qint32>{0, 1, 2}));
    s.dataGate.threshold = 15;
    extractor.setSettings(s);
    Slice slice = envelopeSlice(extractor, threeBeams());
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{32755, 20, 30}));
    // The leading 0 means "none" here, yet looks the same as beam 0. Whoever reads the list has to
    // check the sample for 32755 first.
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 1, 2}));
    slice = envelopeSlice(extractor, threeBeams({20, 10, 10}));
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{20, 32755, 32755}));
    // The first 0 is beam 0 itself, the other two stand for beams without data.
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 0, 0}));
    s.reverseBeams = true;
    extractor.setSettings(s);
    slice = envelopeSlice(extractor, threeBeams({10, 20, 30}));
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{30, 20, 32755}));
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{2, 1, 0}));
    slice = envelopeSlice(extractor, threeBeams({20, 10, 10}));
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{32755, 32755, 20}));
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{0, 0, 0}));
    s.dataGate.threshold = 100;
    extractor.setSettings(s);
    slice = envelopeSlice(extractor, threeBeams());
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{32755, 32755, 32755}));
    EXPECT_TRUE(slice.payload().sourceBuckets.isEmpty());
}

TEST(EnvelopeZoneExtractorTest, timeAndSpaceKeepsStripesReachingTheThreshold)
{
    ExtractorSettings s = stripes({{4}, {14}, {24}});
    s.dataGate.threshold = 100;
    TimeAndSpaceEnvelopeZoneExtractor extractor(nullptr, s);
    // The threshold is inclusive and compares magnitudes: 99 is dropped, 100 is kept, and -120 is
    // kept with its sign.
    EXPECT_EQ(samplesOf(envelopeSlice(extractor, threeBeams({99, 100, -120}))),
              (std::vector<qint16>{32755, 100, -120}));

    s.dataGate.threshold = 0;
    // New settings drop the maxima held so far; otherwise bucket 14 would still show 100 below.
    extractor.setSettings(s);
    // The result is ignored on purpose: this frame only leaves its maxima behind. The next one
    // raises bucket 4 from 10 to 40, while bucket 14 keeps 50 over 20.
    envelopeSlice(extractor, threeBeams({10, 50, 30}));
    const Slice slice = envelopeSlice(extractor, threeBeams({40, 20, 30}));
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{40, 50, 30}));
    EXPECT_EQ(slice.payload().sourceBuckets, (QVector<qint32>{4, 14, 24}));
}

TEST(EnvelopeZoneExtractorTest, timeEnvelopeKeepsTheMaximumOfEveryBucket)
{
    // Each stripe gives one slice with one sample per listed bucket, and an empty stripe gives a
    // null slice. Bucket 99 is past the group's 30 and stays 0.
    TimeEnvelopeZoneExtractor extractor(nullptr, stripes({{4, 14}, {}, {24, 99}}));
    std::vector<SliceList> out;
    QObject::connect(&extractor, qOverload<const SliceList&>(&AbstractStepQObject::output),
                     [&out](const SliceList& l) { out.push_back(l); });
    extractor.input(zor::hcl::FrameData(threeBeams({10, 50, -30})));
    extractor.input(zor::hcl::FrameData(threeBeams({40, 20, 30})));
    ASSERT_EQ(out.size(), 2u);
    const SliceList& last = out.back();
    ASSERT_EQ(last.slices.size(), 3);
    EXPECT_EQ(samplesOf(last.slices.at(0)), (std::vector<qint16>{40, 50}));
    EXPECT_TRUE(last.slices.at(1).isNull());
    EXPECT_EQ(samplesOf(last.slices.at(2)), (std::vector<qint16>{30, 0}));
    EXPECT_EQ(last.slices.at(0).payload().sourceEncoders.at(0).scan, 5);
    // The maximum is signed and starts at 0, so the -30 of the first frame leaves 0. The first
    // list must also stay as emitted after the second frame has raised that bucket to 30.
    EXPECT_EQ(samplesOf(out.front().slices.at(2)), (std::vector<qint16>{0, 0}));
}

TEST(EnvelopeZoneExtractorTest, timeEnvelopeReadsEachBeamFromItsInterfaceAndShortStripesWhereTheyHaveEntries)
{
    BucketStripe whole;
    for (quint32 b = 0; b < 30; ++b)
        whole.append(b);
    // Twelve entries cover beam 0 and only the first two buckets of beam 1.
    BucketStripe shortStripe;
    for (quint32 b = 0; b < 12; ++b)
        shortStripe.append(b);
    ExtractorSettings s = stripes({whole, shortStripe});
    s.syncGate.enabled = true;
    s.syncGate.start = 0;
    s.syncGate.end = 9;
    s.syncGate.threshold = 15;
    s.syncGate.detection = ExtractorGate::Flank;
    TimeEnvelopeZoneExtractor extractor(nullptr, s);
    std::vector<SliceList> out;
    QObject::connect(&extractor, qOverload<const SliceList&>(&AbstractStepQObject::output),
                     [&out](const SliceList& l) { out.push_back(l); });
    extractor.input(zor::hcl::FrameData(threeBeams()));
    ASSERT_EQ(out.size(), 1u);
    // Interfaces: beam 0 none (the gate's end, 9), beams 1 and 2 at 4; each beam's last positions stay 0.
    std::vector<qint16> expected(30, 0);
    // Entry 0 is read at 0 + 9 and finds noise; entries 1 to 9 would leave beam 0.
    expected[0] = 1;
    // Entries 10 to 15 are read at 14 to 19, so the peak moves to the front. Entry 16 would reach
    // bucket 20, which belongs to beam 2.
    for (int j = 10; j < 16; ++j)
        expected[size_t(j)] = j == 10 ? 20 : 1;
    for (int j = 20; j < 26; ++j)
        expected[size_t(j)] = j == 20 ? 30 : 1;
    EXPECT_EQ(samplesOf(out[0].slices.at(0)), expected);
    // Entry 10 would need entry 14, which a stripe of twelve does not have, so it stays 0 even
    // though the frame holds 20 there.
    std::vector<qint16> shortExpected(12, 0);
    shortExpected[0] = 1;
    EXPECT_EQ(samplesOf(out[0].slices.at(1)), shortExpected);
}
