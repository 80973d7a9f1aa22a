/*
 * Drops the first skipCount slices, keeps the next sliceCount and emits once: skipping 2 and
 * keeping 3 takes slices 2, 3 and 4, counted from 0.
 */
#include "datasource/cumulator/FunnelCumulator.h"

namespace zor::datasource {

void FunnelCumulator::input(const Slice& slice)
{
    if (qint64(m_received) < m_settings.skipCount || m_slices.slices.size() >= m_settings.sliceCount) {
        ++m_received;
        return;
    }
    m_slices.slices.append(privateCopy(slice));
    if (m_slices.slices.size() == m_settings.sliceCount)
        emit output(m_slices);
    ++m_received;
}

} // namespace zor::datasource
