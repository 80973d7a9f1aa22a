#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <typeinfo>
#include <utility>

namespace zor {

namespace detail {
// Registers the names list of an enum metatype: its demangled name as an alias, its stream operators and its
// entry in the enum registry.
void registerEnumStrings(int typeId, const char* mangledName, const QStringList* names, QMetaType::SaveOperator save,
                         QMetaType::LoadOperator load);
} // namespace detail

// The names list of one enumeration E, element i naming value i (English, untranslated: files store these names).
//
// The object itself is constant-initialised and holds only the function that gives the names; the list is built,
// and E registered with Qt and the enum registry, on first use. So a list can be read from any static initialiser,
// whatever the order in which translation units initialise; the parameter library reads every list once before
// main, so that every enum type is registered by then.
//
// Declare the list with ZOR_ENUM_STRINGS inside the scope of E and define it in a .cpp:
//     const zor::EnumStrings<Foo::E> Foo::strings([] { return QStringList{QStringLiteral("A"), ...}; });
// A list defined outside the library registers its type on first use: a module whose values may arrive in streams
// before any code reads the list calls list() from its start-up code.
template <class E>
class EnumStrings
{
    static_assert(std::is_enum<E>::value && std::is_same<std::underlying_type_t<E>, int>::value,
                  "enum values are held as a signed 32-bit integer: declare the enumeration with ': int'");

public:
    using Builder = QStringList (*)();
    using const_iterator = QStringList::const_iterator;

    constexpr explicit EnumStrings(Builder builder) noexcept
        : m_builder(builder)
    {}
    EnumStrings(const EnumStrings&) = delete;
    EnumStrings& operator=(const EnumStrings&) = delete;

    const QStringList& list() const
    {
        static const Registered registered(m_builder());
        return registered.names;
    }
    operator const QStringList&() const { return list(); }

    int size() const { return list().size(); }
    int count() const { return list().size(); }
    bool isEmpty() const { return list().isEmpty(); }
    const QString& at(int i) const { return list().at(i); }
    const QString& operator[](int i) const { return list().at(i); }
    int indexOf(const QString& name, int from = 0) const { return list().indexOf(name, from); }
    bool contains(const QString& name) const { return list().contains(name); }
    const_iterator begin() const { return list().constBegin(); }
    const_iterator end() const { return list().constEnd(); }

    friend bool operator==(const EnumStrings& a, const QStringList& b) { return a.list() == b; }
    friend bool operator==(const QStringList& a, const EnumStrings& b) { return a == b.list(); }
    friend bool operator!=(const EnumStrings& a, const QStringList& b) { return a.list() != b; }
    friend bool operator!=(const QStringList& a, const EnumStrings& b) { return a != b.list(); }

private:
    struct Registered
    {
        explicit Registered(QStringList built)
            : names(std::move(built))
        {
            detail::registerEnumStrings(qMetaTypeId<E>(), typeid(E).name(), &names, &save, &load);
        }
        const QStringList names;
    };

    static void save(QDataStream& stream, const void* value) { stream << *static_cast<const E*>(value); }
    static void load(QDataStream& stream, void* value) { stream >> *static_cast<E*>(value); }

    Builder m_builder;
};

} // namespace zor

// Inside the scope that declares an enumeration (a struct of zor::enums, or a class for its own enums): the names
// list and the stream form of the values, one signed 32-bit integer in the stream's byte order. The type must also
// be known to Qt's metatype system under its full name (Q_DECLARE_METATYPE, or Q_ENUM in a QObject class).
#define ZOR_ENUM_STRINGS(Enumeration, listName)                                                                        \
    static const ::zor::EnumStrings<Enumeration> listName;                                                             \
    friend QDataStream& operator<<(QDataStream& stream, Enumeration value)                                             \
    {                                                                                                                  \
        return stream << qint32(value);                                                                                \
    }                                                                                                                  \
    friend QDataStream& operator>>(QDataStream& stream, Enumeration& value)                                            \
    {                                                                                                                  \
        qint32 number = 0;                                                                                             \
        stream >> number;                                                                                              \
        value = Enumeration(number);                                                                                   \
        return stream;                                                                                                 \
    }
