#include "param/value/BaseType.h"

namespace zor {

template <>
QString BaseType<QString>::toString() const
{
    return m_value;
}

template <>
QString BaseType<QDateTime>::toString() const
{
    return m_value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

template <>
QString BaseType<bool>::toString() const
{
    return m_value ? QStringLiteral("true") : QStringLiteral("false");
}

template <>
QString BaseType<double>::toString() const
{
    // Stored texts keep the 15 significant digits they always had, not the shortest round-trip form.
    return QString::number(m_value, 'g', 15);
}

template <>
QString BaseType<int>::toString() const
{
    return QString::number(m_value);
}

template <>
QString BaseType<unsigned int>::toString() const
{
    return QString::number(m_value);
}

} // namespace zor
