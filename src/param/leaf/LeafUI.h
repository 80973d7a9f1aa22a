#pragma once

#include "param/leaf/LeafRef.h"

namespace zor::param {

// The display companion of a measured leaf (its target and parent): it shows the target's value, limits, default
// and step in the unit the user works in (after the unit system, the travel mode, a forced unit, the value's own
// magnitude...) and converts every write back into the target's unit. It depends on its unit sources, so that a
// change of one makes it dirty in the same transaction; unit and decimals are computed at every call.
//
// The members are defined in LeafUIImpl.h and instantiated in the LeafUI*.cpp units.
template <class T>
class LeafUI : public LeafRef<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafUI<T>, LeafRef<T>)

public:
    using TType = T;
    using LeafT<T>::setValue;

    // A child of the target named name; createLeafUI (or the leaf constructors) connect the unit sources.
    LeafUI(LeafT<T>* target, const QString& name);
    ~LeafUI() override;

    // From the target's unit into the display unit and back.
    TType toUi(const TType& value) const;
    TType fromUi(const TType& value) const;
    // Makes the companion depend on the parameters that choose its display unit. Inside a transaction.
    void connectUnitSources();
    // Lapse, Velocity, Frequency and RelativePercent: the unit to show; raises zor::Exception for a code the type
    // does not accept. No notification: call it while the companion is dirty or from a unit source's change.
    void forceUnit(int unitCode);
    int forcedUnit() const { return m_forcedUnit; }

    // Points: the companion "_world" that shows the point in world coordinates.
    static LeafUI* createWorldLeaf(LeafT<T>* pointLeaf);

    // Param
    int validate(QString& reason) const override;

    // Leaf
    int decimals() const override;
    int unit() const override;
    QString contentsString() const override;
    Leaf::TypeE leafType() const override;
    double storedPerShown() const override;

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

protected:
    void acceptForcedUnit(const int& unitCode) override;

private:
    TType convertedLimit(const TType& limit, const TType& unbounded) const;
    void logFailure(const char* text) const;

    int m_forcedUnit = 0;
};

// Builds the display companion of a leaf ("_ui" appended to its name), connects its unit sources inside a nested
// transaction and answers it; the caller makes it the leaf's uiLeaf. Inside a transaction.
template <class T>
LeafUI<T>* createLeafUI(LeafT<T>* leaf);

#define ZOR_LEAF_UI_VALUE_TYPES(X)                                                                                     \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::GainPerLength)                                                                                         \
    X(datatype::TickPerLength)                                                                                         \
    X(datatype::RelativePercent)                                                                                       \
    X(datatype::SamplePerLength)                                                                                       \
    X(datatype::GainPerTravelLength)                                                                                   \
    X(datatype::Area)                                                                                                  \
    X(datatype::Angle)                                                                                                 \
    X(datatype::Index)                                                                                                 \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Point)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::DataSize)                                                                                              \
    X(datatype::DateTime)                                                                                              \
    X(datatype::Position)                                                                                              \
    X(datatype::Velocity)                                                                                              \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Frequency)

#define ZOR_LEAF_UI_EXTERN(Type)                                                                                       \
    extern template class LeafUI<Type>;                                                                                \
    extern template LeafUI<Type>* createLeafUI<Type>(LeafT<Type>*);
ZOR_LEAF_UI_VALUE_TYPES(ZOR_LEAF_UI_EXTERN)
#undef ZOR_LEAF_UI_EXTERN

} // namespace zor::param
