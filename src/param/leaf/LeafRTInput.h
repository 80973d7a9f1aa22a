#pragma once

#include "param/leaf/LeafT.h"
#include "param/ParamDoc.h"

#include <QDomElement>

namespace zor::param {

// The leaf of a setting that belongs to the running program only: set like any input, but not stored, so it is
// written only into the documents that copy a live object ("replacement") or dump it ("debug"), and read back only
// from those. Configuration files, preferences and undo snapshots never carry it.
template <class T>
class LeafRTInput : public LeafT<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafRTInput<T>, LeafT<T>)

public:
    using TType = T;

    // With withUi the leaf gets its display-unit companion, as a stored leaf does; types without one ignore it.
    LeafRTInput(Param* parent, const QString& name, const TType& initial = TType(), bool withUi = false)
        : LeafT<T>(parent, name, initial, withUi)
    {}
    ~LeafRTInput() override = default;

    static bool carriesValue(ParamDoc::RoleE role) { return role == ParamDoc::replacement || role == ParamDoc::debug; }

    // Param
    void fromElement(const QDomElement& element) override
    {
        // A normal document cannot set run-time state, even one that names the leaf.
        if (carriesValue(ParamDoc::roleOf(element)))
            LeafT<T>::fromElement(element);
        else
            Param::fromElement(element);
    }
    QDomElement toElement(ParamDoc& document) const override
    {
        if (carriesValue(document.role()))
            return LeafT<T>::toElement(document);
        return QDomElement();
    }
    bool isStored() const override { return false; }

    // Leaf
    Leaf::TypeE leafType() const override { return Leaf::RunTimeInput; }
};

#define ZOR_LEAF_RT_INPUT_VALUE_TYPES(X)                                                                               \
    X(BaseType<QString>)                                                                                               \
    X(BaseType<bool>)                                                                                                  \
    X(BaseType<int>)                                                                                                   \
    X(BaseType<unsigned int>)                                                                                          \
    X(datatype::Amplitude)                                                                                             \
    X(datatype::Angle)                                                                                                 \
    X(datatype::Double)                                                                                                \
    X(datatype::Index)                                                                                                 \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Length)                                                                                                \
    X(datatype::Percent)                                                                                               \
    X(datatype::Position)

#define ZOR_LEAF_RT_INPUT_EXTERN(Type) extern template class LeafRTInput<Type>;
ZOR_LEAF_RT_INPUT_VALUE_TYPES(ZOR_LEAF_RT_INPUT_EXTERN)
#undef ZOR_LEAF_RT_INPUT_EXTERN

} // namespace zor::param
