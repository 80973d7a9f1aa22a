#pragma once

#include "Param.h"

namespace zor::param {

// The base of the parameters that hold one value.
class Leaf : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(Leaf, Param)

public:
    // The kind of leaf; outputs are rolled back after every other parameter.
    enum TypeE : int { Basic = 0, Input = 1, RunTimeInput = 2, Output = 3, Ref = 4, UI = 5 };
    Q_ENUM(TypeE)
    // Display names of TypeE, indexed by value.
    ZOR_ENUM_STRINGS(TypeE, typeNames)

    explicit Leaf(Param* parent = nullptr, const QString& name = QString());
    ~Leaf() override;

    Param::TypeE type() const override;
    virtual TypeE leafType() const;
};

} // namespace zor::param
