/*
 * Turns a step class that can be constructed from a parent alone into a creator of such steps.
 */
#pragma once

#include "datasource/transformer/TransformerStepCreator.h"

namespace zor::datasource {

template <class Step>
class TransformerStepCreatorT : public TransformerStepCreator
{
public:
    AbstractStepQObject* create(QObject* parent) const override { return new Step(parent); }
};

} // namespace zor::datasource
