/*
 * Adds to a step creator the cumulator type its steps belong to.
 */
#pragma once

#include "datasource/cumulator/CumulatorType.h"
#include "datasource/step/StepCreator.h"

namespace zor::datasource {

class CumulatorStepCreator : public StepCreator
{
public:
    virtual CumulatorType type() const = 0;
};

} // namespace zor::datasource
