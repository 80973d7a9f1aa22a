#pragma once

#include <QDateTime>
#include <QString>

#include <type_traits>

namespace zor {

// A plain value held by a leaf. The text form is what validation messages show for a leaf's limits.
template <class T>
class BaseType
{
public:
    using ValueType = T;

    BaseType()
        : m_value()
    {}
    BaseType(const T& value)
        : m_value(value)
    {}

    const T& value() const { return m_value; }
    operator const T&() const { return m_value; }

    // QString: the text; QDateTime: "yyyy-MM-dd hh:mm:ss" (empty when invalid); bool: true or false;
    // double: 'g' with 15 significant digits; int and unsigned int: decimal.
    QString toString() const;

    // Real values only: true when the other value is at least this one, or within 1e-9 of it; false with a NaN.
    template <class U = T, std::enable_if_t<std::is_same<U, double>::value, int> = 0>
    bool operator<=(const BaseType& other) const;

private:
    T m_value;
};

template <>
QString BaseType<QString>::toString() const;
template <>
QString BaseType<QDateTime>::toString() const;
template <>
QString BaseType<bool>::toString() const;
template <>
QString BaseType<double>::toString() const;
template <>
QString BaseType<int>::toString() const;
template <>
QString BaseType<unsigned int>::toString() const;

template <class T>
template <class U, std::enable_if_t<std::is_same<U, double>::value, int>>
bool BaseType<T>::operator<=(const BaseType& other) const
{
    const double a = m_value;
    const double b = other.m_value;
    if (b >= a)
        return true;
    const double difference = a - b;
    return difference <= 1e-9 && difference >= -1e-9;
}

} // namespace zor
