#pragma once

#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

// Skips skipCount slices, then collects sliceCount once like the static cumulator.
class FunnelCumulator : public Cumulator
{
public:
    explicit FunnelCumulator(QObject* parent = nullptr)
        : Cumulator(parent)
    {}
    FunnelCumulator(QObject* parent, const CumulatorSettings& settings)
        : Cumulator(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Cumulator::input;
};

} // namespace zor::datasource
