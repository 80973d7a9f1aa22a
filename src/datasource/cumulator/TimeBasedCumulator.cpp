/*
 * Appends a private copy, trims by trimMode once the list exceeds sliceCount and emits it every
 * time.
 */
#include "datasource/cumulator/TimeBasedCumulator.h"

namespace zor::datasource {

void TimeBasedCumulator::input(const Slice& slice)
{
    m_slices.slices.append(privateCopy(slice));
    if (m_slices.slices.size() > m_settings.sliceCount) {
        if (m_settings.trimMode == 1) {
            m_slices.slices.removeFirst();
        } else if (m_settings.trimMode == 2) {
            SliceList newer;
            // 11 slices drop the oldest 5 and keep 6.
            newer.slices = m_slices.slices.mid(m_slices.slices.size() / 2);
            m_slices = newer;
        }
    }
    emit output(m_slices);
}

} // namespace zor::datasource
