#pragma once

#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

// Holds the latest slice and hands every input on unchanged.
class SingleCumulator : public Cumulator
{
public:
    explicit SingleCumulator(QObject* parent = nullptr)
        : Cumulator(parent)
    {}
    SingleCumulator(QObject* parent, const CumulatorSettings& settings)
        : Cumulator(parent, settings)
    {}

    const char* outputSignature() const override { return sliceOutput; }
    void input(const zor::datasource::Slice& slice) override;
    using Cumulator::input;
};

} // namespace zor::datasource
