#pragma once

// The members of LeafOutput<T>, included only by the units that instantiate it.

#include "param/leaf/LeafOutput.h"

#include "param/leaf/LeafTImpl.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomElement>

#include <type_traits>

namespace zor::param {

namespace leafdetail {

template <class T, class = void>
struct IsEnumValue : std::false_type
{
};
template <class T>
struct IsEnumValue<T, std::void_t<typename T::EnumType>> : std::true_type
{
};

// The value as the refusal line shows it: an enum value by its name, anything else in its stored text form.
template <class T>
QString refusedValueText(const T& value)
{
    if constexpr (IsEnumValue<T>::value)
        return value.toString();
    else
        return textOf(value);
}

} // namespace leafdetail

template <class T>
LeafOutput<T>::LeafOutput(Param* parent, const QString& name, bool withUi)
    : LeafT<T>(parent, name, T(), withUi)
    , m_inputWatcher(this, QStringLiteral("inputWatcher_") + name)
{
    Transaction guard;
    this->addDependency(&m_inputWatcher);
    // Affected in the transaction that builds it; outside one it is just dirty (no dependents to tell yet, and
    // closing a transaction here would validate a leaf still being built).
    if (Transaction::depth() > 1)
        this->markAffected(false);
}

template <class T>
LeafOutput<T>::~LeafOutput() = default;

template <class T>
T LeafOutput<T>::get() const
{
    Transaction guard;
    if (m_dirty && recalculate())
        m_dirty = false;
    return LeafT<T>::get();
}

template <class T>
bool LeafOutput<T>::setValue(const TType& value)
{
    HLogger::error(this->path() + QLatin1Char('.') + LeafOutput<T>::staticTypeName() + QStringLiteral("::setValue(") +
                   leafdetail::refusedValueText(value) + QStringLiteral(") called!"));
    return false;
}

template <class T>
void LeafOutput<T>::invalidate()
{
    Transaction guard;
    m_dirty = true;
    this->setModificationStamp(Param::nextModificationStamp());
    this->markAffected(false);
}

template <class T>
void LeafOutput<T>::addInput(Param* input)
{
    Transaction guard;
    if (this->dependsOn(input))
        return;
    m_inputWatcher.addDependency(input);
    invalidate();
}

template <class T>
void LeafOutput<T>::fromElement(const QDomElement& /*element*/)
{
    // Computed: a document never sets it.
}

template <class T>
QDomElement LeafOutput<T>::toElement(ParamDoc& document) const
{
    if (document.role() > ParamDoc::replacement)
        return LeafT<T>::toElement(document);
    return Param::toElement(document);
}

template <class T>
bool LeafOutput<T>::isUiEnabled() const
{
    return false;
}

template <class T>
bool LeafOutput<T>::isStored() const
{
    return false;
}

template <class T>
void LeafOutput<T>::notifyDependencyAffected(const Param* /*dependency*/)
{
    m_dirty = true;
    this->setModificationStamp(Param::nextModificationStamp());
    this->markAffected(false);
}

template <class T>
void LeafOutput<T>::rollback()
{
    // The value is not restored: it follows the restored inputs at the next read.
    if (this->isAffected()) {
        m_dirty = true;
        this->setModificationStamp(Param::nextModificationStamp());
    }
    Param::rollback();
}

template <class T>
void LeafOutput<T>::commit()
{
    // No recalculation and no copy into the committed value.
    Param::commit();
}

template <class T>
Leaf::TypeE LeafOutput<T>::leafType() const
{
    return Leaf::Output;
}

} // namespace zor::param
