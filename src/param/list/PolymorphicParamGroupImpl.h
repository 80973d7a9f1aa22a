#pragma once

// The members of PolymorphicParamGroup<EClass>, included only by the units that instantiate a family.

#include "param/list/PolymorphicParamGroup.h"

#include "param/leaf/LeafOutputImpl.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QVector>

namespace zor::param {

template <class EClass>
PolymorphicParamGroup<EClass>::PolymorphicParamGroup(Param* parent, const QString& name)
    : Param(parent, name)
{}

template <class EClass>
PolymorphicParamGroup<EClass>::~PolymorphicParamGroup() = default;

template <class EClass>
QDomElement PolymorphicParamGroup<EClass>::toElement(ParamDoc& document) const
{
    Transaction guard;
    QDomElement element = Param::toElement(document);
    element.setAttribute(QStringLiteral("class"), typeName());
    return element;
}

template <class EClass>
Param::TypeE PolymorphicParamGroup<EClass>::type() const
{
    return GROUP;
}

template <class EClass>
QString PolymorphicParamGroup<EClass>::contentsPrefix() const
{
    const int value = classType();
    if (value > valueCount - 1 || value < 0)
        return QStringLiteral("Incomplete Class");
    return EClass(typename EClass::EnumType(value)).toString();
}

template <class EClass>
int PolymorphicParamGroup<EClass>::classType() const
{
    return valueCount;
}

template <class EClass>
const QString& PolymorphicParamGroup<EClass>::classNameOf(const EClass& value)
{
    static const QVector<QString> names = [] {
        QVector<QString> all;
        for (int i = 0; i < valueCount; ++i)
            all.append(familyClassName(i));
        return all;
    }();
    const int v = int(value.value());
    if (v < 0 || v >= names.size() || names.at(v).isNull()) {
        throw zor::Exception(QStringLiteral("%1 no class defined for enum value \"%2\"")
                                 .arg(QString::fromUtf8(__PRETTY_FUNCTION__), value.toString()),
                             zor::Exception::Misuse);
    }
    return names.at(v);
}

template <class EClass>
PolymorphicParamGroup<EClass>::LeafType::LeafType(Param* parent, const QString& name)
    : LeafOutput<EClass>(parent, name)
{}

template <class EClass>
PolymorphicParamGroup<EClass>::LeafType::~LeafType() = default;

template <class EClass>
QString PolymorphicParamGroup<EClass>::LeafType::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LeafType", "Type");
}

template <class EClass>
bool PolymorphicParamGroup<EClass>::LeafType::isUiEnabled() const
{
    return !this->isLocked();
}

template <class EClass>
bool PolymorphicParamGroup<EClass>::LeafType::recalculate() const
{
    auto* self = const_cast<LeafType*>(this);
    const auto* group = dynamic_cast<const PolymorphicParamGroup*>(self->template parent<Param>());
    const int value = group ? group->classType() : valueCount;
    this->storedValue() = EClass(typename EClass::EnumType(value));
    return value != valueCount;
}

template <class EClass>
bool PolymorphicParamGroup<EClass>::LeafType::setValue(const TType& value)
{
    Transaction guard;
    if (this->isLocked())
        return false;
    const QString prefix = this->path() + QStringLiteral(".setValue(") + value.toString() + QLatin1Char(')');
    if (this->isDying()) {
        HLogger::warn(QStringLiteral("%1.setValue(%2) failure: object is dying!\nBacktrace:\n%3")
                          .arg(this->path(), value.toString(),
                               zor::Exception::backtrace(10).join(QLatin1Char('\n'))));
        return false;
    }
    try {
        if (int(this->get().value()) == int(value.value()))
            return false;
        Param* group = this->template parent<Param>();
        Param* holderParam = group->template parent<Param>();
        auto* holder = dynamic_cast<ParamList*>(holderParam);
        if (!holder)
            throw zor::Exception(holderParam->path() + QStringLiteral(" holding ") + group->objectName() +
                                     QStringLiteral(" is not a list"),
                                 zor::Exception::Misuse);
        // A group already replaced in this transaction waits on death row: only its replacement can change kind.
        if (!holder->children().contains(group)) {
            HLogger::warn(prefix + QStringLiteral(" failure: ") + group->path() +
                          QStringLiteral(" is no longer an item of its list"));
            return false;
        }
        const QString& className = classNameOf(value);
        // May destroy this leaf: nothing of it is touched afterwards.
        holder->replaceChild(group, className);
        return true;
    } catch (const zor::Exception& e) {
        HLogger::error(prefix + QStringLiteral(" exception: ") + e.message());
        return false;
    }
}

} // namespace zor::param
