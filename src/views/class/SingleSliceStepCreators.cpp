/*
 * Supplies the extractor, soft gain and single-slice cumulator creators, in pipeline order, for a
 * given extractor type. A switch turns the runtime type into one instantiation of a template, and
 * each instantiation keeps its creators in function-local statics. The first call for a type
 * builds them, and later calls return the same list.
 */
#include "views/class/SingleSliceStepCreators.h"

#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/DepthThresholdBeamExtractor.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"

using namespace zor::datasource;

namespace {

template <class Extractor, ExtractorType type>
const QList<StepCreator*>& singleSliceCreatorsOf()
{
    // The statics are built in this order on first use, which C++ makes thread-safe, and are
    // destroyed in reverse, so the list goes before the creators it points to. The list doesn't
    // own them: a caller must not delete an entry.
    static ExtractorStepCreatorT<Extractor, type> extractor;
    static TransformerStepCreatorT<SoftGainTransformer> gain;
    static CumulatorStepCreatorT<SingleCumulator, CumulatorType::Single> cumulator;
    static const QList<StepCreator*> creators{&extractor, &gain, &cumulator};
    return creators;
}

} // namespace

const QList<StepCreator*>& singleSliceStepCreators(ExtractorType extractor)
{
    switch (extractor) {
    case ExtractorType::Beam:
        return singleSliceCreatorsOf<BeamExtractor, ExtractorType::Beam>();
    case ExtractorType::DepthThresholdBeam:
        return singleSliceCreatorsOf<DepthThresholdBeamExtractor, ExtractorType::DepthThresholdBeam>();
    case ExtractorType::SpaceEnvelopeZone:
        return singleSliceCreatorsOf<SpaceEnvelopeZoneExtractor, ExtractorType::SpaceEnvelopeZone>();
    case ExtractorType::SpaceGatedZoneEnvelope:
        return singleSliceCreatorsOf<SpaceGatedZoneEnvelopeExtractor, ExtractorType::SpaceGatedZoneEnvelope>();
    // Scan shares the return below with a value outside the enumerators.
    case ExtractorType::Scan:
        break;
    }
    return singleSliceCreatorsOf<ScanExtractor, ExtractorType::Scan>();
}
