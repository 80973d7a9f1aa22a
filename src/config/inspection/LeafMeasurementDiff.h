#pragma once

#include "param/leaf/LeafOutput.h"

#include <QPointer>
#include <QString>

namespace zor::config {

// The difference a - b of two measurements of one value type, shown under a name of its own with the texts, flags
// and unit of a. It leaves its list when a or b is removed from theirs.
template <class T>
class LeafMeasurementDiff : public param::LeafOutput<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafMeasurementDiff<T>, param::LeafOutput<T>)

public:
    using TType = T;

    // a and b: measurements read as numbers, usually of the value type T (an index difference may be taken
    // between fractional positions).
    LeafMeasurementDiff(param::Param* parent, const QString& name, param::Leaf* a, param::Leaf* b,
                        const QString& uiName);
    ~LeafMeasurementDiff() override;

    param::Leaf* a() const { return m_a.data(); }
    param::Leaf* b() const { return m_b.data(); }

    // Param
    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString uiNameMedium() const override;
    param::Param::WidgetProps widgetProperties() const override;
    QString helpFile() const override;
    QString helpString() const override;
    bool isShown() const override;
    bool isUiEnabled() const override;
    int validate(QString& reason) const override;
    void notifyDependencyAffected(const param::Param* dependency) override;

    // Leaf
    int unit() const override;
    int decimals() const override;
    bool isEnumerable() const override;
    param::Leaf::ChoiceList enumValues(bool onlyInRange) const override;

    bool recalculate() const override;

protected:
    // a - b, as the value type counts it (an index difference truncated); false when an input is gone.
    bool difference(double& result) const;

private:
    bool inputsPresent() const;
    // Called once the notification that put an input on death row is over: the list may delete this leaf at once.
    void removeFromListIfInputGone();

    QPointer<param::Leaf> m_a;
    QPointer<param::Leaf> m_b;
    QString m_uiName;
    bool m_removalQueued = false;
};

// The distance |a - b| between two measurements.
template <class T>
class LeafMeasurementDiffAbsolute : public LeafMeasurementDiff<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafMeasurementDiffAbsolute<T>, LeafMeasurementDiff<T>)

public:
    using LeafMeasurementDiff<T>::LeafMeasurementDiff;
    ~LeafMeasurementDiffAbsolute() override;

    bool recalculate() const override;
};

#define ZOR_LEAF_MEASUREMENT_DIFF_TYPES(X)                                                                             \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::Position)                                                                                              \
    X(datatype::Amplitude)

#define ZOR_LEAF_MEASUREMENT_DIFF_EXTERN(Type)                                                                         \
    extern template class LeafMeasurementDiff<Type>;                                                                   \
    extern template class LeafMeasurementDiffAbsolute<Type>;
ZOR_LEAF_MEASUREMENT_DIFF_TYPES(ZOR_LEAF_MEASUREMENT_DIFF_EXTERN)
#undef ZOR_LEAF_MEASUREMENT_DIFF_EXTERN

} // namespace zor::config
