#pragma once

#include "param/FactoryT.h"
#include "param/LeafTEnum.h"
#include "param/PolymorphicParamGroup.h"

namespace zor::config {

using WedgeTypeValue = param::EnumValueOf<enums::Wedge::Type>;

// The wedge of a probe, a polymorphic group over the wedge type; only its kinds are ever created.
class Wedge : public param::PolymorphicParamGroup<WedgeTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Wedge, param::PolymorphicParamGroup<WedgeTypeValue>)

public:
    using Type = LeafType;

    Wedge(param::Param* parent, const QString& name);
    ~Wedge() override;

    unsigned elementVersion() const override;

    Type type;
};

} // namespace zor::config

namespace zor::param {

// The family's own name is an alias that Config::Init registers.
template <>
struct FactoryRegistersBase<config::Wedge> : std::false_type
{
};

} // namespace zor::param
