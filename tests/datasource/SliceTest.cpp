/*
 * Checks how a slice holds its samples and how samples are searched. A slice views memory that
 * belongs to someone else or owns its samples; copies share until one is written, and the writer
 * then gets samples of its own. The searches for a peak or a flank are first checked with small
 * slices and then compared with plain one-by-one versions, referencePeak and referenceFlank, in
 * both widths of SampleSearch. A search gives an index without the offset, or -1.
 */
#include "datasource/slice/Slice.h"

#include "datasource/slice/SampleSearch.h"

#include "datasource/DatasourceTestUtil.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

using zor::datasource::SampleSearch;
using zor::datasource::Slice;
using zor::test::ownedSlice;
using zor::test::samplesOf;

TEST(SliceTest, newPayloadHasNoThicknessAndEmptyVectors)
{
    const Slice slice = Slice::owning(3);
    EXPECT_TRUE(slice.payload().noThickness);
    EXPECT_EQ(slice.payload().thickness, 0);
    EXPECT_TRUE(slice.payload().sourceBuckets.isEmpty());
    EXPECT_TRUE(Slice().payload().noThickness);
    // A default slice has a payload that can be read and no samples, so payload() needs no null
    // check first.
    EXPECT_EQ(Slice().count(), 0u);
}

TEST(SliceTest, writingACopyDetachesItIntoABufferOfItsOwn)
{
    const std::vector<qint16> frame{1, 2, 3};
    const Slice view(frame.data(), 3, 7, 8);
    EXPECT_FALSE(view.ownsSamples());
    Slice copy = view;
    // The write goes to samples of the copy's own: the view still points at `frame`, while the
    // copy keeps the encoders 7 and 8.
    copy.setSample(1, 99);
    EXPECT_EQ(samplesOf(view), (std::vector<qint16>{1, 2, 3}));
    EXPECT_EQ(view.samples(), frame.data());
    EXPECT_TRUE(copy.ownsSamples());
    EXPECT_EQ(samplesOf(copy), (std::vector<qint16>{1, 99, 3}));
    EXPECT_EQ(copy.scanEncoder(), 7);
    EXPECT_EQ(copy.indexEncoder(), 8);

    Slice owned = ownedSlice({5, 6});
    Slice shared = owned;
    // The value comes first and the index second. The vector grows up to the index and fills the
    // gap with zeros, so writing 4 at index 1 gives {0, 4}. The list of `owned` stays empty, as
    // the payload is detached too.
    shared.setSourceBucket(4, 1);
    EXPECT_EQ(samplesOf(owned), (std::vector<qint16>{5, 6}));
    EXPECT_TRUE(owned.payload().sourceBuckets.isEmpty());
    EXPECT_EQ(shared.payload().sourceBuckets, (QVector<qint32>{0, 4}));
}

TEST(SliceTest, anUnsharedViewIsCopiedBeforeItIsWritten)
{
    std::vector<qint16> frame{1, 2, 3};
    Slice view(frame.data(), 3);
    // No other slice shares this payload, yet writing in place would change the caller's memory,
    // which may be a mapped frame.
    view.setSample(0, 50);
    EXPECT_EQ(frame[0], 1);
    EXPECT_EQ(view.at(0), 50);
}

// Short runs (one value per beam) keep their samples inside the payload, longer ones in a buffer: both sides of
// that limit own, copy and detach alike.
TEST(SliceTest, payloadsOfEveryLengthOwnCopyAndDetachTheirSamples)
{
    // 31, 32 and 33 lie next to each other so that a limit there is crossed by single steps; 1 and
    // 2 make the first, middle and last sample fall together.
    for (const quint32 count : {1u, 2u, 31u, 32u, 33u, 64u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<qint16> values(count);
        for (quint32 i = 0; i < count; ++i)
            values[i] = qint16(i * 7 - 300);

        const Slice filled = Slice::owning(count, -5);
        EXPECT_EQ(samplesOf(filled), std::vector<qint16>(count, -5));
        EXPECT_TRUE(filled.ownsSamples());

        const Slice view(values.data(), count);
        Slice owned = view;
        owned.ownSamples();
        EXPECT_TRUE(owned.ownsSamples());
        EXPECT_NE(owned.samples(), values.data());
        EXPECT_EQ(samplesOf(owned), values);

        Slice copy = owned;
        // With one sample both writes hit index 0 and the second one stays. The expected vector
        // below is written in the same order, last sample first, for that reason.
        copy.setSample(count - 1, 12345);
        copy.setSample(0, -12345);
        EXPECT_NE(copy.samples(), owned.samples());
        EXPECT_EQ(samplesOf(owned), values);
        std::vector<qint16> written = values;
        written.back() = 12345;
        written.front() = -12345;
        EXPECT_EQ(samplesOf(copy), written);

        // A copy of a copy starts from the written samples, and an owned payload written again keeps its own.
        Slice again = copy;
        again.mutableSamples()[count / 2] = 1;
        std::vector<qint16> twice = written;
        twice[count / 2] = 1;
        EXPECT_EQ(samplesOf(again), twice);
        EXPECT_EQ(samplesOf(copy), written);
        // `again` detached from `copy` at its first write. Nobody shares its samples now, so a
        // further write must stay in place and the pointer must not change.
        const auto* before = again.samples();
        again.setSample(0, 2);
        EXPECT_EQ(again.samples(), before);

        // Re-owning a view that was written keeps the written samples and leaves the viewed ones alone.
        Slice rewritten(values.data(), count);
        rewritten.setSample(0, 77);
        EXPECT_EQ(rewritten.at(0), 77);
        EXPECT_EQ(values[0], qint16(-300));
    }
}

TEST(SliceTest, peakIndexFindsTheFirstOfEqualMaximaReachingTheThreshold)
{
    const Slice slice = ownedSlice({0, 10, 7, 30, 30, 2});
    EXPECT_EQ(slice.peakIndex(2, 5, 20), 3);
    EXPECT_EQ(slice.peakIndex(2, 5, 40), -1);
    // The offset moves the window and is taken off the result: the first 30 stands at 3, which
    // gives 3 - 1 = 2.
    EXPECT_EQ(slice.peakIndex(2, 3, 20, 1), 2); // window [3, 4], minus the offset
    const Slice negative = ownedSlice({0, -10, -30, -30, 5});
    // A negative threshold turns the search round: it looks for the least sample and wants it at
    // or below the threshold. The absolute form compares magnitudes, so -30 reaches 20 but not 31.
    EXPECT_EQ(negative.peakIndex(0, 4, -20), 2);
    EXPECT_EQ(negative.peakIndex(true, 0, 4, 20, 0), 2);
    EXPECT_EQ(negative.peakIndex(true, 0, 4, 31, 0), -1);
}

TEST(SliceTest, flankIndexFindsTheFirstCrossing)
{
    const Slice slice = ownedSlice({0, -50, -150, -200});
    // The threshold's sign gives the direction: -100 asks for the first sample at or below it,
    // which is -150 at index 2, since -50 doesn't reach it.
    EXPECT_EQ(slice.flankIndex(0, 3, -100), 2);
    EXPECT_EQ(slice.flankIndex(true, 0, 3, 100, 0), 2);
    EXPECT_EQ(ownedSlice({0, 5, 40, 60}).flankIndex(0, 3, 30), 2);
    EXPECT_EQ(ownedSlice({0, 5, 10}).flankIndex(0, 2, 30), -1);
}

// The last index is inclusive, so with four samples a window up to 4 reaches one past the end. The
// signed maximum and the falling flank give -1 for it. The minimum, the rising flank and both
// absolute searches cut it to 3 and search on. A window up to 5 is refused in the other searches
// tried here as well.
TEST(SliceTest, maximumAndFallingFlankRefuseAWindowEndingAtTheCount)
{
    const Slice slice = ownedSlice({0, -50, 60, -200});
    EXPECT_EQ(slice.peakIndex(0, 4, 10), -1);
    EXPECT_EQ(slice.flankIndex(0, 4, -100), -1);
    EXPECT_EQ(slice.peakIndex(0, 4, -100), 3);
    EXPECT_EQ(slice.peakIndex(true, 0, 4, 10, 0), 3);
    EXPECT_EQ(slice.flankIndex(0, 4, 10), 2);
    EXPECT_EQ(slice.flankIndex(true, 0, 4, 10, 0), 1);
    EXPECT_EQ(slice.peakIndex(true, 0, 5, 10, 0), -1);
    EXPECT_EQ(slice.flankIndex(0, 5, 10), -1);
    EXPECT_EQ(slice.peakIndex(3, 2, 0), -1);
    EXPECT_EQ(Slice().peakIndex(0, 0, 0), -1);
}

TEST(SliceTest, lastValidIndexSkipsTrailingCodes)
{
    EXPECT_EQ(ownedSlice({10, 20, 32755}).lastValidIndex(), 1);
    // Nothing but codes gives -1, while a slice without samples gives 0, so a result of 0 doesn't
    // prove that there is a sample: look at the count first.
    EXPECT_EQ(ownedSlice({32755, 32754}).lastValidIndex(), -1);
    EXPECT_EQ(Slice().lastValidIndex(), 0);
}

TEST(SliceTest, thresholdCopiesKeepOnlyTheSamplesOnTheirSide)
{
    const Slice source = ownedSlice({-5, 3, 8, -9}, 4, 5);
    const Slice above = Slice::keepAtOrAbove(source, 3);
    // The threshold itself is kept, and samples on the other side become 0 instead of being
    // removed, so the positions stay. The encoders are not taken over: the source's 4 reads as 0
    // here.
    EXPECT_EQ(samplesOf(above), (std::vector<qint16>{0, 3, 8, 0}));
    EXPECT_EQ(above.scanEncoder(), 0);
    EXPECT_EQ(samplesOf(Slice::keepAtOrBelow(source, -5)), (std::vector<qint16>{-5, 0, 0, -9}));
    EXPECT_TRUE(Slice::keepAtOrAbove(Slice(), 0).isNull());
}

TEST(SliceTest, aFrameSliceViewsTheFirstGroup)
{
    const QByteArray bytes = zor::test::frameOf(zor::test::TestGroup{2, 3, {1, 2, 3, 4, 5, 6}});
    const zor::hcl::FrameData frame(bytes);
    // The samples of both beams come as one run. The encoders are those passed in, not the
    // frame's, and the bytes have to outlive the slice because it views them.
    const Slice slice(frame, 11, 12);
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(slice.ownsSamples());
    EXPECT_EQ(slice.scanEncoder(), 11);
    EXPECT_TRUE(Slice(zor::hcl::FrameData(bytes.left(bytes.size() - 1)), 0, 0).isNull());
}

namespace {

// The searches as the definitions state them, one sample at a time.
int referencePeak(const std::vector<qint16>& s, bool absolute, qint64 first, qint64 last, qint16 threshold,
                  qint64 offset)
{
    first += offset;
    last += offset;
    const qint64 n = qint64(s.size());
    // A threshold of 0 counts as positive, so it too asks for the maximum and refuses a window
    // ending at the count.
    const bool signedMaximum = !absolute && threshold >= 0;
    if (n == 0 || last < first || (signedMaximum ? last >= n : last > n))
        return -1;
    // Comes after the refusals: a window that reaches the count, where that is allowed, is cut to
    // the last sample, and one that starts below 0 after a negative offset begins at 0.
    const qint64 from = qBound(qint64(0), first, n - 1);
    const qint64 to = qBound(qint64(0), last, n - 1);
    qint64 at = -1;
    if (absolute) {
        int best = 0;
        // If no sample has a magnitude above 0, the window's first index stands. With a threshold
        // of 0 a window of zeros thus gives its start and not -1.
        at = from;
        // -32768 is passed over: its magnitude, 32768, has no place in 16 bits. The strict
        // comparison keeps the first of equal magnitudes.
        for (qint64 i = from; i <= to; ++i)
            if (s[i] != -32768 && std::abs(int(s[i])) > best) {
                best = std::abs(int(s[i]));
                at = i;
            }
        return best >= std::abs(int(threshold)) ? int(at - offset) : -1;
    }
    // A sample has to beat this start value to count. In a search for the maximum, a window
    // holding nothing above -32752 leaves `at` at -1, and so finds nothing.
    int best = threshold < 0 ? 32752 : -32752;
    for (qint64 i = from; i <= to; ++i)
        if (threshold < 0 ? s[i] < best : s[i] > best) {
            best = s[i];
            at = i;
        }
    if (at < 0 || (threshold < 0 ? best > threshold : best < threshold))
        return -1;
    return int(at - offset);
}

// The first sample that reaches the threshold wins, however high the later ones are. Unlike the
// absolute peak, the absolute flank does take -32768: widened to int, its magnitude is 32768 and
// reaches any threshold.
int referenceFlank(const std::vector<qint16>& s, bool absolute, qint64 first, qint64 last, qint16 threshold,
                   qint64 offset)
{
    first += offset;
    last += offset;
    const qint64 n = qint64(s.size());
    // The opposite side from the peak search: here it is the negative threshold that refuses a
    // window ending at the count.
    const bool falling = !absolute && threshold < 0;
    if (n == 0 || last < first || (falling ? last >= n : last > n))
        return -1;
    const qint64 from = qBound(qint64(0), first, n - 1);
    const qint64 to = qBound(qint64(0), last, n - 1);
    for (qint64 i = from; i <= to; ++i) {
        const bool passes = absolute ? std::abs(int(s[i])) >= std::abs(int(threshold))
                                     : (threshold < 0 ? s[i] <= threshold : s[i] >= threshold);
        if (passes)
            return int(i - offset);
    }
    return -1;
}

} // namespace

// Both ways through the searches: sixteen samples at a time where the processor has them, and the eight-sample
// path of the others, which the same machine runs when told to.
class SearchWidthTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The width is one setting for the whole process. It is saved before the switch is tried,
        // since TearDown also runs after a skip and would otherwise restore a value that was not
        // read.
        m_was = SampleSearch::wideSearch();
        if (!SampleSearch::setWideSearch(GetParam()))
            GTEST_SKIP() << "this processor has no wide search";
    }
    void TearDown() override { SampleSearch::setWideSearch(m_was); }

private:
    bool m_was = false;
};

// Names the two runs in the test output, where they would otherwise be numbered.
INSTANTIATE_TEST_SUITE_P(Widths, SearchWidthTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "wide" : "narrow"; });

namespace {

// Ties, extremes and the codes, the sample values drawn from a fixed sequence.
std::vector<qint16> mixedSamples(size_t count, quint32 seed)
{
    std::vector<qint16> samples(count);
    quint32 state = seed;
    const qint16 specials[] = {-32768, -32752, 32752, 32755, 0, 1, -1};
    for (size_t i = 0; i < samples.size(); ++i) {
        // The multiplication wraps at 32 bits on purpose, which makes the sequence the same on
        // each machine.
        state = state * 1103515245u + 12345u;
        // The top four bits are zero for about one state in sixteen, and that one draws a special
        // value. The others give -1000 to 1000; the unsigned subtraction wraps below zero, and the
        // cast to 16 bits brings the negative number back.
        samples[i] = (state >> 28) == 0 ? specials[(state >> 16) % 7] : qint16((state >> 16) % 2001 - 1000);
    }
    return samples;
}

} // namespace

TEST_P(SearchWidthTest, searchesOverLongWindowsAgreeWithTheirDefinitions)
{
    // Windows long enough for the blockwise scans, ending on each side of their block borders, and their tails.
    const std::vector<qint16> samples = mixedSamples(203, 12345);
    const Slice slice = ownedSlice(samples);
    int checked = 0;
    for (quint32 first : {0u, 3u, 17u, 64u, 150u})
        for (quint32 length : {0u, 5u, 8u, 15u, 16u, 31u, 33u, 47u, 63u, 64u, 120u, 300u})
            for (qint16 threshold :
                 {qint16(0), qint16(500), qint16(990), qint16(-500), qint16(-990), qint16(32752), qint16(-32768)})
                for (quint32 offset : {0u, 2u, 9u})
                    for (bool absolute : {false, true}) {
                        const quint32 last = first + length;
                        ASSERT_EQ(slice.peakIndex(absolute, first, last, threshold, offset),
                                  referencePeak(samples, absolute, first, last, threshold, offset))
                            << first << " " << last << " " << threshold << " " << offset << " " << absolute;
                        ASSERT_EQ(slice.flankIndex(absolute, first, last, threshold, offset),
                                  referenceFlank(samples, absolute, first, last, threshold, offset))
                            << first << " " << last << " " << threshold << " " << offset << " " << absolute;
                        ++checked;
                    }
    // The loops make 5 * 12 * 7 * 3 * 2 = 2520 combinations; this guards against a list being
    // emptied unnoticed.
    EXPECT_GT(checked, 1000);
}

TEST_P(SearchWidthTest, theFirstOfEqualPeaksWinsOnEitherSideOfABlockBorder)
{
    struct Case
    {
        qint16 value;
        bool absolute;
        qint16 threshold;
    };
    // The greatest sample, the least one and the greatest magnitude.
    const Case kinds[] = {{700, false, 100}, {-700, false, -100}, {-700, true, 100}};
    // 15 and 16 lie on the two sides of a sixteen-sample border, 7 and 8 on those of an
    // eight-sample one. 16 and 48 have the same place in different blocks, 40 and 41 share a
    // block, and 199 lies behind the last whole block of sixteen. A search that remembers the
    // greatest value has to keep the earlier index in each of these.
    const std::pair<int, int> places[] = {{15, 16}, {31, 32}, {16, 48}, {7, 8}, {0, 199}, {40, 41}, {63, 64}};
    for (const Case& kind : kinds)
        for (const auto& [earlier, later] : places) {
            std::vector<qint16> samples(203, 3);
            samples[size_t(earlier)] = kind.value;
            samples[size_t(later)] = kind.value;
            EXPECT_EQ(ownedSlice(samples).peakIndex(kind.absolute, 0, 202, kind.threshold, 0), earlier)
                << kind.value << " at " << earlier << " and " << later;
        }
}

TEST_P(SearchWidthTest, searchingManyBeamsGivesEachBeamItsOwnSearch)
{
    // Seven beams of 203 samples one behind the other, starting at an odd address as in a mapped frame.
    constexpr quint32 count = 203;
    constexpr quint32 beams = 7;
    const std::vector<qint16> values = mixedSamples(size_t(count) * beams, 777);
    // One spare byte in front moves the run to an odd address; memcpy then writes there without
    // needing an alignment.
    QByteArray bytes(int(values.size() * sizeof(qint16)) + 1, '\0');
    std::memcpy(bytes.data() + 1, values.data(), values.size() * sizeof(qint16));
    const auto* run = reinterpret_cast<const zor::hcl::Bucket*>(bytes.constData() + 1);
    // No offsets, fewer than the seven beams, and more than there are beams. A beam without an
    // entry is searched unmoved, and the surplus entries are left alone.
    const std::vector<std::vector<qint32>> offsetLists = {{}, {5}, {0, 3, -4, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    struct Gate
    {
        bool peak;
        bool absolute;
        qint64 first;
        qint64 last;
        qint16 threshold;
    };
    // The offsets decide some of these gates. The maximum over 150 to 203 is refused for an
    // unmoved beam of 203 samples, but the offset -4 makes it 146 to 199, which is searched. The
    // rising flank over the same window is allowed unmoved and refused when moved by 5.
    const Gate gates[] = {{true, false, 10, 150, 500},
                          {true, false, 0, 202, -500},
                          {true, true, 40, 80, 900},
                          {false, false, 0, 64, 950},
                          {false, false, 3, 202, -950},
                          {false, true, 20, 190, 990},
                          {true, false, 190, 210, 0},
                          {false, false, 150, 203, 10},
                          {true, true, 5, 2, 0},
                          // Windows ending at the count, which the signed maximum and the falling flank refuse.
                          {true, false, 150, 203, 10},
                          {false, false, 150, 203, -10},
                          {true, true, 150, 203, 10}};
    for (const Gate& g : gates)
        for (const std::vector<qint32>& offsets : offsetLists) {
            // -7 is no result these gates can give, so a beam that searchBeams leaves out shows
            // up.
            std::vector<qint32> positions(beams, -7);
            SampleSearch::searchBeams(run, count, beams, g.peak, g.absolute, g.first, g.last, g.threshold,
                                      offsets.data(), qint32(offsets.size()), positions.data());
            for (quint32 b = 0; b < beams; ++b) {
                const qint64 offset = b < offsets.size() ? offsets[b] : 0;
                const std::vector<qint16> beam(values.begin() + b * count, values.begin() + (b + 1) * count);
                const int expected = g.peak ? referencePeak(beam, g.absolute, g.first, g.last, g.threshold, offset)
                                            : referenceFlank(beam, g.absolute, g.first, g.last, g.threshold, offset);
                EXPECT_EQ(positions[b], expected) << (g.peak ? "peak " : "flank ") << g.first << ".." << g.last
                                                  << " at " << g.threshold << ", beam " << b << " moved " << offset;
            }
        }
}

// Frames of a data file are mapped at any byte offset: the searches read a run that starts at an odd address (the
// sanitizer build checks every load).
TEST_P(SearchWidthTest, searchesARunOfSamplesAtAnOddAddressLikeAnAlignedOne)
{
    const qint16 values[] = {1, -3, 7, 40, 12, -50, 40, 2, 9, 30, 31, 4, 0, -1, 60, 5, 3, 2, 1};
    const quint32 count = quint32(std::size(values));
    // One byte in front makes the address odd, and one is left behind the samples.
    QByteArray bytes(int(sizeof values) + 2, '\0');
    std::memcpy(bytes.data() + 1, values, sizeof values);
    const auto* odd = reinterpret_cast<const zor::hcl::Bucket*>(bytes.constData() + 1);
    struct Case
    {
        bool absolute;
        qint64 first;
        qint64 last;
        qint16 threshold;
        int peak;
        int flank;
    };
    // 60 at 14 is the peak of the whole run, but its first flank is the 40 at 3. Up to 12 the 40
    // at 3 wins over the equal one at 6. By magnitude, and with a negative threshold, it is the
    // -50 at 5. Nothing from 8 to 12 reaches 100.
    const Case cases[] = {
        {false, 0, 18, 20, 14, 3}, {false, 0, 12, 20, 3, 3},    {true, 0, 12, 45, 5, 5},
        {false, 0, 18, -20, 5, 5}, {false, 8, 12, 100, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " at " << c.threshold);
        EXPECT_EQ(SampleSearch::peakIndex(odd, count, c.absolute, c.first, c.last, c.threshold, 0), c.peak);
        // The same search on the array itself, so an error tied to the odd address shows as a
        // difference.
        EXPECT_EQ(SampleSearch::peakIndex(odd, count, c.absolute, c.first, c.last, c.threshold, 0),
                  SampleSearch::peakIndex(values, count, c.absolute, c.first, c.last, c.threshold, 0));
        EXPECT_EQ(SampleSearch::flankIndex(odd, count, c.absolute, c.first, c.last, c.threshold, 0), c.flank);
    }
}
