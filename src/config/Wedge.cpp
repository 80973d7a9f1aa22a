#include "config/Wedge.h"

#include "config/WedgeAngular.h"
#include "config/WedgeFlat.h"
#include "config/WedgeNone.h"
#include "param/PolymorphicParamGroupImpl.h"

namespace zor::param {

template <>
QString PolymorphicParamGroup<config::WedgeTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::WedgeNone::staticTypeName();
    case 1:
        return config::WedgeAngular::staticTypeName();
    case 2:
        return config::WedgeFlat::staticTypeName();
    default:
        return QString();
    }
}

template class PolymorphicParamGroup<config::WedgeTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<Wedge>::instance(), true);
} // namespace

Wedge::WedgeNotFoundException::WedgeNotFoundException(const QString& probeName)
    : zor::Exception(QStringLiteral("Probe %1 currently has no wedge!").arg(probeName), zor::Exception::StorageError)
{}

Wedge::WedgeNotFoundException::~WedgeNotFoundException() = default;

Wedge::Wedge(param::Param* parent, const QString& name)
    : PolymorphicParamGroup(parent, name)
    , type(this, QStringLiteral("type"))
    , length(this, QStringLiteral("length"), datatype::Length(0), true)
    , probeSideDistance(this, QStringLiteral("probeSideDistance"), datatype::Length(0), true)
{}

Wedge::~Wedge() = default;

bool Wedge::fillFlcWedge(flc::ProbeSetup& /*setup*/) const
{
    // No wedge geometry yet: the block stays zero.
    return true;
}

param::TransformStack Wedge::probeTransform(param::Context /*context*/) const
{
    return param::TransformStack::identity();
}

unsigned Wedge::elementVersion() const
{
    return 5;
}

} // namespace zor::config
