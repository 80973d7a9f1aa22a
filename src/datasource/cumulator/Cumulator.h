#pragma once

#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/step/AbstractStep.h"

namespace zor::datasource {

// The last step of a pipeline: keeps what the view draws and hands on the newest slice or a list. Every slice it
// keeps is a private copy owning its samples, because extracted slices view frames released after their emission.
class Cumulator : public AbstractStep<CumulatorSettings>
{
public:
    explicit Cumulator(QObject* parent = nullptr)
        : AbstractStep(parent)
    {}
    Cumulator(QObject* parent, const CumulatorSettings& settings)
        : AbstractStep(parent, settings)
    {}

    const char* inputSignature() const override { return sliceInput; }
    const char* outputSignature() const override { return sliceListOutput; }

    // Drops the held slices (the counters stay) and the received count.
    void execute() override;
    bool isEmpty() const { return m_slices.slices.isEmpty(); }
    SliceList& sliceList() { return m_slices; }
    quint32 received() const { return m_received; }
    // Emits the held list, or the first held slice when the output is a slice.
    void emitSlices();

protected:
    static Slice privateCopy(const Slice& slice);

    SliceList m_slices;
    quint32 m_received = 0;
};

} // namespace zor::datasource
