#pragma once

#include "datasource/step/AbstractStep.h"
#include "datasource/transformer/TransformerSettings.h"

namespace zor::datasource {

// A step between extractor and cumulator that rewrites the samples of every slice, always on a private copy.
class Transformer : public AbstractStep<TransformerSettings>
{
public:
    explicit Transformer(QObject* parent = nullptr)
        : AbstractStep(parent)
    {}
    Transformer(QObject* parent, const TransformerSettings& settings)
        : AbstractStep(parent, settings)
    {}

    const char* inputSignature() const override { return sliceInput; }
    const char* outputSignature() const override { return sliceOutput; }

    // Drops the held slices; the counters stay.
    void execute() override { m_slices.slices.clear(); }
    bool isEmpty() const { return m_slices.slices.isEmpty(); }
    SliceList& sliceList() { return m_slices; }
    void emitSlices()
    {
        if (!m_slices.slices.isEmpty())
            emit output(m_slices.slices.first());
    }

protected:
    SliceList m_slices;
};

} // namespace zor::datasource
