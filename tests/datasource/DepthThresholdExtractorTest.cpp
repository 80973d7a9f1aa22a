/*
 * Checks how the depth extractor turns one synthetic frame into a slice cut to a beam's thickness,
 * with thickness statistics over the frame's beams in the payload. beamsWithEchoes builds the
 * frame bytes, withGates the matching settings, and depthSlice runs the extractor and hands back
 * an owned copy of the emitted slice. Settings have to be in place before the frame goes in,
 * through the constructor or setSettings. A refused frame is expected as a null slice, so the
 * signal still fires once for it.
 */
#include "datasource/extractor/DepthThresholdBeamExtractor.h"

#include "datasource/DatasourceTestUtil.h"

#include <gtest/gtest.h>

using namespace zor::datasource;
using zor::test::frameOf;
using zor::test::samplesOf;
using zor::test::TestGroup;

namespace {

constexpr quint32 samplesPerBeam = 400;

// Beams of 400 samples, each with a reference echo (500) and a data echo (1000) where given; -1 leaves it out.
QByteArray beamsWithEchoes(const std::vector<std::pair<int, int>>& echoes)
{
    TestGroup group{quint32(echoes.size()), samplesPerBeam, {}};
    // Sized up front because the loops below write by index; two beams take 800 samples, with beam
    // 1 starting at 400.
    group.samples.assign(echoes.size() * samplesPerBeam, 0);
    for (size_t b = 0; b < echoes.size(); ++b) {
        // The noise stays within 0 to 6, below the thresholds of the gates used on these frames,
        // and repeats every seven samples, so a test can tell that samples came through in place.
        for (quint32 j = 0; j < samplesPerBeam; ++j)
            group.samples[b * samplesPerBeam + j] = qint16(j % 7);
        if (echoes[b].first >= 0)
            group.samples[b * samplesPerBeam + size_t(echoes[b].first)] = 500;
        if (echoes[b].second >= 0)
            group.samples[b * samplesPerBeam + size_t(echoes[b].second)] = 1000;
    }
    // Non-zero encoder values, so a slice that lost them would be noticed.
    return frameOf(group, 3, 4);
}

ExtractorGate depthGate(quint32 start, quint32 end, qint16 threshold)
{
    ExtractorGate g;
    g.enabled = true;
    g.start = start;
    g.end = end;
    g.threshold = threshold;
    g.detection = ExtractorGate::Flank;
    return g;
}

// Reference gate [0, 99] at 400, data gate [100, 399] at 900.
ExtractorSettings withGates(quint32 beams, bool reference)
{
    ExtractorSettings s;
    s.beamCount = beams;
    s.referenceGate = depthGate(0, 99, 400);
    // Set after depthGate, which enables what it builds; a disabled reference gate still carries
    // its range.
    s.referenceGate.enabled = reference;
    s.dataGate = depthGate(100, 399, 900);
    return s;
}

// Feeds one frame and returns the slice emitted for it. The copy takes its own samples inside the
// slot, because the frame's memory can be relied on only while the signal is being emitted.
Slice depthSlice(DepthThresholdBeamExtractor& extractor, const QByteArray& bytes)
{
    std::vector<Slice> out;
    const QMetaObject::Connection connection =
        QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output), [&out](const Slice& s) {
            Slice kept = s;
            kept.ownSamples();
            out.push_back(kept);
        });
    extractor.input(zor::hcl::FrameData(bytes));
    // The lambda refers to the local vector, so the connection must end before this function
    // returns; one test runs the same extractor twice.
    QObject::disconnect(connection);
    // This check does not stop the test, so the line after it still has to cope with an empty
    // list.
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? Slice() : out.front();
}

} // namespace

TEST(DepthThresholdExtractorTest, withoutAReferenceGateTheThicknessIsTheDataEcho)
{
    ExtractorSettings s = withGates(1, false);
    s.dataGate = depthGate(0, 399, 900);
    s.dataGate.detection = ExtractorGate::Peak;
    DepthThresholdBeamExtractor extractor(nullptr, s);
    const QByteArray bytes = beamsWithEchoes({{-1, 120}});
    const Slice slice = depthSlice(extractor, bytes);
    const SliceData& r = slice.payload();
    // Without a reference gate the depth counts from sample 0: 120 - 0 = 120.
    EXPECT_EQ(r.thickness, 120);
    EXPECT_EQ(r.thicknessStart, 0);
    EXPECT_FALSE(r.noThickness);
    EXPECT_EQ(r.samplesPerBeam, 400);
    EXPECT_EQ(slice.scanEncoder(), 3);
    const std::vector<qint16> samples = samplesOf(slice);
    ASSERT_EQ(samples.size(), 400u);
    // Samples before the echo come through as they were. From the echo on, the slice keeps its
    // full length of 400 but holds 32755.
    for (int j = 0; j < 120; ++j)
        ASSERT_EQ(samples[j], j % 7) << j;
    for (int j = 120; j < 400; ++j)
        ASSERT_EQ(samples[j], 32755) << j;
}

TEST(DepthThresholdExtractorTest, depthModeWritesTheThicknessAsALevel)
{
    ExtractorSettings s = withGates(1, true);
    s.depthMode = true;
    DepthThresholdBeamExtractor extractor(nullptr, s);
    // The echoes are 150 - 50 = 100 samples apart, so the first 100 samples hold the level 4094 in
    // place of echo data and the other 300 hold 32755.
    const std::vector<qint16> samples = samplesOf(depthSlice(extractor, beamsWithEchoes({{50, 150}})));
    EXPECT_EQ(std::count(samples.begin(), samples.begin() + 100, qint16(4094)), 100);
    EXPECT_EQ(std::count(samples.begin() + 100, samples.end(), qint16(32755)), 300);
}

TEST(DepthThresholdExtractorTest, statisticsComeFromEveryBeamWithBothEchoes)
{
    ExtractorSettings s = withGates(4, true);
    s.beamIndex = 1;
    DepthThresholdBeamExtractor extractor(nullptr, s);
    // The depths are 190, 100 and 270; the fourth beam has no data echo and is not counted.
    // beamIndex picks the beam for thickness and samples, while minimum, maximum and mean span the
    // frame.
    const Slice slice = depthSlice(extractor, beamsWithEchoes({{10, 200}, {20, 120}, {30, 300}, {40, -1}}));
    const SliceData& r = slice.payload();
    EXPECT_EQ(r.thickness, 100);
    EXPECT_EQ(r.thicknessStart, 20);
    EXPECT_EQ(r.minThickness, 100);
    EXPECT_EQ(r.maxThickness, 270);
    // Integer division: 560 / 3 gives 186.
    EXPECT_EQ(r.meanThickness, (190 + 100 + 270) / 3);
    EXPECT_EQ(slice.at(0), 500); // the slice begins at the reference echo
}

TEST(DepthThresholdExtractorTest, aMissedReferenceFillsTheSliceWithNoDataButKeepsTheStatistics)
{
    ExtractorSettings s = withGates(3, true);
    DepthThresholdBeamExtractor extractor(nullptr, s);
    // Beam 0 is the selected one and lacks the reference echo. Beams 1 and 2 still count, with
    // depths of 100 and 300.
    const Slice slice = depthSlice(extractor, beamsWithEchoes({{-1, 200}, {20, 120}, {30, 330}}));
    const SliceData& r = slice.payload();
    EXPECT_TRUE(r.noThickness);
    EXPECT_EQ(r.thickness, 0);
    EXPECT_EQ(r.minThickness, 100);
    EXPECT_EQ(r.maxThickness, 300);
    EXPECT_EQ(r.meanThickness, 200);
    const std::vector<qint16> samples = samplesOf(slice);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), qint16(32755)), 400);
}

TEST(DepthThresholdExtractorTest, noCountedBeamGivesZeroStatistics)
{
    DepthThresholdBeamExtractor extractor(nullptr, withGates(2, true));
    // Reference echoes alone count no beam, so the minimum must not keep a start value and the
    // mean must not divide by zero.
    const SliceData r = depthSlice(extractor, beamsWithEchoes({{20, -1}, {30, -1}})).payload();
    EXPECT_TRUE(r.noThickness);
    EXPECT_EQ(r.minThickness, 0);
    EXPECT_EQ(r.maxThickness, 0);
    EXPECT_EQ(r.meanThickness, 0);
}

TEST(DepthThresholdExtractorTest, aBeamWhoseDataEchoComesFirstIsLeftOutOfTheStatistics)
{
    // Both gates cover the whole beam: a negative reference echo, a positive data echo; on the second beam the
    // data echo comes first.
    TestGroup group{2, samplesPerBeam, std::vector<qint16>(2 * samplesPerBeam, 0)};
    group.samples[10] = -500;
    group.samples[60] = 1000;
    group.samples[samplesPerBeam + 80] = -500;
    group.samples[samplesPerBeam + 30] = 1000;
    ExtractorSettings s = withGates(2, true);
    // The sign of the threshold separates the echoes, so both gates can span the same samples.
    // Beam 0 gives 60 - 10 = 50; beam 1 would give 30 - 80 = -50.
    s.referenceGate = depthGate(0, 399, -400);
    s.dataGate = depthGate(0, 399, 900);
    DepthThresholdBeamExtractor extractor(nullptr, s);
    const SliceData r = depthSlice(extractor, frameOf(group)).payload();
    EXPECT_EQ(r.thickness, 50);
    EXPECT_EQ(r.minThickness, 50);
    EXPECT_EQ(r.maxThickness, 50);
    EXPECT_EQ(r.meanThickness, 50);

    // The selected beam refuses that case.
    s.beamIndex = 1;
    extractor.setSettings(s);
    EXPECT_TRUE(depthSlice(extractor, frameOf(group)).isNull());
}

TEST(DepthThresholdExtractorTest, aDataGateEndingAtZeroEmitsTheBeamUnchanged)
{
    ExtractorSettings s = withGates(1, false);
    // The start stays at 100, so the end lies before it. The echo at 120 must survive in the
    // output.
    s.dataGate.end = 0;
    DepthThresholdBeamExtractor extractor(nullptr, s);
    const QByteArray bytes = beamsWithEchoes({{-1, 120}});
    const Slice slice = depthSlice(extractor, bytes);
    ASSERT_EQ(slice.count(), 400u);
    EXPECT_EQ(slice.at(120), 1000);
    EXPECT_TRUE(slice.payload().noThickness);
}

TEST(DepthThresholdExtractorTest, refusesWhatTheBeamCannotHold)
{
    struct Case
    {
        const char* what;
        ExtractorSettings settings;
        QByteArray frame;
    };
    ExtractorSettings longSync = withGates(1, false);
    // An end of 401 exceeds the beam's 400 samples; the reference gate below does the same.
    longSync.syncGate = depthGate(0, 401, 400);
    ExtractorSettings longReference = withGates(1, true);
    longReference.referenceGate.end = 401;
    ExtractorSettings beyond = withGates(1, false);
    beyond.beamIndex = 1;
    const Case cases[] = {
        {"sync gate beyond the beam", longSync, beamsWithEchoes({{10, 120}})},
        {"reference gate beyond the beam", longReference, beamsWithEchoes({{10, 120}})},
        {"no such beam", beyond, beamsWithEchoes({{10, 120}})},
        {"no samples per beam", withGates(1, false), frameOf(TestGroup{1, 0, {}})},
        {"no frame", withGates(1, false), QByteArray()},
    };
    for (const Case& c : cases) {
        // A new extractor for each case keeps one refusal from affecting the next. Since
        // depthSlice expects one emission, a refusal must answer with a null slice and not stay
        // silent.
        DepthThresholdBeamExtractor extractor(nullptr, c.settings);
        EXPECT_TRUE(depthSlice(extractor, c.frame).isNull()) << c.what;
    }
}

TEST(DepthThresholdExtractorTest, theGatesOfABeamStartAtItsInterface)
{
    // Interface echo (500) at 40 on the selected beam; none on the other, whose interface is the sync gate's end.
    ExtractorSettings s = withGates(2, false);
    s.syncGate = depthGate(0, 50, 400);
    s.dataGate = depthGate(10, 300, 900);
    DepthThresholdBeamExtractor extractor(nullptr, s);
    // Beam 0: the data gate covers 50 to 340 and the depth is 200 - 40 = 160. Beam 1: the
    // interface is 50, so the depth is 150 - 50 = 100.
    const SliceData r = depthSlice(extractor, beamsWithEchoes({{40, 200}, {-1, 150}})).payload();
    EXPECT_EQ(r.thickness, 160);
    EXPECT_EQ(r.minThickness, 100);
    EXPECT_EQ(r.maxThickness, 160);
}
