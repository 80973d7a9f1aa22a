#pragma once

// A C-scan's pipeline over a recording, run on one thread and split over a pass pool, for comparing the two.
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/step/FrameRangePass.h"
#include "datasource/step/PassPool.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"

#include "datasource/DatasourceTestUtil.h"

#include <gtest/gtest.h>

#include <utility>

namespace zor::test {

inline datasource::ExtractorStepCreatorT<datasource::SpaceGatedZoneEnvelopeExtractor,
                                         datasource::ExtractorType::SpaceGatedZoneEnvelope>
    cScanExtractorCreator;
inline datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> cScanGainCreator;
inline datasource::CumulatorStepCreatorT<datasource::StaticCumulator, datasource::CumulatorType::Static>
    cScanCumulatorCreator;

inline datasource::ExtractorGate gateOf(quint32 start, quint32 end, zor::hcl::Bucket threshold, quint32 detection)
{
    datasource::ExtractorGate g;
    g.enabled = true;
    g.start = start;
    g.end = end;
    g.threshold = threshold;
    g.detection = detection;
    return g;
}

// A C-scan's pipeline over frameIds of the storage: reader, gated envelope of two gates, soft gain (and what
// `behind` lists), cumulator; the creators of the steps behind the reader beside it.
struct CScanPipeline
{
    datasource::StepList steps;
    QList<datasource::StepCreator*> creators;
    QList<datasource::SliceList> emitted;

    CScanPipeline(zor::Storage* storage, const QList<quint32>& frameIds, quint32 beams, quint32 samples, int sliceCount,
                  QList<datasource::StepCreator*> behind = {&cScanExtractorCreator, &cScanGainCreator,
                                                            &cScanCumulatorCreator})
        : creators(std::move(behind))
    {
        datasource::ReaderSettings r;
        r.storage = storage;
        r.frameIds = frameIds;
        datasource::ExtractorSettings e;
        e.beamCount = beams;
        e.dataSize = beams * samples;
        e.referenceGate = gateOf(0, samples / 4, 2000, datasource::ExtractorGate::Flank);
        e.dataGate = gateOf(samples / 4, samples * 7 / 8, 0, datasource::ExtractorGate::Peak);
        datasource::TransformerSettings t;
        t.softGain = 6.0;
        t.clampMax = 32752;
        t.clampMin = -32752;
        datasource::CumulatorSettings c;
        c.sliceCount = sliceCount;
        steps.append(new datasource::DuZoziFileReader(nullptr, r));
        for (datasource::StepCreator* creator : qAsConst(creators)) {
            datasource::AbstractStepQObject* step = creator->create(nullptr);
            if (auto* x = dynamic_cast<datasource::AbstractStep<datasource::ExtractorSettings>*>(step))
                x->setSettings(e);
            else if (auto* y = dynamic_cast<datasource::AbstractStep<datasource::TransformerSettings>*>(step))
                y->setSettings(t);
            else if (auto* z = dynamic_cast<datasource::AbstractStep<datasource::CumulatorSettings>*>(step))
                z->setSettings(c);
            steps.append(step);
        }
        steps.connectSteps();
        QObject::connect(steps.last(),
                         qOverload<const datasource::SliceList&>(&datasource::AbstractStepQObject::output),
                         [this](const datasource::SliceList& list) { emitted.append(list); });
    }
    datasource::Cumulator* cumulator() const { return static_cast<datasource::Cumulator*>(steps.last()); }
    // The pass on this thread, as a view's rendering thread runs it without a pool.
    void runHere()
    {
        cumulator()->execute();
        static_cast<datasource::DuZoziFileReader*>(steps.first())->execute();
    }
};

// Every cell of the two lists, with what the drawing reads beside the samples.
inline void expectSameCells(const QList<datasource::Slice>& split, const QList<datasource::Slice>& single)
{
    ASSERT_EQ(split.size(), single.size());
    for (int i = 0; i < single.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(split.at(i).isNull(), single.at(i).isNull());
        EXPECT_EQ(samplesOf(split.at(i)), samplesOf(single.at(i)));
        EXPECT_EQ(split.at(i).scanEncoder(), single.at(i).scanEncoder());
        EXPECT_EQ(split.at(i).indexEncoder(), single.at(i).indexEncoder());
        EXPECT_EQ(split.at(i).payload().sourceBuckets, single.at(i).payload().sourceBuckets);
        EXPECT_EQ(split.at(i).payload().dataGatePositions, single.at(i).payload().dataGatePositions);
        EXPECT_EQ(split.at(i).payload().referenceGatePositions, single.at(i).payload().referenceGatePositions);
    }
}

// The single-thread pass and the split one, each in a pipeline of its own, compared cell by cell; both emit the
// same number of times.
inline void expectSplitEqualsSingle(zor::Storage* storage, const QList<quint32>& ids, quint32 beams, quint32 samples,
                                    int sliceCount, int threads)
{
    SCOPED_TRACE(testing::Message() << "threads " << threads << ", frames " << ids.size() << ", kept " << sliceCount);
    CScanPipeline single(storage, ids, beams, samples, sliceCount);
    single.runHere();
    CScanPipeline split(storage, ids, beams, samples, sliceCount);
    datasource::PassPool pool(threads);
    ASSERT_EQ(datasource::FrameRangePass::run(split.steps, split.creators, pool), datasource::FrameRangePass::Done);
    expectSameCells(split.cumulator()->sliceList().slices, single.cumulator()->sliceList().slices);
    ASSERT_EQ(split.emitted.size(), single.emitted.size());
    if (!single.emitted.isEmpty())
        expectSameCells(split.emitted.last().slices, single.emitted.last().slices);
}

} // namespace zor::test
