#pragma once

#include "config/Wedge.h"
#include "param/FactoryT.h"
#include "param/LeafTEnum.h"
#include "param/ParamListLeafIndex.h"
#include "param/PolyParamHolder.h"
#include "param/PolymorphicParamGroup.h"

namespace zor::config {

using ProbeClassValue = param::EnumValueOf<enums::Probe::Class>;

// One probe of a configuration, a polymorphic group over the probe class; only its kinds are ever created. The
// mono-element flag is given by the kind at construction.
class Probe : public param::PolymorphicParamGroup<ProbeClassValue>
{
    ZOR_PARAM_TYPE_NAMES(Probe, param::PolymorphicParamGroup<ProbeClassValue>)

public:
    using Type = LeafType;

    Probe(param::Param* parent, const QString& name, bool mono);
    ~Probe() override;

    unsigned elementVersion() const override;
    int classType() const override;

    virtual bool isMono() const;

    // The probe's wedge, the one item of its holder.
    Wedge* wedge() const;

    param::ParamList::LeafIndex index;
    Type type;
    param::PolyParamHolder<Wedge>* wedgeHolder;

protected:
    bool builtMono() const { return m_mono; }

private:
    const bool m_mono;
};

} // namespace zor::config

namespace zor::param {

template <>
struct FactoryRegistersBase<config::Probe> : std::false_type
{
};

} // namespace zor::param
