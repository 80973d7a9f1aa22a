/*
 * Implements the common base of the probe kinds and ties each numeric probe class to the type name
 * of the kind that implements it. The kinds override classType() and isMono(); the base supplies
 * the index, the type and the wedge holder.
 */
#include "config/Probe.h"

#include "config/Probe1d.h"
#include "config/Probe2d.h"
#include "config/ProbeMono.h"
#include "config/ProbeMonoCircular.h"
#include "param/PolymorphicParamGroupImpl.h"

namespace zor::param {

// The numbers must agree with classType() of each kind, for example 3 for ProbeMono. Any other
// value, including the base's 0, gives a null string. The specialisation has to stand before the
// explicit instantiations below.
template <>
QString PolymorphicParamGroup<config::ProbeClassValue>::familyClassName(int value)
{
    switch (value) {
    case 1:
        return config::Probe1d::staticTypeName();
    case 2:
        return config::Probe2d::staticTypeName();
    case 3:
        return config::ProbeMono::staticTypeName();
    case 4:
        return config::ProbeMonoCircular::staticTypeName();
    default:
        return QString();
    }
}

template class LeafOutput<config::ProbeClassValue>;
template class PolymorphicParamGroup<config::ProbeClassValue>;

} // namespace zor::param

namespace zor::config {

namespace {
// The comma expression calls instance() for its effect during static initialisation and then
// yields true.
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<Probe>::instance(), true);
} // namespace

Probe::Probe(param::Param* parent, const QString& name, bool mono)
    : PolymorphicParamGroup(parent, name)
    , index(this, QStringLiteral("index"))
    , type(this, QStringLiteral("type"))
    , wedgeHolder(new param::PolyParamHolder<Wedge>(this, QStringLiteral("wedge")))
    , m_mono(mono)
{}

Probe::~Probe() = default;

unsigned Probe::elementVersion() const
{
    return 4;
}

int Probe::classType() const
{
    return 0;
}

bool Probe::isMono() const
{
    return false;
}

Wedge* Probe::wedge() const
{
    return (*wedgeHolder)[0u];
}

} // namespace zor::config
