#pragma once

#include "param/FactoryT.h"
#include "param/LeafInput.h"
#include "param/LeafTEnum.h"
#include "param/PolymorphicParamGroup.h"
#include "param/TransformStack.h"
#include "ptwutils/lib/Exception.h"

namespace zor::flc {
struct ProbeSetup;
}

namespace zor::config {

using WedgeTypeValue = param::EnumValueOf<enums::Wedge::Type>;

// The wedge of a probe, a polymorphic group over the wedge type; only its kinds are ever created.
class Wedge : public param::PolymorphicParamGroup<WedgeTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Wedge, param::PolymorphicParamGroup<WedgeTypeValue>)

public:
    using Type = LeafType;

    // A probe whose holder has no wedge (level 4).
    class WedgeNotFoundException : public zor::Exception
    {
    public:
        explicit WedgeNotFoundException(const QString& probeName);
        ~WedgeNotFoundException() override;
    };

    Wedge(param::Param* parent, const QString& name);
    ~Wedge() override;

    unsigned elementVersion() const override;

    // Writes the wedge block of the focal-law record; false when the wedge cannot describe itself. The probe's
    // block is written before.
    virtual bool fillFlcWedge(flc::ProbeSetup& setup) const;
    // The frame of the probe mounted on this wedge.
    virtual param::TransformStack probeTransform(param::Context context) const;

    Type type;
    param::LeafInput<datatype::Length> length;
    param::LeafInput<datatype::Length> probeSideDistance;
};

} // namespace zor::config

namespace zor::param {

// The family's own name is an alias that Config::Init registers.
template <>
struct FactoryRegistersBase<config::Wedge> : std::false_type
{
};

} // namespace zor::param
