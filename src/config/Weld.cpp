#include "config/Weld.h"

#include "config/WeldAsymetricalDoubleU.h"
#include "config/WeldAsymetricalDoubleV.h"
#include "config/WeldAsymetricalSingleU.h"
#include "config/WeldAsymetricalSingleV.h"
#include "config/WeldCustomUJ.h"
#include "config/WeldDoubleU.h"
#include "config/WeldDoubleV.h"
#include "config/WeldSingleU.h"
#include "config/WeldSingleV.h"
#include "param/FactoryT.h"
#include "param/PolymorphicParamGroupImpl.h"

namespace zor::param {

template <>
QString PolymorphicParamGroup<config::WeldTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::Weld::staticTypeName();
    case 1:
        return config::WeldSingleV::staticTypeName();
    case 2:
        return config::WeldDoubleV::staticTypeName();
    case 3:
        return config::WeldAsymetricalDoubleV::staticTypeName();
    case 4:
        return config::WeldSingleU::staticTypeName();
    case 5:
        return config::WeldDoubleU::staticTypeName();
    case 6:
        return config::WeldCustomUJ::staticTypeName();
    default:
        return QString();
    }
}

template class PolymorphicParamGroup<config::WeldTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {
// The registry exists, with the family's own class, before main.
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<Weld>::instance(), true);
} // namespace

Weld::Weld(param::Param* parent, const QString& name)
    : PolymorphicParamGroup(parent, name)
    , weldType(this, QStringLiteral("weldtype"))
{}

Weld::~Weld() = default;

int Weld::classType() const
{
    return 0;
}

} // namespace zor::config
