/*
 * Ties a step class to a cumulator type at compile time; without a parent, the caller owns the
 * created step.
 */
#pragma once

#include "datasource/cumulator/CumulatorStepCreator.h"

namespace zor::datasource {

template <class Step, CumulatorType Type>
class CumulatorStepCreatorT : public CumulatorStepCreator
{
public:
    AbstractStepQObject* create(QObject* parent) const override { return new Step(parent); }
    CumulatorType type() const override { return Type; }
};

} // namespace zor::datasource
