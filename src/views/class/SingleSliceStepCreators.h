#pragma once

#include "datasource/extractor/ExtractorType.h"

#include <QList>

namespace zor::datasource {
class StepCreator;
}

// The pipeline of the views that draw every slice as it comes: the extractor of that type, the soft gain and the
// single-slice cumulator. The creators are shared by the whole process.
const QList<zor::datasource::StepCreator*>& singleSliceStepCreators(zor::datasource::ExtractorType extractor);
