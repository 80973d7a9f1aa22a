#pragma once

#include "param/leaf/LeafOutput.h"

#include <QPointer>

namespace zor::param {

// A leaf that stands for another leaf of the same value type: it shows the target's value, limits, unit, texts and
// help as its own, hands every write to the target, can be re-targeted, and optionally removes itself from its list
// when the target is removed. A reference whose target object is gone answers the leaf's own defaults, is not UI
// enabled and does not recalculate.
//
// The members are defined in LeafRefImpl.h and instantiated in LeafRef.cpp.
template <class T>
class LeafRef : public LeafOutput<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafRef<T>, LeafOutput<T>)

public:
    using TType = T;
    using LeafT<T>::setValue;

    // Inside a transaction. uiName: a null text for none. removeWithTarget needs a ParamList parent.
    LeafRef(Param* parent, const QString& name, LeafT<T>* target, const QString& uiName, bool readOnly,
            bool removeWithTarget, bool withUi);
    ~LeafRef() override;

    LeafT<T>* target() const { return m_target.data(); }
    bool isReadOnly() const { return m_readOnly; }
    bool removesWithTarget() const { return m_removeWithTarget; }
    // The reference's own UI name; a null text shows the target's.
    const QString& ownUiName() const { return m_uiName; }
    void setOwnUiName(const QString& name) { m_uiName = name; }

    // Param
    QString uiNameShort() const override;
    QString uiNameLong() const override;
    QString uiNameMedium() const override;
    Param::WidgetProps widgetProperties() const override;
    bool isShown() const override;
    bool isUiEnabled() const override;
    QString helpFile() const override;
    QString helpString() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    int validate(QString& reason) const override;

    // Leaf
    int decimals() const override;
    int unit() const override;
    QString contentsString() const override;
    Leaf::ChoiceList enumValues(bool onlyInRange) const override;
    Leaf::TypeE leafType() const override;

    // LeafT
    bool setValue(const TType& value) override;
    TType defaultValue() const override;
    TType max() const override;
    TType min() const override;
    TType uiMax() const override;
    TType uiMin() const override;
    TType step() const override;
    bool isInRange(const TType& value) const override;

    bool recalculate() const override;
    virtual void setReference(LeafT<T>* newTarget);

private:
    QPointer<LeafT<T>> m_target;
    QString m_uiName;
    bool m_removeWithTarget;
    bool m_readOnly;
};

#define ZOR_LEAF_REF_VALUE_TYPES(X)                                                                                    \
    X(BaseType<QString>)                                                                                               \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::GainPerLength)                                                                                         \
    X(datatype::TickPerLength)                                                                                         \
    X(datatype::RelativePercent)                                                                                       \
    X(datatype::SamplePerLength)                                                                                       \
    X(datatype::GainPerTravelLength)                                                                                   \
    X(datatype::Area)                                                                                                  \
    X(datatype::Gain)                                                                                                  \
    X(datatype::Angle)                                                                                                 \
    X(datatype::Index)                                                                                                 \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Point)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::Percent)                                                                                               \
    X(datatype::DataSize)                                                                                              \
    X(datatype::DateTime)                                                                                              \
    X(datatype::Position)                                                                                              \
    X(datatype::Velocity)                                                                                              \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Frequency)

#define ZOR_LEAF_REF_EXTERN(Type) extern template class LeafRef<Type>;
ZOR_LEAF_REF_VALUE_TYPES(ZOR_LEAF_REF_EXTERN)
#undef ZOR_LEAF_REF_EXTERN

} // namespace zor::param
