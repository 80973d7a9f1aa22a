#include "config/CurveList.h"

namespace zor::config {

CurveList::CurveList(param::Param* parent, const QString& name, CalibrationStatus* status)
    : Param(parent, name)
    , m_calibrationStatus(status)
    , m_splitTable(splitTableSize, '\0')
{}

CurveList::~CurveList() = default;

unsigned CurveList::elementVersion() const
{
    return 5;
}

const uchar* CurveList::gainTable() const
{
    m_splitTable.fill('\0');
    return reinterpret_cast<const uchar*>(m_splitTable.constData());
}

} // namespace zor::config
