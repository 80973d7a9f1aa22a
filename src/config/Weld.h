#pragma once

#include "param/LeafTEnum.h"
#include "param/PolymorphicParamGroup.h"

namespace zor::config {

using WeldTypeValue = param::EnumValueOf<enums::Weld::Type>;

// The weld of a part, a polymorphic group over the weld type; this class stands for "None". Its registry holds it
// from start-up on and gets the shapes at Config::Init.
class Weld : public param::PolymorphicParamGroup<WeldTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Weld, param::PolymorphicParamGroup<WeldTypeValue>)

public:
    using Type = LeafType;

    Weld(param::Param* parent, const QString& name);
    ~Weld() override;

    int classType() const override;

    Type weldType;
};

} // namespace zor::config
