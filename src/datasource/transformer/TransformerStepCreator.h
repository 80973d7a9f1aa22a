/*
 * Gives creators of transformers a common base type without adding behaviour.
 */
#pragma once

#include "datasource/step/StepCreator.h"

namespace zor::datasource {

class TransformerStepCreator : public StepCreator
{
};

} // namespace zor::datasource
