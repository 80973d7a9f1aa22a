#pragma once

#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

// A rolling window of the newest slices, emitted after every input.
class TimeBasedCumulator : public Cumulator
{
public:
    explicit TimeBasedCumulator(QObject* parent = nullptr)
        : Cumulator(parent)
    {}
    TimeBasedCumulator(QObject* parent, const CumulatorSettings& settings)
        : Cumulator(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Cumulator::input;
};

} // namespace zor::datasource
