#pragma once

#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Watcher.h"

namespace zor::param {

// A computed, read-only leaf. Derived classes declare their inputs (directly with addDependency, or through the
// embedded watcher with addInput) and compute the value in recalculate. A change of an input only makes the leaf
// dirty and notifies its dependents; the next get recalculates. Writes are refused, the value is never stored in a
// parameter file, and a cancelled transaction leaves the leaf dirty so that it follows the restored inputs.
//
// The members are defined in LeafOutputImpl.h and instantiated in the LeafOutput*.cpp units.
template <class T>
class LeafOutput : public LeafT<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafOutput<T>, LeafT<T>)

public:
    using TType = T;
    using LeafT<T>::setValue;

    // With withUi the display companion comes first among the children, before the watcher.
    LeafOutput(Param* parent, const QString& name, bool withUi = false);
    ~LeafOutput() override;

    // Recalculates first when dirty; a failed recalculation leaves the value stored last. Takes the lock.
    TType get() const override;
    // Refused with an error line: the value is computed.
    bool setValue(const TType& value) override;

    // The value is stale: dirty, a new stamp, and the dependents are told.
    void invalidate();
    // Watches the input unless the leaf already depends on it itself.
    void addInput(Param* input);

    bool isDirty() const { return m_dirty; }
    const Watcher& inputWatcher() const { return m_inputWatcher; }
    Watcher& inputWatcher() { return m_inputWatcher; }

    // Param
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(ParamDoc& document) const override;
    bool isUiEnabled() const override;
    bool isStored() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    void rollback() override;
    void commit() override;

    // Leaf
    Leaf::TypeE leafType() const override;

    // Stores the value in storedValue() and answers true; false when it cannot be computed now (the stored value
    // then stays as it was).
    virtual bool recalculate() const = 0;

private:
    mutable bool m_dirty = true;
    Watcher m_inputWatcher;
};

#define ZOR_LEAF_OUTPUT_VALUE_TYPES(X)                                                                                 \
    X(BaseType<QString>)                                                                                               \
    X(BaseType<bool>)                                                                                                  \
    X(BaseType<unsigned int>)                                                                                          \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::Index)                                                                                                 \
    X(datatype::Point)                                                                                                 \
    X(datatype::DateTime)                                                                                              \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Angle)                                                                                                 \
    X(datatype::Area)                                                                                                  \
    X(datatype::DataSize)                                                                                              \
    X(datatype::Frequency)                                                                                             \
    X(datatype::Gain)                                                                                                  \
    X(datatype::GainPerLength)                                                                                         \
    X(datatype::GainPerTravelLength)                                                                                   \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::Percent)                                                                                               \
    X(datatype::Position)                                                                                              \
    X(datatype::Power)                                                                                                 \
    X(datatype::RelativePercent)                                                                                       \
    X(datatype::SamplePerLength)                                                                                       \
    X(datatype::TickPerLength)                                                                                         \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::Velocity)

// The enumerations with computed leaves (compiled in LeafOutputEnum.cpp), besides the averaging class.
#define ZOR_LEAF_OUTPUT_ENUMS(X)                                                                                       \
    X(TravelMode)                                                                                                      \
    X(viewoptions::Grids)                                                                                              \
    X(viewoptions::Rulers)                                                                                             \
    X(DataResolution)                                                                                                  \
    X(PAUT)                                                                                                            \
    X(Scan::IftGateType)                                                                                               \
    X(Scan::Type)                                                                                                      \
    X(Scan::UserType)                                                                                                  \
    X(Weld::Type)                                                                                                      \
    X(Probe::Class)                                                                                                    \
    X(Probe::UserType)                                                                                                 \
    X(Wedge::Type)                                                                                                     \
    X(Encoder::AxisId)                                                                                                 \
    X(Encoder::Trigger)                                                                                                \
    X(ViewType)

#define ZOR_LEAF_OUTPUT_EXTERN(Type) extern template class LeafOutput<Type>;
ZOR_LEAF_OUTPUT_VALUE_TYPES(ZOR_LEAF_OUTPUT_EXTERN)
#undef ZOR_LEAF_OUTPUT_EXTERN
#define ZOR_LEAF_OUTPUT_ENUM_EXTERN(Scope) extern template class LeafOutput<EnumValueOf<enums::Scope>>;
ZOR_LEAF_OUTPUT_ENUMS(ZOR_LEAF_OUTPUT_ENUM_EXTERN)
#undef ZOR_LEAF_OUTPUT_ENUM_EXTERN
extern template class LeafOutput<enums::Scan::Averaging::EClass>;

} // namespace zor::param
