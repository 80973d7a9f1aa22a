#pragma once

// The members of LeafRef<T>, included only by the units that instantiate it.

#include "param/leaf/LeafRef.h"

#include "param/leaf/LeafOutputImpl.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

namespace zor::param {

template <class T>
LeafRef<T>::LeafRef(Param* parent, const QString& name, LeafT<T>* target, const QString& uiName, bool readOnly,
                    bool removeWithTarget, bool withUi)
    : LeafOutput<T>(parent, name, withUi)
    , m_target(target)
    , m_uiName(uiName)
    , m_removeWithTarget(removeWithTarget)
    , m_readOnly(readOnly)
{
    if (target)
        this->addDependency(target);
}

template <class T>
LeafRef<T>::~LeafRef() = default;

template <class T>
QString LeafRef<T>::uiNameShort() const
{
    if (!m_uiName.isNull())
        return m_uiName;
    return m_target ? m_target->uiNameShort() : LeafOutput<T>::uiNameShort();
}

template <class T>
QString LeafRef<T>::uiNameLong() const
{
    if (!m_uiName.isNull())
        return m_uiName;
    return m_target ? m_target->uiNameLong() : LeafOutput<T>::uiNameLong();
}

template <class T>
QString LeafRef<T>::uiNameMedium() const
{
    return m_target ? m_target->uiNameMedium() : LeafOutput<T>::uiNameMedium();
}

template <class T>
Param::WidgetProps LeafRef<T>::widgetProperties() const
{
    return m_target ? m_target->widgetProperties() : LeafOutput<T>::widgetProperties();
}

template <class T>
bool LeafRef<T>::isShown() const
{
    return m_target ? m_target->isShown() : LeafOutput<T>::isShown();
}

template <class T>
bool LeafRef<T>::isUiEnabled() const
{
    if (m_readOnly || !m_target)
        return false;
    return m_target->isUiEnabled();
}

template <class T>
QString LeafRef<T>::helpFile() const
{
    return m_target ? m_target->helpFile() : LeafOutput<T>::helpFile();
}

template <class T>
QString LeafRef<T>::helpString() const
{
    return m_target ? m_target->helpString() : LeafOutput<T>::helpString();
}

template <class T>
void LeafRef<T>::notifyDependencyAffected(const Param* dependency)
{
    if (m_target && m_target->isOnDeathRow()) {
        if (!this->isOnDeathRow() && m_removeWithTarget) {
            if (auto* list = dynamic_cast<ParamList*>(this->parentParam()))
                list->removeChild(this); // deletes this leaf: touch nothing afterwards
        }
        return;
    }
    LeafOutput<T>::notifyDependencyAffected(dependency);
}

template <class T>
int LeafRef<T>::validate(QString& reason) const
{
    return m_target ? m_target->validate(reason) : LeafOutput<T>::validate(reason);
}

template <class T>
int LeafRef<T>::decimals() const
{
    return m_target ? m_target->decimals() : LeafOutput<T>::decimals();
}

template <class T>
int LeafRef<T>::unit() const
{
    return m_target ? m_target->unit() : LeafOutput<T>::unit();
}

template <class T>
QString LeafRef<T>::contentsString() const
{
    return m_target ? m_target->contentsString() : LeafOutput<T>::contentsString();
}

template <class T>
Leaf::ChoiceList LeafRef<T>::enumValues(bool onlyInRange) const
{
    return m_target ? m_target->enumValues(onlyInRange) : LeafOutput<T>::enumValues(onlyInRange);
}

template <class T>
Leaf::TypeE LeafRef<T>::leafType() const
{
    return Leaf::Ref;
}

template <class T>
bool LeafRef<T>::setValue(const TType& value)
{
    return m_target ? m_target->setValue(value) : false;
}

template <class T>
T LeafRef<T>::defaultValue() const
{
    return m_target ? m_target->defaultValue() : LeafOutput<T>::defaultValue();
}

template <class T>
T LeafRef<T>::max() const
{
    return m_target ? m_target->max() : LeafOutput<T>::max();
}

template <class T>
T LeafRef<T>::min() const
{
    return m_target ? m_target->min() : LeafOutput<T>::min();
}

template <class T>
T LeafRef<T>::uiMax() const
{
    return m_target ? m_target->uiMax() : LeafOutput<T>::uiMax();
}

template <class T>
T LeafRef<T>::uiMin() const
{
    return m_target ? m_target->uiMin() : LeafOutput<T>::uiMin();
}

template <class T>
T LeafRef<T>::step() const
{
    return m_target ? m_target->step() : LeafOutput<T>::step();
}

template <class T>
bool LeafRef<T>::isInRange(const TType& value) const
{
    return m_target ? m_target->isInRange(value) : LeafOutput<T>::isInRange(value);
}

template <class T>
bool LeafRef<T>::recalculate() const
{
    if (!m_target)
        return false;
    this->storedValue() = m_target->get();
    return true;
}

template <class T>
void LeafRef<T>::setReference(LeafT<T>* newTarget)
{
    Transaction guard;
    if (newTarget == m_target.data())
        return;
    if (m_target)
        this->removeDependency(m_target.data());
    if (newTarget)
        this->addDependency(newTarget);
    m_target = newTarget;
    this->invalidate();
}

} // namespace zor::param
