/*
 * Fills the list up to sliceCount and emits it once, when the last place is taken; later slices
 * are ignored until the list is emptied.
 */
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

void StaticCumulator::inputOwned(const QList<Slice>& slices)
{
    if (m_slices.slices.size() >= m_settings.sliceCount)
        return;
    const int room = m_settings.sliceCount - m_slices.slices.size();
    // With 3 places left and 5 slices offered, the first 3 are taken.
    m_slices.slices.append(slices.size() <= room ? slices : slices.mid(0, room));
    if (m_slices.slices.size() == m_settings.sliceCount)
        emit output(m_slices);
}

} // namespace zor::datasource
