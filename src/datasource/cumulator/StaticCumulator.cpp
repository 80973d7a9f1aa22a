#include "datasource/cumulator/StaticCumulator.h"

namespace zor::datasource {

void StaticCumulator::input(const Slice& slice)
{
    if (m_slices.slices.size() >= m_settings.sliceCount)
        return;
    m_slices.slices.append(privateCopy(slice));
    if (m_slices.slices.size() == m_settings.sliceCount)
        emit output(m_slices);
}

} // namespace zor::datasource
