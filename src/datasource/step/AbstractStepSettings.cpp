/*
 * Makes the settings records and the slice types known to Qt by their qualified names, so that
 * queued connections can copy them as arguments.
 */
#include "datasource/step/AbstractStepSettings.h"

#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/slice/SliceList.h"
#include "datasource/transformer/TransformerSettings.h"

namespace zor::datasource {

void AbstractStepSettings::registerMetaTypes()
{
    // The initialiser of a local static runs once, even when several threads construct their first
    // steps together; later calls skip it.
    static const bool registered = [] {
        qRegisterMetaType<ReaderSettings>("zor::datasource::ReaderSettings");
        qRegisterMetaType<ExtractorSettings>("zor::datasource::ExtractorSettings");
        qRegisterMetaType<TransformerSettings>("zor::datasource::TransformerSettings");
        qRegisterMetaType<CumulatorSettings>("zor::datasource::CumulatorSettings");
        qRegisterMetaType<Slice>("zor::datasource::Slice");
        qRegisterMetaType<SliceList>("zor::datasource::SliceList");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace zor::datasource
