/*
 * Lets code that holds a step creator ask for its extractor type.
 */
#pragma once

#include "datasource/extractor/ExtractorType.h"
#include "datasource/step/StepCreator.h"

namespace zor::datasource {

class ExtractorStepCreator : public StepCreator
{
public:
    virtual ExtractorType type() const = 0;
};

} // namespace zor::datasource
