#pragma once

#include "datasource/cumulator/Cumulator.h"
#include "hcl/Bucket.h"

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
    // Empties the picture as every cumulator does; columns that nobody else holds are kept for the next pass.
    void execute() override;
    // The first cell of a column that a slice at that index encoder value (micrometres) fills, -1 when it lies
    // nowhere; `step` receives its index step.
    static qint64 indexRow(const CumulatorSettings& settings, qint32 indexEncoder, qint32* step = nullptr);
    // The code of a cell whose frame came without data: drawn as no data, replaced like an empty cell.
    static constexpr hcl::Bucket lostSample = 32753;

private:
    // Where the last slice went, with what it was computed from.
    struct Placement
    {
        bool columnKnown = false;
        qint32 scanEncoder = 0;
        double scanOrigin = 0;
        double scanStep = 0;
        qint32 scanPositions = 0;
        quint32 column = 0;
        bool rowKnown = false;
        qint32 indexEncoder = 0;
        double indexOrigin = 0;
        double indexStep = 0;
        double indexLength = 0;
        double exitSpan = 0;
        double indexPoints = 0;
        qint32 step = 0;
        qint64 row = -1; // -1: beyond every column
    };

    bool buildColumns();
    void merge(const Slice& slice, quint32 column, qint32 indexStep, quint32 firstRow);
    void markLost(quint64 frame);
    // One more slice in: the progress and the picture go out as their periods say.
    void counted();

    Placement m_placement;
    QList<Slice> m_spareColumns;
    // The cells a frame's slice covers, as the last slice with data had them; 0 before one came.
    quint32 m_frameCells = 0;
};

} // namespace zor::datasource
