#include "param/model/DisplayUnits.h"

#include "param/leaf/LeafTEnum.h"
#include "param/Transaction.h"

#include <cmath>

namespace zor::param::displayunits {

namespace {

using UnitSystemLeaf = EnumLeafT<enums::Prefs::UnitSystem>;
using TravelModeLeaf = EnumLeafT<enums::TravelMode>;
using VelocityLeaf = LeafT<datatype::Velocity>;

} // namespace

Param* unitSystemLeaf(Param* from)
{
    Transaction guard;
    Param* prefs = from->root()->findChild(QStringLiteral("prefs"));
    if (!prefs && from->parentParam()) {
        try {
            prefs = from->nearest(QStringLiteral("prefs"));
        } catch (const Exception&) {
            prefs = nullptr;
        }
    }
    if (!prefs)
        return nullptr;
    return dynamic_cast<UnitSystemLeaf*>(prefs->findChild(QStringLiteral("unitSystem")));
}

bool isImperial(const Param* from)
{
    Transaction guard;
    const auto* leaf = static_cast<const UnitSystemLeaf*>(unitSystemLeaf(const_cast<Param*>(from)));
    return leaf && int(leaf->get().value()) == 1;
}

Param* travelModeLeaf(Param* from)
{
    Transaction guard;
    return from->nearest<TravelModeLeaf>(QStringLiteral("travelMode"));
}

int travelMode(Param* from)
{
    Transaction guard;
    return int(from->nearest<TravelModeLeaf>(QStringLiteral("travelMode"))->get().value());
}

Param* velocityLeaf(Param* from)
{
    Transaction guard;
    return from->nearest<VelocityLeaf>(QStringLiteral("velocity"));
}

Param* dacUnitsLeaf(Param* from)
{
    Transaction guard;
    return from->nearest<EnumLeafT<enums::ScanDACUnits>>(QStringLiteral("dacUnits"));
}

Param* dgsUnitsLeaf(Param* from)
{
    Transaction guard;
    return from->nearest<EnumLeafT<enums::ScanDGSUnits>>(QStringLiteral("dgsUnits"));
}

double velocity(Param* from)
{
    Transaction guard;
    const double v = from->nearest<VelocityLeaf>(QStringLiteral("velocity"))->get().value();
    if (!(v > 0.0) || !std::isfinite(v))
        throw Exception(from->path() + QStringLiteral(" velocity is not positive"), Exception::MissingChild);
    return v;
}

} // namespace zor::param::displayunits
