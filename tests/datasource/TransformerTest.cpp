/*
 * Feeds hand-made slices through three transformers and compares the samples they emit: gain with
 * clamping, rectification, and lateral wave removal that works on batches of slices. Small helpers
 * fill the settings records, and outputsOf() gathers whatever a step emits during its input()
 * calls. The soft gain tests also look at sample memory, to tell a forwarded slice from a newly
 * written one.
 */
#include "datasource/transformer/AbsoluteSignalTransformer.h"
#include "datasource/transformer/LWRemoverTransformer.h"
#include "datasource/transformer/SoftGainTransformer.h"

#include "datasource/DatasourceTestUtil.h"

#include <gtest/gtest.h>

using namespace zor::datasource;
using zor::test::ownedSlice;
using zor::test::samplesOf;

namespace {

// The lambda refers to this call's local vector and stays connected after the return, so pass a
// step through here once and do not feed it again afterwards.
std::vector<Slice> outputsOf(AbstractStepQObject& step, const std::vector<Slice>& inputs)
{
    std::vector<Slice> outputs;
    // output is overloaded for slices, slice lists and frames, so qOverload has to pick the one to
    // connect.
    QObject::connect(&step, qOverload<const Slice&>(&AbstractStepQObject::output),
                     [&outputs](const Slice& s) { outputs.push_back(s); });
    for (const Slice& s : inputs)
        step.input(s);
    return outputs;
}

// The gain is an amplitude ratio in dB, while both limits are raw sample values.
TransformerSettings gain(double dB, qint32 low, qint32 high)
{
    TransformerSettings s;
    s.softGain = dB;
    s.clampMin = low;
    s.clampMax = high;
    return s;
}

} // namespace

TEST(TransformerTest, softGainScalesAndClampsTheSamplesInItsRange)
{
    struct Case
    {
        double dB;
        qint32 low;
        std::vector<qint16> in;
        std::vector<qint16> out;
    };
    // The limits choose which samples are scaled and also cap the result. In the first row 20000
    // would become 39905 and is capped at 32752, while 32755 already lies outside the range and
    // stays as it is; in the second, -100 is below 0 and stays. At -6 dB the factor is 0.501, so 3
    // gives 1.504 and rounds to 2, and 1 rounds back to 1. 400 dB is a factor of 10^20, so capping
    // has to come before the conversion to an integer.
    const Case cases[] = {
        {6.0, -32752, {100, -100, 20000, 32755, -20000}, {200, -200, 32752, 32755, -32752}},
        {6.0, 0, {-100, 100}, {-100, 200}},
        {-6.0, -32752, {3, -3, 1, -1, 0}, {2, -2, 1, -1, 0}},
        {400.0, -32752, {1, -1}, {32752, -32752}},
    };
    for (const Case& c : cases) {
        SoftGainTransformer transformer(nullptr, gain(c.dB, c.low, 32752));
        const std::vector<Slice> out = outputsOf(transformer, {ownedSlice(c.in)});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(samplesOf(out[0]), c.out) << c.dB << " dB from " << c.low;
    }
}

TEST(TransformerTest, softGainNeverWritesTheFrameItsSliceViews)
{
    std::vector<qint16> frame{100};
    SoftGainTransformer transformer;
    transformer.setSettings(gain(6.0, -32752, 32752));
    EXPECT_NEAR(transformer.gainFactor(), 1.99526, 1e-5);
    // This slice is a view of the vector's memory, so scaling in place would show up in frame[0].
    const std::vector<Slice> out = outputsOf(transformer, {Slice(frame.data(), 1)});
    EXPECT_EQ(frame[0], 100);
    EXPECT_EQ(out[0].at(0), 200);
}

TEST(TransformerTest, zeroGainForwardsTheInputUncopied)
{
    std::vector<qint16> frame{100};
    SoftGainTransformer transformer(nullptr, gain(0.0, -32752, 32752));
    const std::vector<Slice> out = outputsOf(transformer, {Slice(frame.data(), 1), Slice()});
    // At 0 dB the output points at the very same samples, which shows that no copy was made. The
    // null slice comes out null.
    EXPECT_EQ(out[0].samples(), frame.data());
    EXPECT_TRUE(out[1].isNull());
}

TEST(TransformerTest, absoluteSignalRectifies)
{
    AbsoluteSignalTransformer transformer;
    const std::vector<Slice> out = outputsOf(transformer, {ownedSlice({-5, 7, 0, 32755}), Slice()});
    EXPECT_EQ(samplesOf(out[0]), (std::vector<qint16>{5, 7, 0, 32755}));
    EXPECT_TRUE(out[1].isNull());
}

namespace {

// With a start of 0 and a range of 4, path positions equal sample indexes: a zone start of 1 with
// a range of 2 covers samples 1 and 2. The threshold is a percentage of the normalised energy.
TransformerSettings lateralWave(int frameCount, double threshold, double zoneStart, double zoneRange)
{
    TransformerSettings s;
    s.lwRemovalActive = true;
    s.frameCount = frameCount;
    s.startPath = 0;
    s.rangePath = 4; // one unit per sample of the four-sample slices below
    s.lwRemovalThreshold = threshold;
    s.lwRemovalZoneStart = zoneStart;
    s.lwRemovalZoneRange = zoneRange;
    return s;
}

} // namespace

TEST(TransformerTest, lateralWaveRemoverEmitsWholeBatches)
{
    LWRemoverTransformer transformer(nullptr, lateralWave(3, 50, 0, 4));
    std::vector<Slice> out;
    // Connected by hand instead of through outputsOf(), because the test has to look at the output
    // between two inputs.
    QObject::connect(&transformer, qOverload<const Slice&>(&AbstractStepQObject::output),
                     [&out](const Slice& s) { out.push_back(s); });
    transformer.input(ownedSlice({1, 1, 1, 1}));
    transformer.input(ownedSlice({1, 1, 1, 1}));
    // Slices are held back until frameCount of them have arrived; the third input then emits all
    // three.
    EXPECT_TRUE(out.empty());
    transformer.input(ownedSlice({1, 1, 1, 1}));
    ASSERT_EQ(out.size(), 3u);
    // Equal energies: nothing is quiet, nothing subtracted.
    EXPECT_EQ(samplesOf(out[2]), (std::vector<qint16>{1, 1, 1, 1}));
    // The batch is cleared once it has been emitted, so the next slice starts a new one.
    EXPECT_TRUE(transformer.isEmpty());
}

TEST(TransformerTest, lateralWaveRemoverSubtractsTheQuietReferenceInsideTheZone)
{
    // Normalised energies 0, 0.51 and 1: only the first slice is quiet at 50 %.
    const std::vector<Slice> in{ownedSlice({100, 100, 100, 100}), ownedSlice({142, 142, 142, 142}),
                                ownedSlice({173, 173, 173, 173})};
    // The squares are 10000, 20164 and 29929, and (20164 - 10000) / (29929 - 10000) = 0.51 lies
    // just above the threshold. The reference is therefore the first slice alone, and 100 is taken
    // off samples 1 and 2 of every slice: 100, 142 and 173 become 0, 42 and 73.
    LWRemoverTransformer transformer(nullptr, lateralWave(3, 50, 1, 2));
    const std::vector<Slice> out = outputsOf(transformer, in);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(samplesOf(out[0]), (std::vector<qint16>{100, 0, 0, 100}));
    EXPECT_EQ(samplesOf(out[1]), (std::vector<qint16>{142, 42, 42, 142}));
    EXPECT_EQ(samplesOf(out[2]), (std::vector<qint16>{173, 73, 73, 173}));

    // A zone of zero length covers no sample, so even the quiet slice comes out unchanged.
    LWRemoverTransformer empty(nullptr, lateralWave(3, 50, 1, 0));
    const std::vector<Slice> untouched = outputsOf(empty, in);
    EXPECT_EQ(samplesOf(untouched[0]), (std::vector<qint16>{100, 100, 100, 100}));
}

TEST(TransformerTest, lateralWaveDifferencesSaturate)
{
    LWRemoverTransformer transformer(nullptr, lateralWave(2, 50, 0, 4));
    const std::vector<Slice> out =
        outputsOf(transformer, {ownedSlice({-30000, 0, 0, 0}), ownedSlice({30000, 30000, 30000, 30000})});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(samplesOf(out[0]), (std::vector<qint16>{0, 0, 0, 0}));
    // The first slice is the quiet reference. 30000 - (-30000) = 60000 does not fit in 16 bits and
    // must stop at 32767 rather than wrap to a negative value.
    EXPECT_EQ(samplesOf(out[1]), (std::vector<qint16>{32767, 30000, 30000, 30000}));
}

TEST(TransformerTest, lateralWaveRemoverOffPassesSlicesOn)
{
    TransformerSettings off = lateralWave(3, 50, 0, 4);
    off.lwRemovalActive = false;
    LWRemoverTransformer transformer(nullptr, off);
    // frameCount is still 3, yet a single slice comes straight out: switched off, the step does
    // not collect batches.
    EXPECT_EQ(outputsOf(transformer, {ownedSlice({1})}).size(), 1u);
}
