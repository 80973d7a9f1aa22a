/*
 * Checks that a pipeline run over several threads, each with its range of the frames, ends with
 * the same cells as one thread. NoiseRecording writes a file of frames, a Pipeline reads them by
 * id, and FrameRangePass::run gets the pipeline's steps, the creators, a pool and, if wanted, a
 * cancel check. A pass can also end as Cancelled or NotSplit, and both have their tests. The last
 * test covers how a pool is installed for the application and how it goes again.
 */
#include "datasource/step/FrameRangePass.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/step/PassPool.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/AbsoluteSignalTransformer.h"
#include "datasource/transformer/LWRemoverTransformer.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"

#include "datasource/CScanPassKit.h"
#include "datasource/DatasourceTestUtil.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"
#include "storage/Storage.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace zor::datasource;

namespace {

using zor::test::expectSplitEqualsSingle;
using Pipeline = zor::test::CScanPipeline;

// Pipelines take their creators by address, so these live at namespace scope and outlast each
// pipeline built in a test.
StepCreator* const extractorCreator = &zor::test::cScanExtractorCreator;
StepCreator* const gainCreator = &zor::test::cScanGainCreator;
StepCreator* const staticCreator = &zor::test::cScanCumulatorCreator;
TransformerStepCreatorT<AbsoluteSignalTransformer> absoluteCreator;
TransformerStepCreatorT<LWRemoverTransformer> lateralWaveCreator;
CumulatorStepCreatorT<PositionBasedCumulator, CumulatorType::PositionBased> byPositionCreator;

constexpr quint32 testBeams = 16;
constexpr quint32 testSamples = 64;

// A recording of `frames` frames of noise with echoes, some ids left out (they read as empty frames).
class NoiseRecording
{
public:
    explicit NoiseRecording(int frames)
    {
        storage = std::make_unique<zor::Storage>(dir.filePath("noise.duzozi"), zor::Storage::ReadWriteTruncate);
        // The fixed seed gives the same samples in each run, so a difference between threads can
        // be reproduced.
        QRandomGenerator random(102);
        for (int id = 0; id < frames; ++id) {
            // The id is listed before the frame may be left out, so the pipelines do ask for the
            // missing ones: 13, 110, 207 and so on, eleven of them in 1009 frames.
            ids.append(quint32(id));
            if (id % 97 == 13)
                continue;
            std::vector<qint16> values(testBeams * testSamples);
            for (qint16& v : values)
                v = qint16(random.bounded(-6000, 6000));
            // One echo per beam, at sample 8 to 47 and so inside the beam's 64. Its height of 2000
            // to 29999 may lie below the noise, which reaches 5999, so the greatest sample isn't
            // bound to be the echo.
            for (quint32 b = 0; b < testBeams; ++b)
                values[b * testSamples + 8 + random.bounded(40)] = qint16(random.bounded(2000, 30000));
            // The encoders 3 * id and -id differ from frame to frame, so a slice that lands in
            // another frame's place shows in them as well.
            storage->writeFrame(quint64(id),
                                zor::test::frameOf(zor::test::TestGroup{testBeams, testSamples, values}, id * 3, -id));
        }
    }
    // Declared before the storage so that it is destroyed after it: the file is closed before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<zor::Storage> storage;
    QList<quint32> ids;
};

} // namespace

TEST(FrameRangePassTest, givesTheSameCellsAsOneThreadForFrameCountsThatTheThreadsDoNotDivide)
{
    NoiseRecording recording(1009);
    ASSERT_TRUE(recording.dir.isValid());
    struct Case
    {
        int threads;
        int frames;
        int kept; // the cumulator's slice count
    };
    // 1009 leaves a remainder of 1 for 2, 3, 4, 7 and 16 threads, so the ranges can't all be
    // equally long. The later cases keep fewer slices than there are frames (500), keep more
    // (2000), have fewer frames than threads (3 for 8), and have no frames at all.
    for (const Case& c : {Case{2, 1009, 1009}, Case{3, 1009, 1009}, Case{7, 1009, 1009}, Case{16, 1009, 1009},
                          Case{4, 1009, 500}, Case{4, 1009, 2000}, Case{8, 3, 3}, Case{4, 1, 1}, Case{4, 0, 5}})
        expectSplitEqualsSingle(recording.storage.get(), recording.ids.mid(0, c.frames), testBeams, testSamples, c.kept,
                                c.threads);
}

TEST(FrameRangePassTest, frameIdsInAnyOrderKeepTheirOrder)
{
    NoiseRecording recording(101);
    QList<quint32> ids = recording.ids;
    std::reverse(ids.begin(), ids.end());
    // The list now has 104 entries and holds id 5 three times. A slice belongs to a place in the
    // list, not to an id, and the cumulator is given room for each entry.
    ids.append({5, 5, 900}); // repeated, and not in the file
    expectSplitEqualsSingle(recording.storage.get(), ids, testBeams, testSamples, ids.size(), 5);
}

TEST(FrameRangePassTest, aCancelledPassLeavesTheCumulatorEmptyAndEmitsNothing)
{
    NoiseRecording recording(400);
    Pipeline pass(recording.storage.get(), recording.ids, testBeams, testSamples, 400);
    // A full pass comes first, so the emptiness checked below means that the cancelled pass
    // cleared the 400 earlier slices, not that there were none.
    pass.runHere();
    ASSERT_EQ(pass.cumulator()->sliceList().slices.size(), 400);
    pass.emitted.clear();
    PassPool pool(4);
    // Several threads ask at once, hence the atomic. The check answers true from the 51st question
    // on and stays true, so each range gets to see it. Ranges that ran on to their ends would ask
    // about 400 times.
    std::atomic<int> asked{0};
    EXPECT_EQ(FrameRangePass::run(pass.steps, pass.creators, pool, [&] { return ++asked > 50; }),
              FrameRangePass::Cancelled);
    EXPECT_TRUE(pass.cumulator()->isEmpty());
    EXPECT_TRUE(pass.emitted.isEmpty());
    // Every range stops at its next frame, not at its end.
    EXPECT_LT(asked.load(), 100);
}

TEST(FrameRangePassTest, splitsOnlyPipelinesOfFrameLocalStepsIntoTheStaticCumulator)
{
    NoiseRecording recording(20);
    Pipeline plain(recording.storage.get(), recording.ids, testBeams, testSamples, 20);
    EXPECT_TRUE(FrameRangePass::canSplit(plain.steps));
    // Taking absolute values needs nothing but the frame at hand, so this extra step keeps the
    // pipeline splittable.
    Pipeline rectified(recording.storage.get(), recording.ids, testBeams, testSamples, 20,
                       {extractorCreator, &absoluteCreator, gainCreator, staticCreator});
    EXPECT_TRUE(FrameRangePass::canSplit(rectified.steps));
    // The lateral wave's reference is averaged over a batch of frames; the position-based cumulator merges columns.
    Pipeline batched(recording.storage.get(), recording.ids, testBeams, testSamples, 20,
                     {extractorCreator, &lateralWaveCreator, staticCreator});
    Pipeline placed(recording.storage.get(), recording.ids, testBeams, testSamples, 20,
                    {extractorCreator, gainCreator, &byPositionCreator});
    PassPool pool(4);
    for (Pipeline* p : {&batched, &placed}) {
        EXPECT_FALSE(FrameRangePass::canSplit(p->steps));
        // run makes the same decision itself: it returns NotSplit, and the caller still has to run
        // the pipeline in one thread.
        EXPECT_EQ(FrameRangePass::run(p->steps, p->creators, pool), FrameRangePass::NotSplit);
    }
}

TEST(FrameRangePassTest, theInstalledPoolIsTheApplicationsUntilItGoes)
{
    // Holds as long as no earlier test in the process leaves a pool installed.
    EXPECT_EQ(PassPool::installed(), nullptr);
    {
        PassPool pool(3);
        EXPECT_EQ(pool.threadCount(), 3);
        PassPool::install(&pool);
        EXPECT_EQ(PassPool::installed(), &pool);
    }
    // The pool took itself out when its block ended, so nobody is left with a pointer to a
    // destroyed pool.
    EXPECT_EQ(PassPool::installed(), nullptr);
    PassPool machine;
    // At least one thread, even where the machine's count can't be told.
    EXPECT_EQ(machine.threadCount(), qMax(1, QThread::idealThreadCount()));
}
