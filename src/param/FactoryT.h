#pragma once

#include "param/DemangleTypeName.h"
#include "param/Factory.h"
#include "param/ParamList.h"

#include <type_traits>
#include <typeinfo>

namespace zor::param {

// Whether the factory of T registers T itself; abstract-like bases (scans, probes, wedges) say no.
template <typename T>
struct FactoryRegistersBase : std::true_type
{
};

// The standard creator: the class's (parent, name) constructor. Specialise where a class needs more.
template <typename T>
Param* createParam(Param* parent, const QString& name)
{
    return new T(parent, name);
}

// A plain list created by class name has no quantity limits.
template <>
inline Param* createParam<ParamList>(Param* parent, const QString& name)
{
    return new ParamList(parent, name, 0, 4294967295u);
}

// The class name a factory is keyed on: the qualified name without "zor::"; the base node is "Param".
template <typename T>
QString factoryClassName()
{
    if constexpr (std::is_same_v<T, Param>)
        return QStringLiteral("Param");
    else
        return demangleTypeName(typeid(T).name());
}

// The one factory of base class T, built on first use and never deleted.
template <typename T>
class FactoryT : public Factory
{
public:
    static FactoryT& instance()
    {
        static FactoryT* const factory = new FactoryT();
        return *factory;
    }

private:
    FactoryT()
        : Factory(factoryClassName<T>())
    {
        if constexpr (FactoryRegistersBase<T>::value)
            registerClass(factoryClassName<T>(), &createParam<T>);
    }
};

} // namespace zor::param
