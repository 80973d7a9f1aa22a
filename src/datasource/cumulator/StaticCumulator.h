#pragma once

#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

// Collects sliceCount slices once and emits them when complete; full until execute().
class StaticCumulator : public Cumulator
{
public:
    explicit StaticCumulator(QObject* parent = nullptr)
        : Cumulator(parent)
    {}
    StaticCumulator(QObject* parent, const CumulatorSettings& settings)
        : Cumulator(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Cumulator::input;
    // Takes slices that own their samples as input() would take them one by one, without copying them again.
    void inputOwned(const QList<Slice>& slices);
};

} // namespace zor::datasource
