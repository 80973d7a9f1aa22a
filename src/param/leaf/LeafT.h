#pragma once

#include "param/value/BaseType.h"
#include "param/value/DateTime.h"
#include "param/leaf/Leaf.h"
#include "param/value/MeasuredTypes.h"
#include "param/value/Point.h"
#include "param/value/Size2d.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <type_traits>

namespace zor::param {

// A leaf holding one value of type T: the current value, the value as of the last commit, and the display-unit
// companion (the leaf itself unless it has one). Every write ends in the virtual setValue(const TType&), which
// stamps and marks a change; the transaction validates the leaf when it closes and commits or rolls it back.
//
// The members are defined in LeafTImpl.h and instantiated once per value type in the LeafT*.cpp units; a value type
// that gets a leaf adds its instantiation there and its extern declaration below.
template <class T>
class LeafT;

// The value types that have a display-unit companion.
template <class T>
inline constexpr bool hasDisplayCompanion =
    std::is_same_v<T, datatype::IntegerIndex> || std::is_same_v<T, datatype::TravelLength> ||
    std::is_same_v<T, datatype::GainPerLength> || std::is_same_v<T, datatype::TickPerLength> ||
    std::is_same_v<T, datatype::RelativePercent> || std::is_same_v<T, datatype::SamplePerLength> ||
    std::is_same_v<T, datatype::GainPerTravelLength> || std::is_same_v<T, datatype::Area> ||
    std::is_same_v<T, datatype::Angle> || std::is_same_v<T, datatype::Index> || std::is_same_v<T, datatype::Lapse> ||
    std::is_same_v<T, datatype::Point> || std::is_same_v<T, datatype::Length> ||
    std::is_same_v<T, datatype::DataSize> || std::is_same_v<T, datatype::DateTime> ||
    std::is_same_v<T, datatype::Position> || std::is_same_v<T, datatype::Velocity> ||
    std::is_same_v<T, datatype::Amplitude> || std::is_same_v<T, datatype::Frequency>;

// Builds the display-unit companion of a leaf (LeafUI.h); defined for the types of hasDisplayCompanion.
template <class T>
LeafT<T>* buildDisplayCompanion(LeafT<T>* host);

template <class T>
class LeafT : public Leaf
{
    ZOR_PARAM_TYPE_NAMES(LeafT<T>, Leaf)

public:
    using TType = T;

    // With withUi, the leaf gets its display-unit companion (a LeafUI<T> child named after it with "_ui", or the
    // world-coordinate "_world" one for points) before its value is set; types without one ignore the flag.
    LeafT(Param* parent, const QString& name, const TType& initial = TType(), bool withUi = false);
    ~LeafT() override;

    // Param
    int valueMetaType() const override;
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    QString contentsPrefix() const override;
    int validate(QString& reason) const override;
    bool areChildrenValid(QString& reason) const override;
    void commit() override;
    void rollback() override;

    // Leaf
    bool fromString(const QString& text) override;
    QString toString() const override;
    QString oldValueString() const override;
    int decimals() const override;
    int unit() const override;
    bool equalsValue(const QVariant& value) const override;
    bool isEnumerable() const override;
    QString contentsString() const override;
    QString valueString() const override;
    QVariant traits(bool ui) const override;
    ChoiceList enumValues(bool onlyInRange) const override;
    LeafT* uiLeaf() override;
    const LeafT* uiLeaf() const override;

    // Typed value; get takes the lock for the copy.
    virtual TType get() const;
    // True when the stored value changed; false for a locked leaf or an equal value. No range check: the
    // transaction's validation judges the value when it closes.
    virtual bool setValue(const TType& value);
    virtual TType defaultValue() const;
    virtual TType max() const;
    virtual TType min() const;
    virtual TType uiMax() const;
    virtual TType uiMin() const;
    virtual TType step() const;
    virtual bool isInRange(const TType& value) const;
    virtual bool equals(const TType& a, const TType& b) const;
    virtual TType normalise(const TType& value) const;

    bool operator==(const TType& value) const;

    // The validation without asking the display-unit companion: the companion's own check calls this on its target,
    // so that the two never ask each other in turn.
    int validateOwnValue(QString& reason) const;

    // The values a leaf of the class is offered, built once.
    static const ChoiceList& staticEnumValues();

    // Text leaves: the maximum length is decimals().
    template <class U = T, std::enable_if_t<std::is_same_v<U, BaseType<QString>>, int> = 0>
    bool fitsMaxLength(const QString& text) const
    {
        return text.size() <= decimals();
    }
    template <class U = T, std::enable_if_t<std::is_same_v<U, BaseType<QString>>, int> = 0>
    bool setValue(const char* text)
    {
        return setValue(TType(QString::fromUtf8(text)));
    }

    // RelativePercent, Lapse and Velocity leaves: hands a display unit to the companion; raises when the leaf has none.
    template <class U = T,
              std::enable_if_t<std::is_same_v<U, datatype::RelativePercent> || std::is_same_v<U, datatype::Lapse> ||
                                   std::is_same_v<U, datatype::Velocity>,
                               int> = 0>
    void forceUnit(const int& unitCode)
    {
        forceCompanionUnit(unitCode);
    }

protected:
    // For the constructors that build a display-unit companion: the leaf owns it and deletes it.
    void setCompanion(LeafT* companion);
    // The companion's reaction to a forced display unit; only companions accept one.
    virtual void acceptForcedUnit(const int& unitCode);

    // The type's own limits, whatever a class overrides.
    static TType builtInMin();
    static TType builtInMax();

    // The current and the committed value as stored, without the lock and without a stamp or a notification: for
    // the roles that compute the value inside const reads, or that latch it without notifying.
    TType& storedValue() const { return m_value; }
    TType& committedValue() { return m_committed; }
    const TType& committedValue() const { return m_committed; }

private:
    void forceCompanionUnit(const int& unitCode);
    int validateValue(QString& reason, bool askCompanion) const;
    void logUnreadableText(const QString& text) const;

    LeafT* m_companion;
    // Computed leaves recalculate it inside their const reads.
    mutable TType m_value;
    TType m_committed;
};

#define ZOR_LEAF_VALUE_TYPES(X)                                                                                        \
    X(BaseType<QString>)                                                                                               \
    X(BaseType<bool>)                                                                                                  \
    X(BaseType<int>)                                                                                                   \
    X(BaseType<unsigned int>)                                                                                          \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Angle)                                                                                                 \
    X(datatype::Area)                                                                                                  \
    X(datatype::DataSize)                                                                                              \
    X(datatype::Double)                                                                                                \
    X(datatype::ElectricPotential)                                                                                     \
    X(datatype::Frequency)                                                                                             \
    X(datatype::Gain)                                                                                                  \
    X(datatype::GainPerLapse)                                                                                          \
    X(datatype::GainPerLength)                                                                                         \
    X(datatype::GainPerTravelLength)                                                                                   \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::Percent)                                                                                               \
    X(datatype::Position)                                                                                              \
    X(datatype::Power)                                                                                                 \
    X(datatype::RelativePercent)                                                                                       \
    X(datatype::Resistance)                                                                                            \
    X(datatype::RotationPerMinute)                                                                                     \
    X(datatype::SamplePerLength)                                                                                       \
    X(datatype::Temperature)                                                                                           \
    X(datatype::TickPerLength)                                                                                         \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::Velocity)                                                                                              \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::Index)                                                                                                 \
    X(datatype::Point)                                                                                                 \
    X(datatype::Size2d)                                                                                                \
    X(datatype::DateTime)

#define ZOR_LEAF_EXTERN(Type) extern template class LeafT<Type>;
ZOR_LEAF_VALUE_TYPES(ZOR_LEAF_EXTERN)
#undef ZOR_LEAF_EXTERN
// The enum leaves have their own list and extern declarations: LeafTEnum.h.

// Registers the class factories of the leaf classes that parameter lists create by name.
void registerLeafFactories();

} // namespace zor::param
