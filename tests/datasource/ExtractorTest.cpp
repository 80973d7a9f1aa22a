/*
 * Feeds hand-built frames through the extractors and checks the slices they emit. frameOf turns
 * groups of beams into frame bytes, expecting and syncGate build the settings, and extractedSlice
 * pushes the bytes in and catches the slice that comes out. A frame, group or beam that can't be
 * used still gives one slice, a null one, so the tests look at isNull and not for a missing
 * emission. The last tests call the gate detection, the threshold conversion and the settings
 * check directly.
 */
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/ScanExtractor.h"

#include "datasource/DatasourceTestUtil.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace zor::datasource;
using zor::test::frameOf;
using zor::test::samplesOf;
using zor::test::TestGroup;

namespace {

// The one slice an extractor emits for a frame, with its own copy of the samples.
Slice extractedSlice(Extractor& extractor, const QByteArray& bytes)
{
    std::vector<Slice> out;
    const QMetaObject::Connection connection =
        QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output), [&out](const Slice& s) {
            // The emitted slice may view the frame's bytes, so the kept one takes its own samples
            // before the frame goes.
            Slice kept = s;
            kept.ownSamples();
            out.push_back(kept);
        });
    extractor.input(zor::hcl::FrameData(bytes));
    // The lambda writes to the local `out`, so it must be gone before this returns: tests call
    // this several times on one extractor.
    QObject::disconnect(connection);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? Slice() : out.front();
}

// dataSize counts the samples of the whole group, beams times samples per beam: two beams of three
// samples make 6. The beam extractor is given the group's size too, not that of its one beam.
ExtractorSettings expecting(quint32 beams, quint32 dataSize)
{
    ExtractorSettings s;
    s.beamCount = beams;
    s.dataSize = dataSize;
    return s;
}

// Two beams of eight samples with an interface echo at 3.
const TestGroup echoAtThree{2, 8, {0, 0, 0, 50, 9, 8, 7, 6, 0, 0, 0, 60, 1, 2, 3, 4}};

ExtractorGate syncGate(quint32 start, quint32 end, quint32 reference, qint16 threshold)
{
    ExtractorGate g;
    g.enabled = true;
    g.start = start;
    g.end = end;
    g.reference = reference;
    g.threshold = threshold;
    g.detection = ExtractorGate::Flank;
    return g;
}

} // namespace

TEST(ExtractorTest, scanExtractorTakesTheWantedGroupWithTheFirstGroupsEncoders)
{
    QByteArray bytes = frameOf({TestGroup{1, 2, {1, 2}, 0}, TestGroup{2, 2, {5, 6, 7, 8}, 1}}, 10, 20);
    const int second = int(zor::hcl::ScanHeader::blockSize(1, 2, 0));
    // Puts 99 into the second group's block, whose start is the size of the first block. The
    // groups then differ there, and the 10 and 20 expected below have to come from the first group
    // although the samples come from the second.
    qToLittleEndian<qint32>(99, bytes.data() + second + 8);
    ExtractorSettings s = expecting(2, 4);
    s.groupIndex = 1;
    ScanExtractor extractor(nullptr, s);
    const Slice slice = extractedSlice(extractor, bytes);
    EXPECT_EQ(samplesOf(slice), (std::vector<qint16>{5, 6, 7, 8}));
    EXPECT_EQ(slice.scanEncoder(), 10);
    EXPECT_EQ(slice.indexEncoder(), 20);

    // Two groups have the indices 0 and 1, so 2 is the first index past them.
    s.groupIndex = 2;
    extractor.setSettings(s);
    EXPECT_TRUE(extractedSlice(extractor, bytes).isNull());
}

TEST(ExtractorTest, scanExtractorCutsALargerGroupAndRefusesASmallerOne)
{
    const QByteArray bytes = frameOf(TestGroup{2, 3, {1, 2, 3, 4, 5, 6}});
    struct Case
    {
        quint32 dataSize;
        std::vector<qint16> samples;
    };
    // The cut is made in the run of samples, not per beam: 4 of the 6 keeps all of beam 0 (1, 2,
    // 3) and the first sample of beam 1. With 7 wanted and 6 there the slice is null, which reads
    // as an empty vector.
    for (const Case& c : {Case{4, {1, 2, 3, 4}}, Case{6, {1, 2, 3, 4, 5, 6}}, Case{7, {}}}) {
        ScanExtractor extractor(nullptr, expecting(2, c.dataSize));
        EXPECT_EQ(samplesOf(extractedSlice(extractor, bytes)), c.samples) << c.dataSize;
    }
}

TEST(ExtractorTest, slicesViewTheFrameUnlessAskedToCopy)
{
    const QByteArray bytes = frameOf(TestGroup{2, 3, {1, 2, 3, 4, 5, 6}});
    // Starts as the opposite of what the first round expects, and the first round leaves false for
    // the second, so in both rounds the lambda has to run for the check to pass.
    bool owned = true;
    ExtractorSettings s = expecting(2, 6);
    for (bool copy : {false, true}) {
        s.copySamples = copy;
        ScanExtractor extractor(nullptr, s);
        // Asks during the emission itself; extractedSlice would take a copy of the samples and
        // hide the difference.
        QObject::connect(&extractor, qOverload<const Slice&>(&AbstractStepQObject::output),
                         [&owned](const Slice& slice) { owned = slice.ownsSamples(); });
        extractor.input(zor::hcl::FrameData(bytes));
        EXPECT_EQ(owned, copy);
    }
}

TEST(ExtractorTest, aGroupNotWhollyInsideTheFrameGivesANullSlice)
{
    const QByteArray whole = frameOf({TestGroup{1, 4, {1, 2, 3, 4}, 0}, TestGroup{2, 4, {5, 6, 7, 8}, 1}});
    ExtractorSettings s = expecting(2, 8);
    s.groupIndex = 1;
    // Losing one byte is enough. The beam extractor wants beam 0 of the group and refuses as well,
    // so the whole group has to be inside the frame, not just the wanted beam.
    for (int cut : {1, 8, 300, int(zor::hcl::ScanHeader::blockSize(1, 4, 0)) + 10}) {
        ScanExtractor scan(nullptr, s);
        EXPECT_TRUE(extractedSlice(scan, whole.left(whole.size() - cut)).isNull()) << cut;
        BeamExtractor beam(nullptr, s);
        EXPECT_TRUE(extractedSlice(beam, whole.left(whole.size() - cut)).isNull()) << cut;
    }
    BeamExtractor beam(nullptr, s);
    EXPECT_EQ(samplesOf(extractedSlice(beam, whole)), (std::vector<qint16>{5, 6, 7, 8}));
}

TEST(ExtractorTest, beamExtractorRefusesABeamTheGroupDoesNotHave)
{
    const QByteArray bytes = frameOf(TestGroup{2, 2, {1, 2, 3, 4}});
    ExtractorSettings s = expecting(2, 4);
    s.beamIndex = 1;
    BeamExtractor extractor(nullptr, s);
    EXPECT_EQ(samplesOf(extractedSlice(extractor, bytes)), (std::vector<qint16>{3, 4}));
    s.beamIndex = 2;
    extractor.setSettings(s);
    EXPECT_TRUE(extractedSlice(extractor, bytes).isNull());
    s.beamIndex = 0;
    extractor.setSettings(s);
    // A group with no beams has no beam 0 either, and an empty frame has no group: both end in the
    // null slice.
    EXPECT_TRUE(extractedSlice(extractor, frameOf(TestGroup{0, 2, {}})).isNull());
    EXPECT_TRUE(extractedSlice(extractor, QByteArray()).isNull());
}

TEST(ExtractorTest, interfaceAlignmentMovesTheEchoToTheReference)
{
    struct Case
    {
        ExtractorGate gate;
        std::vector<qint16> row;
    };
    // Fills the places that no sample was moved into. It is one of the codes that
    // Slice::lastValidIndex skips, where a 0 would pass for a measured sample.
    const qint16 hole = 32754;
    // Each row is beam 0 moved by the reference minus the found position. With the echo at 3 and
    // the reference at 0 it moves three to the left and leaves three holes at the end; with the
    // reference at 5 it moves two to the right, and the last two samples, 7 and 6, drop out.
    const Case cases[] = {
        {syncGate(0, 7, 0, 40), {50, 9, 8, 7, 6, hole, hole, hole}},
        {syncGate(0, 2, 0, 40), {0, 50, 9, 8, 7, 6, hole, hole}}, // nothing found: the gate's end
        {syncGate(0, 7, 5, 40), {hole, hole, 0, 0, 0, 50, 9, 8}},
        {syncGate(0, 7, 3, 40), {0, 0, 0, 50, 9, 8, 7, 6}},
    };
    for (const Case& c : cases) {
        ExtractorSettings s = expecting(2, 16);
        s.syncGate = c.gate;
        BeamExtractor beam(nullptr, s);
        EXPECT_EQ(samplesOf(extractedSlice(beam, frameOf(echoAtThree))), c.row)
            << c.gate.end << " " << c.gate.reference;
    }
    ExtractorSettings s = expecting(2, 16);
    s.syncGate = syncGate(0, 7, 0, 40);
    // The scan extractor aligns each beam within its own eight places: beam 1 starts again at
    // place 8 with its echo of 60, and its holes don't take samples from a neighbour.
    ScanExtractor scan(nullptr, s);
    EXPECT_EQ(samplesOf(extractedSlice(scan, frameOf(echoAtThree))),
              (std::vector<qint16>{50, 9, 8, 7, 6, hole, hole, hole, 60, 1, 2, 3, 4, hole, hole, hole}));
    // Eight samples can't hold a window that ends at 9. The slice is then null and not an
    // unaligned copy.
    s.syncGate.end = 9;
    scan.setSettings(s);
    EXPECT_TRUE(extractedSlice(scan, frameOf(echoAtThree)).isNull());
}

TEST(ExtractorTest, gateDetectionGivesOnePositionPerBeam)
{
    ExtractorSettings s = expecting(2, 16);
    Extractor extractor(nullptr, s);
    const QByteArray bytes = frameOf(echoAtThree);
    const Extractor::Group group = extractor.findGroup(zor::hcl::FrameData(bytes));
    ExtractorGate gate = syncGate(0, 7, 0, 55);
    gate.enabled = false;
    // A gate that is off still gives one entry per beam, a 0, where an enabled gate that finds
    // nothing gives -1.
    EXPECT_EQ(extractor.detectGate(group, gate, {}), (QVector<qint32>{0, 0}));
    gate.enabled = true;
    EXPECT_EQ(extractor.detectGate(group, gate, {}), (QVector<qint32>{-1, 3}));
    // The second list moves the window per beam and the position is given back without the move:
    // beam 1 is searched one sample later, finds its 60 at 3 and reports 3 - 1 = 2.
    EXPECT_EQ(extractor.detectGate(group, gate, {0, 1}), (QVector<qint32>{-1, 2}));
    gate.detection = 2;
    // This detection value gives an empty list and no -1 per beam, so a caller has to look at the
    // size before it indexes by beam.
    EXPECT_TRUE(extractor.detectGate(group, gate, {}).isEmpty());
}

TEST(ExtractorTest, gateThresholdsAreTakenBeforeTheSoftGain)
{
    ExtractorSettings s;
    s.softGain = 6.0;
    Extractor extractor(nullptr, s);
    // A gain of 6 dB is a factor of about 1.995, and 16376 / 1.995 is about 8207. Comparing raw
    // samples with the lowered threshold spares applying the gain first; the sign is kept.
    EXPECT_EQ(extractor.rawThreshold(16376), 8207);
    EXPECT_EQ(extractor.rawThreshold(-16376), -8207);
}

TEST(ExtractorTest, settingsWithTheSyncGateOnNeedTheReferenceInsideTheWindow)
{
    ExtractorSettings s;
    EXPECT_TRUE(s.isValid());
    EXPECT_TRUE(s.dataGate.enabled);
    EXPECT_EQ(s.syncGate.detection, 1u);
    // A reference of 0 passes although the window is 10 to 20. Any other reference tried here has
    // to lie in it: 15 does, 21 doesn't. A window whose start is behind its end fails even with
    // reference 0.
    s.syncGate = syncGate(10, 20, 0, 1);
    EXPECT_TRUE(s.isValid());
    s.syncGate.reference = 15;
    EXPECT_TRUE(s.isValid());
    s.syncGate.reference = 21;
    EXPECT_FALSE(s.isValid());
    s.syncGate.reference = 0;
    s.syncGate.start = 21;
    EXPECT_FALSE(s.isValid());
}
