/*
 * Holds what the cumulators share: emptying the list, sending it in the form outputType() asks
 * for, and copying a slice with samples of its own.
 */
#include "datasource/cumulator/Cumulator.h"

namespace zor::datasource {

void Cumulator::execute()
{
    m_slices.slices.clear();
    m_received = 0;
}

void Cumulator::emitSlices()
{
    if (outputType() == StepDataType::SliceList)
        emit output(m_slices);
    else if (outputType() == StepDataType::Slice && !m_slices.slices.isEmpty())
        emit output(m_slices.slices.first());
}

Slice Cumulator::privateCopy(const Slice& slice)
{
    Slice copy = slice;
    copy.ownSamples();
    return copy;
}

} // namespace zor::datasource
