#pragma once

#include "param/enums/EnumStrings.h"

#include <QCoreApplication>
#include <QString>

#include <typeinfo>

namespace zor {

namespace detail {
// "%1::%2(BAD)": the enumeration's name without "zor::" and the value in decimal.
QString outOfRangeEnumText(const char* mangledName, qint64 value);
} // namespace detail

// One value of the enumeration E, of which N values exist, named by the list at Strings. The value is one signed
// 32-bit integer and may lie outside 0..N-1 (read from a stream, say); its text form then says so.
template <class E, E N, const EnumStrings<E>* Strings>
class Enum
{
public:
    using EnumType = E;
    static constexpr E count = N;

    constexpr Enum() noexcept
        : m_value(E(0))
    {}
    constexpr Enum(E value) noexcept
        : m_value(value)
    {}
    constexpr operator E() const noexcept { return m_value; }
    constexpr E value() const noexcept { return m_value; }

    static const EnumStrings<E>& strings() { return *Strings; }

    // The name of the value; the out-of-range text for a value outside 0..N-1 or beyond the end of the list.
    QString toString() const;
    // The name translated in the context "List_Member".
    QString toUiString() const;

private:
    E m_value;
};

template <class E, E N, const EnumStrings<E>* Strings>
QString Enum<E, N, Strings>::toString() const
{
    const QStringList& names = Strings->list();
    const qint32 v = qint32(m_value);
    if (v >= 0 && v < qint32(N) && v < names.size())
        return names.at(v);
    return detail::outOfRangeEnumText(typeid(E).name(), v);
}

template <class E, E N, const EnumStrings<E>* Strings>
QString Enum<E, N, Strings>::toUiString() const
{
    return QCoreApplication::translate("List_Member", toString().toUtf8().constData());
}

} // namespace zor
