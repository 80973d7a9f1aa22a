#pragma once

#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"

namespace zor::param {

// An input whose visible value is the raw value the user entered, limited by adjust to what other parameters
// allow now. The raw value lives in the stored child "realLeaf", so a request that cannot be honoured now comes
// back by itself when the bounds widen, and files keep what the user gave.
//
// The members are defined in LeafInputAdjImpl.h and instantiated in LeafInputAdj.cpp.
template <class T>
class LeafInputAdj : public LeafOutput<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafInputAdj<T>, LeafOutput<T>)

public:
    using TType = T;
    using LeafT<T>::setValue;

    // The raw value; shown and written with the owner's decimals.
    class RealLeaf : public LeafInput<T>
    {
        ZOR_PARAM_TYPE_NAMES(RealLeaf, LeafInput<T>)

    public:
        RealLeaf(LeafInputAdj* owner, const TType& initial);
        ~RealLeaf() override;
        int decimals() const override;
    };

    LeafInputAdj(Param* parent, const QString& name, const TType& initial, bool withUi);
    ~LeafInputAdj() override;

    RealLeaf& realLeaf() { return m_realLeaf; }
    const RealLeaf& realLeaf() const { return m_realLeaf; }

    // Param: the plain parameter loading, so that the "realLeaf" element sets the raw value.
    void fromElement(const QDomElement& element) override;
    // Editable, unless locked.
    bool isUiEnabled() const override;
    QString contentsPrefix() const override;

    // Writes the raw value (the steps of a typed leaf's write, applied to realLeaf).
    bool setValue(const TType& value) override;
    // The adjusted raw value; always true.
    bool recalculate() const override;
    // The raw value limited to what the other parameters allow; reads them, changes none.
    virtual TType adjust(const TType& raw) const = 0;

private:
    RealLeaf m_realLeaf;
};

#define ZOR_LEAF_INPUT_ADJ_VALUE_TYPES(X)                                                                              \
    X(BaseType<unsigned int>)                                                                                          \
    X(datatype::Lapse)                                                                                                 \
    X(datatype::Position)

#define ZOR_LEAF_INPUT_ADJ_EXTERN(Type) extern template class LeafInputAdj<Type>;
ZOR_LEAF_INPUT_ADJ_VALUE_TYPES(ZOR_LEAF_INPUT_ADJ_EXTERN)
#undef ZOR_LEAF_INPUT_ADJ_EXTERN

} // namespace zor::param
