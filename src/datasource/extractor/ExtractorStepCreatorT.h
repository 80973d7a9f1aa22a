/*
 * Ties a step class to its extractor type at compile time.
 */
#pragma once

#include "datasource/extractor/ExtractorStepCreator.h"

namespace zor::datasource {

template <class Step, ExtractorType Type>
class ExtractorStepCreatorT : public ExtractorStepCreator
{
public:
    // Step must be constructible from a parent alone.
    AbstractStepQObject* create(QObject* parent) const override { return new Step(parent); }
    ExtractorType type() const override { return Type; }
};

} // namespace zor::datasource
