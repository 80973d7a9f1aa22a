/*
 * Turns a typed leaf into one of the kind Input and lists the value types for which it is built
 * ahead of time. Construction and value handling pass straight to LeafT; the override of leafType
 * is what sets the class apart. One macro holds the type list: here it expands to extern
 * declarations, and LeafInput.cpp expands it again to the matching definitions, so the two cannot
 * drift apart. LeafInputAdj builds its raw child on this class.
 */
#pragma once

#include "param/leaf/LeafT.h"

namespace zor::param {

// The leaf of a setting that belongs to the saved state: a typed leaf that is written into every parameter document
// and read back from it, and whose changes count for the stored modification stamp of its branch. It adds nothing
// to the typed leaf but its kind and its names.
template <class T>
class LeafInput : public LeafT<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafInput<T>, LeafT<T>)

public:
    using TType = T;

    // Without an initial value the leaf starts from a value-initialised TType. The arguments go to
    // LeafT unchanged, with withUi off unless the caller asks for it.
    LeafInput(Param* parent, const QString& name, const TType& initial = TType(), bool withUi = false)
        : LeafT<T>(parent, name, initial, withUi)
    {}
    ~LeafInput() override = default;

    // Replaces the Basic of the root class. While the LeafT constructor runs, a virtual call does
    // not reach this override yet, so code there cannot rely on the kind.
    Leaf::TypeE leafType() const override { return Leaf::Input; }
};

// X is applied once to each type. An entry must have no comma outside parentheses, since the
// preprocessor would take it for two arguments. A type left out still works, but is then
// instantiated in each source file that uses it.
#define ZOR_LEAF_INPUT_VALUE_TYPES(X)                                                                                  \
    X(BaseType<QString>)                                                                                               \
    X(BaseType<bool>)                                                                                                  \
    X(BaseType<unsigned int>)                                                                                          \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Angle)                                                                                                 \
    X(datatype::DateTime)                                                                                              \
    X(datatype::Double)                                                                                                \
    X(datatype::ElectricPotential)                                                                                     \
    X(datatype::Frequency)                                                                                             \
    X(datatype::Gain)                                                                                                  \
    X(datatype::GainPerLength)                                                                                         \
    X(datatype::GainPerTravelLength)                                                                                   \
    X(datatype::Index)                                                                                                 \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::Percent)                                                                                               \
    X(datatype::Position)                                                                                              \
    X(datatype::RelativePercent)                                                                                       \
    X(datatype::Size2d)                                                                                                \
    X(datatype::TickPerLength)                                                                                         \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::Velocity)

// Tells including files not to instantiate the class's non-inline members themselves; the linker
// takes them from the definitions in LeafInput.cpp, and a type declared here without one there may
// fail to link.
#define ZOR_LEAF_INPUT_EXTERN(Type) extern template class LeafInput<Type>;
// Has to come after the class template, which must be declared before an instantiation of it can
// be named.
ZOR_LEAF_INPUT_VALUE_TYPES(ZOR_LEAF_INPUT_EXTERN)
#undef ZOR_LEAF_INPUT_EXTERN

} // namespace zor::param
