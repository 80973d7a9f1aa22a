/*
 * Replaces the one held slice with a private copy and then emits the incoming slice itself.
 */
#include "datasource/cumulator/SingleCumulator.h"

namespace zor::datasource {

void SingleCumulator::input(const Slice& slice)
{
    if (m_slices.slices.isEmpty())
        m_slices.slices.append(privateCopy(slice));
    else
        m_slices.slices.first() = privateCopy(slice);
    emit output(slice);
}

} // namespace zor::datasource
