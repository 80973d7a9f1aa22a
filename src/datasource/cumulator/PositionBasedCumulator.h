#pragma once

#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

// Builds a merged C-scan: one column of indexPoints samples per scan position, each slice placed by its encoder
// values; a sample replaces a column's by amplitude, or by the earliest data gate.
class PositionBasedCumulator : public Cumulator
{
public:
    explicit PositionBasedCumulator(QObject* parent = nullptr)
        : Cumulator(parent)
    {}
    PositionBasedCumulator(QObject* parent, const CumulatorSettings& settings)
        : Cumulator(parent, settings)
    {}

    void input(const zor::datasource::Slice& slice) override;
    using Cumulator::input;

private:
    bool buildColumns();
    void merge(const Slice& slice, quint32 column, qint32 indexStep, quint32 firstRow);
};

} // namespace zor::datasource
