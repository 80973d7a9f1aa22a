#pragma once

#include "param/ParamT.h"

namespace zor::param {

// The stored form of a run-time value: it counts for the stored modification stamp of its branch. The payload has
// no generic element form, so every concrete class writes and reads it itself.
template <class T>
class Input : public ParamT<T>
{
    ZOR_PARAM_TYPE_NAMES(Input<T>, ParamT<T>)

public:
    Input(Param* parent, const QString& name, const T& value = T())
        : ParamT<T>(parent, name, value)
    {}
    ~Input() override = default;

    // Param
    void fromElement(const QDomElement& element) override = 0;
    QDomElement toElement(ParamDoc& document) const override = 0;
    Param::TypeE type() const override { return Param::INPUT; }
    bool isStored() const override { return true; }
};

extern template class Input<std::bitset<128>>;

} // namespace zor::param
