#pragma once

// The rules of LeafT<T> that are particular to enumerated values (Enum<E, N, &strings> and the classes built on one),
// for LeafTImpl.h.

#include "param/enums/Enum.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

namespace zor::param::leafdetail {

// Enum<E, N, &strings> or a class derived from one.
template <class E, E N, const EnumStrings<E>* Strings>
std::true_type enumValueTest(const Enum<E, N, Strings>*);
std::false_type enumValueTest(const void*);

template <class T>
inline constexpr bool isEnumValue = decltype(enumValueTest(static_cast<const T*>(nullptr)))::value;

template <class T>
int enumMetaType()
{
    // Registered by the names list at start-up; otherwise here, under the same name, which gives the same id.
    return qMetaTypeId<typename T::EnumType>();
}

template <class T>
QVariant enumToVariant(const T& v)
{
    return QVariant::fromValue(v.value());
}

// Names to values, from the whole list: a name listed twice keeps its later position. Built once per value type,
// never changed afterwards, so lookups need no lock.
template <class T>
const QHash<QString, int>& enumNameMap()
{
    static const QHash<QString, int> map = [] {
        const QStringList& names = T::strings().list();
        QHash<QString, int> built;
        built.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            built.insert(names.at(i), i);
        return built;
    }();
    return map;
}

// The value named exactly by the text: no trimming, no case folding, no numbers.
template <class T>
bool enumFromName(const QString& text, T& out)
{
    const QHash<QString, int>& map = enumNameMap<T>();
    const auto found = map.constFind(text);
    if (found == map.constEnd())
        return false;
    out = T(typename T::EnumType(found.value()));
    return true;
}

// A variant of the enumeration's own metatype, whatever the value, or an unsigned int below the count. Qt would
// convert ints, doubles and numeric strings to the enumeration: the type is tested before anything is read.
template <class T>
bool enumFromVariant(const QVariant& variant, T& out)
{
    using E = typename T::EnumType;
    const int type = variant.userType();
    if (type == enumMetaType<T>()) {
        out = T(*static_cast<const E*>(variant.constData()));
        return true;
    }
    if (type == QMetaType::UInt) {
        const uint number = variant.toUInt();
        if (number >= uint(T::count))
            return false;
        out = T(E(number));
        return true;
    }
    return false;
}

// The value a variant stands for when compared: its own when it has the enumeration's metatype, else 0.
template <class T>
T enumComparedValue(const QVariant& variant)
{
    using E = typename T::EnumType;
    if (variant.userType() == enumMetaType<T>())
        return T(*static_cast<const E*>(variant.constData()));
    return T(E(0));
}

// One pair of name and value per value 0..N-1. A value without a name (a list shorter than the count) gets its
// out-of-range text, so that nothing reads past the list.
template <class T>
QList<QPair<QString, QVariant>> enumChoices()
{
    using E = typename T::EnumType;
    QList<QPair<QString, QVariant>> choices;
    choices.reserve(int(T::count));
    for (int i = 0; i < int(T::count); ++i) {
        const T v{E(i)};
        choices.append(qMakePair(v.toString(), enumToVariant(v)));
    }
    return choices;
}

} // namespace zor::param::leafdetail
