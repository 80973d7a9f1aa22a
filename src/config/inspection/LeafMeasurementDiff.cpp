/*
 * Computes a - b, or its magnitude, from two measurement leaves and presents the result as a
 * read-only leaf. Both recalculate() variants go through difference(), which alone reads the
 * inputs and refuses when one is gone. Texts, unit and choices are forwarded to the first input as
 * long as it exists. When an input goes on death row, notifyDependencyAffected() queues a removal,
 * and removeFromListIfInputGone() later decides whether it is still due. The inputs are not owned:
 * they are held through QPointer, so each use checks them first.
 */
#include "config/inspection/LeafMeasurementDiff.h"

#include "param/ParamList.h"
#include "param/Transaction.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zor::config {

// A null input is accepted: it is not registered as a dependency, and inputsPresent() then stays
// false, so the leaf is hidden and computes nothing.
template <class T>
LeafMeasurementDiff<T>::LeafMeasurementDiff(param::Param* parent, const QString& name, param::Leaf* a, param::Leaf* b,
                                            const QString& uiName)
    : param::LeafOutput<T>(parent, name, false)
    , m_a(a)
    , m_b(b)
    , m_uiName(uiName)
{
    param::Transaction guard;
    if (a)
        this->addDependency(a);
    if (b)
        this->addDependency(b);
}

template <class T>
LeafMeasurementDiff<T>::~LeafMeasurementDiff() = default;

// QPointer turns null once an input is destroyed. Before that, an input can sit on death row while
// its object still exists, so both states are tested.
template <class T>
bool LeafMeasurementDiff<T>::inputsPresent() const
{
    return m_a && m_b && !m_a->isOnDeathRow() && !m_b->isOnDeathRow();
}

template <class T>
QString LeafMeasurementDiff<T>::uiNameShort() const
{
    return m_uiName;
}

template <class T>
QString LeafMeasurementDiff<T>::uiNameLong() const
{
    return m_uiName;
}

template <class T>
QString LeafMeasurementDiff<T>::uiNameMedium() const
{
    return m_uiName;
}

// The forwarding methods test m_a alone, so an input on death row still supplies its properties
// until it is destroyed; after that the base class answers.
template <class T>
param::Param::WidgetProps LeafMeasurementDiff<T>::widgetProperties() const
{
    return m_a ? m_a->widgetProperties() : param::LeafOutput<T>::widgetProperties();
}

template <class T>
QString LeafMeasurementDiff<T>::helpFile() const
{
    return m_a ? m_a->helpFile() : param::LeafOutput<T>::helpFile();
}

template <class T>
QString LeafMeasurementDiff<T>::helpString() const
{
    return m_a ? m_a->helpString() : param::LeafOutput<T>::helpString();
}

template <class T>
bool LeafMeasurementDiff<T>::isShown() const
{
    param::Transaction guard;
    return inputsPresent() && m_a->isShown() && m_b->isShown();
}

template <class T>
bool LeafMeasurementDiff<T>::isUiEnabled() const
{
    return false;
}

template <class T>
int LeafMeasurementDiff<T>::validate(QString& reason) const
{
    param::Transaction guard;
    // Leaving with its input: it must not block the change that removes the input.
    if (!inputsPresent())
        return 2;
    // The && stops at the first refusal, so reason gets the text of b only if a is valid.
    return m_a->isValid(reason) && m_b->isValid(reason) ? 2 : 0;
}

template <class T>
void LeafMeasurementDiff<T>::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    // Pointer identity decides here; a notification from anything else falls through to a plain
    // invalidation.
    const bool input = dependency && (dependency == m_a.data() || dependency == m_b.data());
    if (input && dependency->isOnDeathRow()) {
        // The list deletes an item created in this transaction at once, and the input is still notifying its
        // dependents: the removal waits until that is over.
        if (!this->isOnDeathRow() && !m_removalQueued) {
            // Set before queuing, so that further notifications in the same event-loop turn do not
            // queue a second call. Since this is the call's context object, Qt drops the call if
            // the leaf is destroyed first.
            m_removalQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { removeFromListIfInputGone(); }, Qt::QueuedConnection);
        }
        return;
    }
    this->invalidate();
}

template <class T>
void LeafMeasurementDiff<T>::removeFromListIfInputGone()
{
    param::Transaction guard;
    // Reset before the checks, so that a later removal of the input can be queued again even if
    // this one turns out to be cancelled.
    m_removalQueued = false;
    // A cancelled removal brought the input back.
    if (this->isOnDeathRow() || inputsPresent())
        return;
    // A parent that is not a ParamList leaves the leaf where it is. Nothing may touch members
    // after removeChild(), as this object may be deleted by then.
    if (auto* list = dynamic_cast<param::ParamList*>(this->parentParam()))
        list->removeChild(this);
}

template <class T>
int LeafMeasurementDiff<T>::unit() const
{
    return m_a ? m_a->unit() : param::LeafOutput<T>::unit();
}

template <class T>
int LeafMeasurementDiff<T>::decimals() const
{
    return m_a ? m_a->decimals() : param::LeafOutput<T>::decimals();
}

template <class T>
bool LeafMeasurementDiff<T>::isEnumerable() const
{
    return m_a ? m_a->isEnumerable() : param::LeafOutput<T>::isEnumerable();
}

template <class T>
param::Leaf::ChoiceList LeafMeasurementDiff<T>::enumValues(bool onlyInRange) const
{
    return m_a ? m_a->enumValues(onlyInRange) : param::LeafOutput<T>::enumValues(onlyInRange);
}

template <class T>
bool LeafMeasurementDiff<T>::difference(double& result) const
{
    if (!inputsPresent())
        return false;
    const double a = m_a->value().toDouble();
    const double b = m_b->value().toDouble();
    result = a - b;
    // For indexes, 2.7 - 5.0 = -2.3 becomes -2, as trunc() rounds towards zero. 2147483647 - (-1)
    // = 2147483648 becomes 2147483647.
    if constexpr (std::is_same_v<T, datatype::IntegerIndex>) {
        // Two ints differ by more than an int holds: kept at the nearest bound.
        constexpr double low = std::numeric_limits<int>::min();
        constexpr double high = std::numeric_limits<int>::max();
        // Clamping comes before the cast in recalculate(), as converting a double outside the
        // range of int is undefined. With this argument order a NaN ends at the lower bound.
        result = std::trunc(std::min(high, std::max(low, result)));
    }
    return true;
}

template <class T>
bool LeafMeasurementDiff<T>::recalculate() const
{
    double d = 0.0;
    if (!difference(d))
        return false;
    this->storedValue() = T(static_cast<typename T::ValueType>(d));
    return true;
}

template <class T>
LeafMeasurementDiffAbsolute<T>::~LeafMeasurementDiffAbsolute() = default;

template <class T>
bool LeafMeasurementDiffAbsolute<T>::recalculate() const
{
    double d = 0.0;
    if (!this->difference(d))
        return false;
    double magnitude = std::fabs(d);
    // The negative bound has no positive counterpart: a difference of -2147483648 has the
    // magnitude 2147483648, one more than an int holds, and is stored as 2147483647.
    if constexpr (std::is_same_v<T, datatype::IntegerIndex>)
        magnitude = std::min(magnitude, static_cast<double>(std::numeric_limits<int>::max()));
    this->storedValue() = T(static_cast<typename T::ValueType>(magnitude));
    return true;
}

#define ZOR_LEAF_MEASUREMENT_DIFF_INSTANCE(Type)                                                                       \
    template class LeafMeasurementDiff<Type>;                                                                          \
    template class LeafMeasurementDiffAbsolute<Type>;
// The header declares these instances extern, so they must be instantiated here. Both sides expand
// the same type list, which keeps them in step.
ZOR_LEAF_MEASUREMENT_DIFF_TYPES(ZOR_LEAF_MEASUREMENT_DIFF_INSTANCE)
#undef ZOR_LEAF_MEASUREMENT_DIFF_INSTANCE

} // namespace zor::config
